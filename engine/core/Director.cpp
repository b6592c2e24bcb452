#include "engine/core/Director.h"

#include <cassert>

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace eng {

namespace {
Director* g_director = nullptr;
bool g_tearingDown = false;
}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::getInstanceIfExists() {
    return g_tearingDown ? nullptr : g_director;
}

void Director::destroyInstance() {
    Director* d = g_director;
    if (!d || g_tearingDown) return;
    // Scenes leave while every service still works, so their nodes clean up normally.
    if (d->_runningScene) {
        Scene* scene = d->_runningScene;
        d->_runningScene = nullptr;
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    if (d->_nextScene) {
        Scene* scene = d->_nextScene;
        d->_nextScene = nullptr;
        scene->release();
    }
    AutoreleasePool::getInstance().clear();
    d->_actionManager->removeAllActions();
    d->_eventDispatcher->removeAllEventListeners();
    g_tearingDown = true;
    delete d;
    g_director = nullptr;
    g_tearingDown = false;
}

Director::Director()
    : _eventDispatcher(new EventDispatcher()),
      _scheduler(new Scheduler()),
      _actionManager(new ActionManager()) {}

Director::~Director() {
    // Anything these still hold may free nodes; nodes see no director now and leave the services alone.
    delete _actionManager;
    delete _scheduler;
    delete _eventDispatcher;
    if (_view) _view->release();
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size::ZERO;
}

void Director::runWithScene(Scene* scene) {
    assert(scene && !_runningScene && "runWithScene starts the first scene; use replaceScene after");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    assert(scene);
    if (!scene || scene == _nextScene) return;
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    auto* leavingTransition = dynamic_cast<TransitionScene*>(_runningScene);
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    // A finished transition hands over its incoming scene already entered.
    const bool alreadyEntered = leavingTransition && leavingTransition->getInScene() == next;

    // A transition keeps the outgoing scene entered until it ends; otherwise it leaves now. _nextScene
    // is still set while it leaves, so a transition can tell whether it hands over.
    if (_runningScene && !nextIsTransition) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    if (_runningScene) _runningScene->release();
    _runningScene = next;
    _nextScene = nullptr;
    if (!alreadyEntered) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

void Director::pause() {
    _paused = true;
}

void Director::resume() {
    _paused = false;
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    // Without a view (tests) points pass through as world points.
    return _view ? _view->viewToWorld(viewPoint) : viewPoint;
}

void Director::mainLoop(float dt) {
    if (_nextScene) setNextScene();
    if (!_paused) {
        _scheduler->update(dt);
        _actionManager->update(dt * _scheduler->getTimeScale());
        drawScene();
    }
    AutoreleasePool::getInstance().clear();
    ++_totalFrames;
}

void Director::drawScene() {
    if (!_view) return;
    renderFrame();
    _view->swapBuffers();
}

void Director::renderFrame() {
    if (!_view) return;
    Renderer& renderer = Renderer::getInstance();
    const Size frame = _view->getFrameSize();
    renderer.setScreen(getWinSize(), int(frame.width), int(frame.height));
    renderer.clear(Color4F{0, 0, 0, 1});
    if (_runningScene) _runningScene->visit(renderer, AffineTransform::IDENTITY, false);
    renderer.render();
}

TextureCache* Director::getTextureCache() const {
    return &TextureCache::getInstance();
}

Renderer* Director::getRenderer() const {
    return &Renderer::getInstance();
}

}  // namespace eng
