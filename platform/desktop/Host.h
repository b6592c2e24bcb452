// The desktop host: an SDL2 window (or SDL2's offscreen surface when headless) with a GL ES 2.0
// context, the frame loop, input, and the runner's means of driving and inspecting the game.
//
// Headless, frames run back to back at a fixed 1/60 s, never waiting on the wall clock, so a run is
// repeatable. Input given here is in design points (origin bottom left); it is turned into window
// pixels and goes through the event dispatcher and the view like a real touch. Tests use the same
// class in-process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "platform/desktop/Monkey.h"

namespace eng {
class Application;
}

namespace eng::desktop {

struct HostOptions {
    bool headless = true;
    bool landscape = false;  // a 1024 × 768 surface
    bool mute = true;
    int windowWidth = 768, windowHeight = 1024;
    std::string resourcesDir, dataDir;  // empty: keep FileUtils' defaults
    // Kept pictures go into a folder named for the game in here; empty: the player's pictures
    // folder, or headless the writable directory's "Pictures".
    std::string picturesDir;
    uint64_t seed = 1;
    std::vector<unsigned char> windowIconPng;  // empty: the desktop's default icon
};

class Host {
public:
    /// The game time of a headless frame.
    static constexpr float kHeadlessStep = 1.f / 60.f;

    explicit Host(const HostOptions& options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Calls initGLContextAttrs, creates the GL view if the app did not, then
    /// applicationDidFinishLaunching. The host owns the application from here on.
    bool start(eng::Application* app);
    /// Runs whole frames: input, the director's frame, the audio engine's update, the buffer swap.
    void step(int frames = 1);
    /// Steps as many frames as fit in the game time (rounded to whole frames).
    void advance(float seconds);

    // Input in design points.
    /// Finger 0 down, one frame, up.
    void tap(Vec2 point);
    void down(int id, Vec2 point);
    /// One event moving one or several fingers.
    void move(const std::vector<std::pair<int, Vec2>>& fingers);
    void up(int id, Vec2 point);
    /// Finger 0 down, a move every frame along the line, up.
    void drag(Vec2 from, Vec2 to, float seconds);
    /// The back key pressed and released.
    void keyBack();
    void background();
    void foreground();

    /// Draws the current scene and writes the surface as a PNG. False (and a log line) on failure.
    bool screenshot(const std::string& pngPath);
    /// Every file the host wrote for its caller (screenshots, a script's dumps), once each, in order.
    const std::vector<std::string>& filesWritten() const;
    void noteFileWritten(const std::string& path);
    /// The running scene, the game's state, the store, the audio state and the bridge journal.
    std::string dumpJson() const;
    /// Runs the script language (see `scriptHelp()`); includes are relative to the working directory.
    bool runScript(const std::string& text, std::string* error);
    /// As runScript, with includes relative to the script file; "-" reads standard input.
    bool runScriptFile(const std::string& path, std::string* error);

    /// The real window: events until it is closed or the game ends, at the director's frame interval.
    /// Every `screenshotEvery` seconds of game time (0: never) a screenshot goes to out/.
    void runInteractive();
    /// Headless run of `seconds` of game time, with a screenshot to out/ every `screenshotEvery` s.
    void runFor(float seconds, float screenshotEvery);

    bool isHeadless() const;
    /// True once the window was closed, the game asked to end or the run was interrupted
    /// (SIGTERM, SIGINT: Interrupt.h).
    bool isFinished() const;
    unsigned frameCount() const;
    double gameTime() const;
    const HostOptions& options() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

/// The script language, for --help.
const char* scriptHelp();

/// What the command line knows of the game it runs.
struct GameInfo {
    /// A few files the game always loads: a resources folder holding none of them stops the run
    /// before its first frame (exit status 2).
    std::vector<std::string> files;
    /// The window's icon (PNG bytes); empty: the desktop's default.
    std::vector<unsigned char> iconPng;
    /// Gestures the monkey (--monkey) makes now and then besides its random ones.
    std::vector<MonkeyMove> monkeyMoves;
};

/// The `korvalin` command line: options, headless or windowed run, scripts. Returns the exit status.
int runMain(int argc, char** argv, std::function<eng::Application*()> makeApp, const GameInfo& game = {});

}  // namespace eng::desktop
