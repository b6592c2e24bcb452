/*
 * Stretches one picture over the window, then a one-shot timer swaps the running scene for the
 * main screen taken from the screen table.
 */
#include "game/app/SplashScreen.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/ScreenLayer.h"
#include "game/app/ScreenTable.h"
#include "game/bridge/demoClass.h"

eng::Scene* SplashScreen::createScene() {
    return game::sceneWithLayer<SplashScreen>();
}

bool SplashScreen::init() {
    if (!eng::Layer::init()) return false;
    demoClass::ZelPromotion_HideMoreButton();

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (eng::Sprite* splash = eng::Sprite::create("splash_tarvix_portarit.png")) {
        splash->setPosition(win.width / 2, win.height / 2);
        // The divisors swap with the orientation, and each axis has its own scale: a 1080 x 1920
        // window gives about 1.41 and 1.88.
        if (win.width > win.height) {
            splash->setScale(win.width / 1024, win.height / 768);
        } else {
            splash->setScale(win.width / 768, win.height / 1024);
        }
        addChild(splash);
    }

    scheduleOnce(&SplashScreen::RunMyScene, kShowSeconds);
    return true;
}

void SplashScreen::RunMyScene(float) {
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadZelPromotion();
    // When no scene can be made the splash stays up, because the timer does not fire again.
    if (eng::Scene* main = game::makeScreen(game::ScreenId::MainScreen))
        eng::Director::getInstance()->replaceScene(main);
}
