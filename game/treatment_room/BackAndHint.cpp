// The back button in the top-left corner (back to patient selection) and the hint card that slides
// in from the right edge with each tool taken out.
#include <cstdio>

#include "game/app/ScreenTable.h"
#include "game/bridge/demoClass.h"
#include "game/cast/RoomPieces.h"
#include "game/treatment_room/Playarea1.h"

using namespace eng;

namespace {
constexpr int kBackTag = 1001;
// Out of the way while a tool is dragged.
const Vec2 kBackButtonAway{1000000000, 1000000000};
}  // namespace

void Playarea1::buildBackButton() {
    back_item = MenuItemImage::create("menu.png", "menu.png", [this](Ref* sender) { method_one(sender); });
    back_item->setTag(kBackTag);
    if (H > W) {
        back_item->setScale(W / 768.f, H / 1024.f * 0.8f);
    } else {
        back_item->setScale(W / 1024.f, H / 768.f * 0.8f);
    }
    back_menu = Menu::create(back_item, nullptr);
    addChild(back_menu, 101);
    put_back_button_back();
}

void Playarea1::put_back_button_back() {
    if (back_menu) back_menu->setPosition(70 * W / 768.f, H * H / 1024.f - 70);
}

void Playarea1::move_back_button_away() {
    if (back_menu) back_menu->setPosition(kBackButtonAway);
}

void Playarea1::method_one(Ref*) {
    back_item->setEnabled(false);  // a second press does nothing
    AudioEngine::getInstance().stopAllEffects();
    AudioEngine::getInstance().playEffect("other button.mp3");
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    setTouchEnabled(false);
    setKeypadEnabled(false);
    demoClass::ShowFullScreenAd();
    Director::getInstance()->replaceScene(
        TransitionFade::create(0.1f, game::makeScreen(game::ScreenId::LevelScreen)));
    // Building the next screen switches input on again; until the fade starts on the next frame
    // nothing may reach this room any more.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
}

void Playarea1::display_hint() {
    char picture[32];
    std::snprintf(picture, sizeof picture, "hint_%d.png", current_tool);
    hint->stopAllActions();
    hint->setTexture(picture);
    hint->runAction(game::hintPulse(meanScale()));
    hint->runAction(Sequence::create(
        DelayTime::create(0),
        EaseBounceOut::create(MoveTo::create(1.0f, Vec2(668 * W / 768.f, hint->getPositionY())))));
}

void Playarea1::hide_hint() {
    hint->stopAllActions();
    hint->runAction(MoveTo::create(0.5f, Vec2(868 * W / 768.f, hint->getPositionY())));
}
