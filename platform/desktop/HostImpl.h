// The host's inner state, shared by its source files (frame loop, script, dump, command line).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Application.h"
#include "engine/core/GLView.h"
#include "platform/desktop/Host.h"
#include "platform/desktop/MouseTwoFinger.h"

namespace eng::desktop {

/// The GL view on an SDL window and its GL ES 2.0 context.
class DesktopView : public eng::GLView {
public:
    static DesktopView* create(const std::string& name, int width, int height, bool headless,
                               const std::vector<unsigned char>& iconPng);
    ~DesktopView() override;
    void swapBuffers() override;
    void makeCurrent() override;
    bool isOpen() const override { return _open; }
    void end() override { _open = false; }
    void setFrameSize(float width, float height) override;

    SDL_Window* window() const { return _window; }
    /// The window was resized by the user: the frame follows. (No high-DPI surface is asked for, so
    /// window size and drawable size agree and the frame size is what the renderer draws into.)
    void windowResized(int width, int height);

private:
    DesktopView() = default;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _open = true, _headless = true;
};

struct Host::Impl {
    HostOptions options;
    eng::Application* app = nullptr;  // owned
    eng::RefPtr<DesktopView> view;
    bool sdlStarted = false;
    bool inBackground = false;
    bool closed = false;
    unsigned frames = 0;
    double gameTime = 0;
    std::vector<std::string> filesWritten;

    // Windowed input: SDL finger ids to the engine's touch ids (1 and up; the mouse is 0).
    std::map<SDL_FingerID, int> fingerIds;
    MouseTwoFinger mouse;  // finger 0, and a mirrored finger 1 while Ctrl or Shift is held

    DesktopView* makeView(const std::string& name);
    void frame(float dt);
    void handleEvent(const SDL_Event& event);
    Vec2 toView(Vec2 designPoint) const;
    void mouseChanged(float x, float y, bool buttonDown);
    void touches(int phase, const std::vector<std::pair<int, Vec2>>& viewPoints);
};

/// A whole decimal number from 0 to `largest`: digits only (no sign, fraction or exponent), so a
/// seed or a count is taken exactly or refused. For the command line and the script's `seed`.
bool parseWholeNumber(const std::string& text, uint64_t largest, uint64_t* value);

}  // namespace eng::desktop
