#include "game/app/ScreenLayer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "game/app/ScreenTable.h"
#include "game/bridge/GoogleAnalytics.h"
#include "game/bridge/demoClass.h"

namespace game {

namespace {
const char* const kEnableKeyBackTimer = "EnableKeyBack";
const char* const kDropUnusedPicturesTimer = "DropUnusedPictures";
}  // namespace

bool ScreenLayer::initScreen(const ScreenSetup& setup) {
    if (!eng::Layer::init()) return false;
    _backAction = setup.backAction;

    GoogleAnalytics::sendScreen(setup.analyticsName);
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    demoClass::ZelPromotion_HideMoreButton();

    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();

    _keyboardListener = eng::EventListenerKeyboard::create();
    _keyboardListener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(_keyboardListener, this);
    if (setup.backKeyStart == BackKeyStart::AfterOneSecond) {
        // A back press still on its way from the previous screen must not act on this one.
        DisableKeyBack();
        scheduleOnce([this](float) { EnableKeyBack(); }, 1.0f, kEnableKeyBackTimer);
    }

    if (setup.touchMode == TouchMode::OneAtATime) {
        auto* touches = eng::EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(false);
        touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
        touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
        touches->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        touches->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        _touchListener = touches;
    } else {
        auto* touches = eng::EventListenerTouchAllAtOnce::create();
        touches->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
            onTouchesBegan(t, e);
        };
        touches->onTouchesMoved = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
            onTouchesMoved(t, e);
        };
        touches->onTouchesEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
            onTouchesEnded(t, e);
        };
        touches->onTouchesCancelled = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
            onTouchesEnded(t, e);
        };
        _touchListener = touches;
    }
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);

    dispatcher->setEnabled(true);
    setKeypadEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScreenLayer::setTouchEnabled(bool on) {
    eng::Layer::setTouchEnabled(on);
    if (_touchListener) _touchListener->setEnabled(on);
}

void ScreenLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // The screen before may have switched input off after this one was built (a leg picked in the
    // frame the back button's press built the main screen): it must not stay off here for good.
    eng::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    scheduleOnce([](float) { dropUnusedPictures(); }, 0.f, kDropUnusedPicturesTimer);
}

void ScreenLayer::dropUnusedPictures() {
    eng::TextureCache::getInstance().removeUnusedTextures();
#if defined(__GLIBC__)
    // The screen before has gone with its pictures (held in process memory by a software GL driver):
    // hand the freed pages back, or the process stays as large as its largest screen made it.
    malloc_trim(0);
#endif
}

void ScreenLayer::EnableKeyBack() {
    if (_keyboardListener) _keyboardListener->setEnabled(true);
}

void ScreenLayer::DisableKeyBack() {
    if (_keyboardListener) _keyboardListener->setEnabled(false);
}

bool ScreenLayer::isKeyBackEnabled() const {
    return _keyboardListener && _keyboardListener->isEnabled();
}

void ScreenLayer::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key != eng::KeyCode::KEY_BACK) return;
    switch (_backAction) {
        case BackAction::Nothing:
            break;
        case BackAction::LeaveGame:
            demoClass::getInstance();
            break;
        case BackAction::ToMainScreen:
            if (eng::Scene* main = makeScreen(ScreenId::MainScreen))
                eng::Director::getInstance()->replaceScene(main);
            break;
    }
}

}  // namespace game
