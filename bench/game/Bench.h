// The game benchmarks' stopwatch: the game started headless in a scratch folder of its own, frames
// through the host, each waited for on the driver (glFinish), rows of frame times with the renderer's
// counters, single move events timed with their stamps, the playthrough's step files, and the
// fill-rate reference the rows are compared with.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
class Scene;
class Sprite;
class Texture2D;
namespace desktop {
class Host;
}
}  // namespace eng

namespace bench {

using Clock = std::chrono::steady_clock;
constexpr double kScreenPixels = 768.0 * 1024.0;

double msSince(Clock::time_point t);
/// The time `what` takes with the drawing it queued, waited for on the driver.
double timed(const std::function<void()>& what);
/// The value at fraction p (0..1) of the sorted values.
double percentile(std::vector<double> v, double p);
/// The class name of the running scene's first child (the screen's layer), or "(none)".
std::string screenName();
/// The centre of a node's content in world (design) points.
eng::Vec2 worldCentre(const eng::Node* node);
/// The running scene's first child (the screen's layer) when it is a `Screen`, or null.
eng::Node* screenLayer();
template <class Screen>
Screen* runningScreen() {
    return dynamic_cast<Screen*>(screenLayer());
}

/// The game headless on the source tree's pictures, its data in a scratch folder of its own that is
/// also the working folder (the step files write their dumps there), removed at the end.
class GameRun {
public:
    /// The folder is "korvalin-<name>-<process id>" in the temporary folder.
    explicit GameRun(const std::string& name);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    /// Starts the game (the splash's first frame is drawn); false when it cannot.
    bool start();
    eng::desktop::Host& host() { return *_host; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<eng::desktop::Host> _host;
};

struct Row {
    std::string name;
    std::vector<double> ms;             // per frame, input included
    std::vector<double> moveMs;         // per frame, the input alone (a move event with its drawing)
    std::vector<double> layerMs;        // per frame, one blended full-screen layer drawn right after it
    std::vector<double> coldLayerMs;    // the same, each of the four layers from a picture of its own
    std::vector<double> gameMs;         // per frame, the processor time of the game's own thread
    std::vector<double> frameCovered;   // per frame, screens covered, the input's drawing included
    std::vector<unsigned> frameDraws;   // per frame, draw calls, the input's included
    double drawCalls = 0, covered = 0;  // per frame, mean, the input's drawing included
    double moveQuads = 0;               // per frame, mean, drawn by the input (a stroke's stamps)
    size_t textureBytes = 0;            // pictures and render targets alive at the end of the row
    double changed = 0;                 // median share of the screen in the box of pixels a frame changes
    std::string screen;
    // With --parts, per frame, each part of the timed frame's time (FrameParts::kNames) and the game's
    // thread's processor time in it.
    std::vector<std::vector<double>> partMs, partCpuMs;

    /// One timed frame: its time, the game's thread's share, its draw calls and covered pixels.
    void addFrame(double frameMs, double threadMs, unsigned draws, double coveredPixels);
};

/// The parts a frame of the host is made of, in order, as `--parts` times them.
struct FrameParts {
    static constexpr const char* kNames[] = {
        "input",            // the move event
        "timers",           // the scheduler: the particles' emission and motion, the game's timers
        "actions",          // moves, fades, scales
        "visit and queue",  // the scene walked, its quads queued, culled and cut
        "draw calls",       // the queue executed: the driver's front end on this thread
        "flush and wait",   // the swap: the driver's drawing threads, waited for
        "audio and pool",   // the audio engine's update and the autorelease pool
        "drawn again",      // not part of the frame: the same frame drawn and swapped once more at once
    };
    static constexpr size_t kCount = std::size(kNames);
};

/// One move event timed on its own, the driver's work included.
struct MoveFigures {
    double points = 0;    // the finger's travel
    unsigned stamps = 0;  // quads the move drew
    unsigned drawCalls = 0;
    double covered = 0;  // pixels the move wrote, in screens
    double ms = 0;       // median over the repeats
    double stampsPerSecond() const { return ms > 0 ? double(stamps) / (ms / 1000.0) : 0; }
};

class Bench {
public:
    /// What each measured moment adds to its row.
    struct Extras {
        bool draws = false;        // its draws listed (printDraws)
        bool costs = false;        // what each of its draws costs (printCosts)
        bool changed = false;      // its share of the screen that changes frame to frame (changedShare)
        bool afterLayers = false;  // each frame timed straight after the layers, without a frame between
        bool parts = false;        // each timed frame taken part by part (FrameParts), each part timed
        bool midway = false;       // draws and costs taken at the moment's middle frame, not its last
    };
    Bench(eng::desktop::Host& host, int frames, std::string stepsDir, Extras extras);
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    /// One frame through the host, waited for on the driver; its time in ms.
    double frame();
    /// One frame made part by part as the host makes it (its timers, its actions, the drawing and the
    /// swap, the audio engine and the pool), after `input`: its time and each part's into the row, and
    /// the same frame drawn once more at once.
    void frameInParts(Row& row, const std::function<void()>& input);
    /// Whole frames for that much game time.
    void wait(float seconds);
    /// `frames` frames (0: the run's count) timed, each after an untimed one (so it finds the caches as
    /// a frame in play does) and followed by the layers; `input(i)` before every frame, inside the
    /// timed ones' time, `i` counting all of them.
    Row& measure(const std::string& name, const std::function<void(int)>& input = {}, int frames = 0);
    /// Runs the named step files in order; false (and a line on stderr) when one fails.
    bool script(const std::vector<std::string>& steps);
    /// The step files a step file includes, in order, without ".txt"; empty when it cannot be read.
    std::vector<std::string> includes(const std::string& step) const;
    /// Puts a scene in by the director and lets it settle.
    void replace(eng::Scene* scene);
    /// Finger 0 down at `from`, one frame, then one move event to `to` timed with the drawing it
    /// queued (waited for on the driver), the finger up; repeated, the median kept.
    MoveFigures oneMove(eng::Vec2 from, eng::Vec2 to, int repeats = 20);
    /// The running scene drawn once more with its draw commands listed on stdout: picture, quads,
    /// the screens they cover, blended or not, sampled nearest or linearly, tinted (a vertex colour
    /// not opaque white) or not; what later opaque pictures hid is listed as dropped.
    void printDraws(const std::string& moment);
    /// The running scene's frame as it stands replayed, cut after each of its draw commands in turn
    /// (and its clears): what each command adds to the frame's time, beside what its screens cost at
    /// the floor's rate; and the frame's fixed costs (the visit, the swap and wait, the update).
    /// `rowFrames` names the frames the replay is set beside.
    void printCosts(const Row& row, const char* rowFrames);
    /// Over `frames` more frames, the median share of the screen that the box round the pixels each
    /// frame changes covers: what a redraw of only what changed would still have to draw.
    double changedShare(int frames = 30);
    /// One blended textured full-screen quad per layer, four layers, as a scene of its own: the time of
    /// one layer.
    double layerCost();
    /// The same four layers drawn straight onto the screen between two of the game's frames (the next
    /// frame draws over them): the time of one layer, in the machine's state of the moment. Its three
    /// later layers read the picture the first one brought into the processor's caches.
    double layerNow();
    /// Four layers as in layerNow(), each from a copy of the picture of its own, so each is read once a
    /// frame, as a screen reads its pictures: the time of one such cold layer.
    double coldLayerNow();

    const std::vector<Row>& rows() const { return _rows; }
    /// Renames the last row (when what it measured is known only afterwards).
    void renameLast(const std::string& name) { _rows.back().name = name; }

private:
    eng::desktop::Host& _host;
    int _frames;
    std::string _stepsDir;
    Extras _extras;
    std::vector<Row> _rows;
    eng::Texture2D* layerPicture();
    eng::RefPtr<eng::Texture2D> _layerPicture;
    eng::Sprite* _layer = nullptr;                      // retained: the full-screen picture of layerNow()
    std::vector<eng::RefPtr<eng::Sprite>> _coldLayers;  // coldLayerNow()'s, each with a picture of its own
};

/// Prints the rows side by side, each with its ratio to the same overdraw of full-screen layers drawn
/// frame by frame beside it (the machine's drift falls on both), of one picture and of cold ones.
void printRows(const std::vector<Row>& rows);
/// For each row measured with --parts, the median of each part of its frames against its median.
void printParts(const std::vector<Row>& rows);
/// For each row, its slow frames (over 1.6 x its median): how many, and whether the game's own work
/// or the driver's drawing made them slow.
void printSlowFrames(const std::vector<Row>& rows);
/// For each row, its frames in `slices` runs of equal length in playing order: each run's median time,
/// layer, covered screens, draw calls and ratio, so a moment that changes as it goes (a screen
/// assembling itself) shows which part of it costs what.
void printTimeline(const std::vector<Row>& rows, int slices = 8);

}  // namespace bench
