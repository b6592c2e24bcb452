// The ways out: the back button (patient selection, after an interstitial), the paint button (a
// picture of the room as it is now, without the back and paint buttons and passing messages, for the
// design studio) and the lost balloon game (patient selection, after an interstitial).
#include "game/app/ScreenTable.h"
#include "game/bridge/demoClass.h"
#include "game/second_room/Playarea2.h"

using namespace eng;

namespace {
// Out of the way while a tool is dragged, and out of the room's picture.
const Vec2 kBackButtonAway{100000000, 100000000};
}  // namespace

void Playarea2::buildBackButton() {
    back_button = MenuItemImage::create("menu.png", "menu.png", [this](Ref* sender) { method_one(sender); });
    back_button->setTag(1001);
    back_button->setScale(sx, 0.8f * sy);
    back_menu = Menu::create(back_button, nullptr);
    addChild(back_menu, 100);
    put_back_button_back();
}

void Playarea2::put_back_button_back() {
    if (back_menu) back_menu->setPosition(70 * sx, H * sy - 70);
}

void Playarea2::move_back_button_away() {
    if (back_menu) back_menu->setPosition(kBackButtonAway);
}

void Playarea2::method_one(Ref*) {
    back_button->setEnabled(false);  // a second press does nothing
    AudioEngine::getInstance().stopAllEffects();
    AudioEngine::getInstance().playEffect("other button.mp3");
    setTouchEnabled(false);
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    setKeypadEnabled(false);
    if (leaving) return;
    leaving = true;
    demoClass::ShowFullScreenAd();
    Director::getInstance()->replaceScene(
        TransitionFade::create(0.1f, game::makeScreen(game::ScreenId::LevelScreen)));
}

void Playarea2::method_paint_menu(Ref*) {
    if (leaving) return;
    leaving = true;
    TextureCache::getInstance().removeUnusedTextures();

    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    RenderTexture* picture = RenderTexture::create(int(W), int(H));
    picture->setPosition(W * 0.5f, H * 0.5f);

    Scene* scene = director->getRunningScene();
    const float sceneScaleY = scene ? scene->getScaleY() : 1.f;
    if (scene) scene->setScaleY(1.f);
    picture->begin();
    // Neither button belongs in the picture, nor any passing message (the balloon game's prompt or
    // its "You Lose"): the child's painting starts from the room itself.
    back_menu->setPosition(kBackButtonAway);
    paint_button->setVisible(false);
    for (Node* message :
         {static_cast<Node*>(prompt), static_cast<Node*>(prompt_banner), static_cast<Node*>(prompt_balloon)})
        if (message) message->setVisible(false);
    getParent()->visit();
    picture->end();
    renderer->render();
    if (scene) scene->setScaleY(sceneScaleY);
    renderer->render();

    if (!picture->saveToFile(kRoomPictureFile, true)) {
        log("SECOND ROOM: could not save the room's picture \"%s%s\"; the studio opens without it",
            FileUtils::getInstance().getWritablePath().c_str(), kRoomPictureFile);
    }
    director->replaceScene(game::makeScreen(game::ScreenId::Design));
}

void Playarea2::Go_Home(float) {
    // Two lost taps within two seconds: the room leaves once.
    if (leaving) return;
    leaving = true;
    demoClass::ShowFullScreenAd();
    Director::getInstance()->replaceScene(
        TransitionFade::create(0.1f, game::makeScreen(game::ScreenId::LevelScreen)));
}
