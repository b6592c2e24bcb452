// The application object the host drives: GL context attributes, the launch sequence, and the
// background / foreground pair. One per process; it holds no game state of its own. It is the top of
// the game: the one place that knows every screen, which it puts in the screen table
// (game/app/ScreenTable.h) when it is made.
#pragma once

#include "engine/core/Application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    ~AppDelegate() override = default;

    /// RGBA 8-8-8-8, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
    /// Start-up keys for the Java side, analytics, frame rate, design resolution, then the splash.
    bool applicationDidFinishLaunching() override;
    /// Director paused, effects paused, both volumes 0 (the music keeps playing, silenced).
    void applicationDidEnterBackground() override;
    /// Director and effects resumed; both volumes back to 1 only while the sound switch is on.
    void applicationWillEnterForeground() override;
};
