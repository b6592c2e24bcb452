// The director: one running scene, the frame loop's work, and the engine's shared services.
//
// Each frame (mainLoop): deferred scene change, scheduler (timers, then actions), drawing, pool drain.
// The host delivers input events before calling mainLoop. replaceScene takes effect at the start of the
// next frame; the rest of the current handler still runs. Nothing is ever pushed on a scene stack.
// Without a view (the CPU-only tests) everything runs but drawing: the window size is zero and the
// host's points are taken as world points.
#pragma once

#include "engine/base/Math.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();
    /// The director if one exists and is not being torn down, else null (never creates one).
    static Director* getInstanceIfExists();
    /// Tears everything down (tests and the host's exit).
    static void destroyInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    /// The design size once a design resolution is set (before: the frame size).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }

    void runWithScene(Scene* scene);
    /// Deferred to the start of the next frame. A TransitionScene may be passed.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    /// The scene waiting to replace the running one at the next frame, if any.
    Scene* getNextScene() const { return _nextScene; }

    /// Timers, actions and drawing stop.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }
    void setContentScaleFactor(float s) { _contentScaleFactor = s; }
    float getContentScaleFactor() const { return _contentScaleFactor; }

    /// Window pixels (top left) to design points.
    Vec2 convertToGL(const Vec2& viewPoint) const;

    /// One frame of dt seconds: scene change, timers, actions, drawing, pool drain.
    void mainLoop(float dt);
    /// Drawing only: renderFrame, then the view's swapBuffers; part of mainLoop. Nothing without a view.
    void drawScene();
    /// The running scene into the screen, executed but not yet presented: sets the renderer's screen
    /// (design size, frame size in pixels), clears to black, visits with the identity transform and
    /// renders. A screenshot reads the screen back after this, before any swap.
    void renderFrame();
    unsigned getTotalFrames() const { return _totalFrames; }
    /// Asks the host to stop after this frame.
    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }

    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    TextureCache* getTextureCache() const;
    /// The shared renderer (made on first use; its GL objects need initGL from the host).
    Renderer* getRenderer() const;

private:
    Director();
    ~Director();
    void setNextScene();

    GLView* _view = nullptr;  // retained
    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // retained
    bool _paused = false, _displayStats = false, _endRequested = false;
    double _animationInterval = 1.0 / 60;
    float _contentScaleFactor = 1.f;
    unsigned _totalFrames = 0;
    EventDispatcher* _eventDispatcher = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
};

}  // namespace eng
