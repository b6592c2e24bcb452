/*
 * Runs two scenes at once while one replaces the other, drawing both and passing them their enter,
 * exit and cleanup calls. finish() asks the director to put the incoming scene in the transition's
 * place. onExit() and cleanup() then use handsOver() to tell that ending from one where some other
 * scene takes over. The fade drives all this from an action sequence on its own colour layer.
 */
#include "engine/scene/Transition.h"

#include <cassert>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Layer.h"

namespace eng {

namespace {
constexpr int kFadeLayerTag = 0x7ade;
}

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    auto* t = new TransitionScene();
    return autoreleasedIfInitialized(t, t->initWithDuration(duration, incoming));
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    Scene* running = Director::getInstance()->getRunningScene();
    assert(incoming && "a transition needs the incoming scene");
    assert(incoming != running && "a scene cannot replace itself");
    // Repeats the asserts for builds where they are compiled out. It fails before either scene is
    // retained, so both pointers are still null.
    if (!incoming || incoming == running || !Scene::init()) return false;
    _duration = duration;
    _inScene = incoming;
    _inScene->retain();
    _outScene = running ? running : Scene::create();  // the very first scene fades in from nothing
    _outScene->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    // Null when initWithDuration() failed.
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Input stays off until onExit() switches it on again, so the two must come in pairs.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    // The outgoing scene is only told that its exit begins; it stays entered, and its onExit()
    // waits for the transition's own.
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

bool TransitionScene::handsOver() const {
    // The director asks the running transition to leave when the next scene is set: the incoming scene
    // stays entered when it is the one taking over.
    return Director::getInstance()->getNextScene() == _inScene;
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    // The empty scene made when nothing was running is not entered by the transition, so it may
    // have nothing to exit.
    if (_outScene->isRunning()) _outScene->onExit();
    if (handsOver())
        _inScene->onEnterTransitionDidFinish();
    else if (_inScene->isRunning())
        _inScene->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    _outScene->cleanup();
    // An incoming scene that takes over goes on running, so it must not be cleaned up here.
    if (!handsOver()) _inScene->cleanup();
}

void TransitionScene::finish() {
    // Undoes whatever a transition did to the scenes' place, scale, rotation or visibility, so
    // neither keeps it afterwards.
    for (Scene* s : {_inScene, _outScene}) {
        s->setVisible(true);
        s->setPosition(Vec2::ZERO);
        s->setScale(1.f);
        s->setRotation(0.f);
    }
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::hideOutShowIn() {
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

// The two scenes are not added as children, so the base visit would not reach them; they are drawn
// here by hand, the lower one first.
void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!_visible) return;
    Scene* first = _inSceneOnTop ? _outScene : _inScene;
    Scene* second = _inSceneOnTop ? _inScene : _outScene;
    first->visit(renderer, parentTransform, parentDirty);
    second->visit(renderer, parentTransform, parentDirty);
    Scene::visit(renderer, parentTransform, parentDirty);  // the transition's own layers on top
}

// ---- TransitionFade ----

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
    auto* t = new TransitionFade();
    t->_color = color;
    return autoreleasedIfInitialized(t, t->initWithDuration(duration, incoming));
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    // Fade the colour in over the outgoing scene, swap the scenes behind it, fade it out again.
    auto* layer = LayerColor::create(Color4B{_color.r, _color.g, _color.b, 0});
    addChild(layer, 0, kFadeLayerTag);
    _inScene->setVisible(false);
    // Each half gets the same time: a duration of 1 second swaps the scenes at 0.5, when the
    // colour covers them fully.
    const float half = _duration / 2;
    layer->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                      FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    // The layer's callbacks hold a bare `this`, so the layer is taken away once the transition
    // leaves, even if the sequence has not run to its end.
    removeChildByTag(kFadeLayerTag, true);
}

}  // namespace eng
