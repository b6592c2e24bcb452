#include "game/screens/Level_Screen.h"

#include "engine/Engine.h"
#include "game/app/GameState.h"
#include "game/app/ScreenTable.h"
#include "game/bridge/demoClass.h"
#include "game/screens/PressJiggle.h"

using namespace eng;

namespace {
constexpr const char* kClick = "button_pressed.mp3";
constexpr uint8_t kLockedOpacity = 254;  // leg 4 is locked while its opacity is not 255
constexpr Color3B kLockedColor{150, 150, 150};
constexpr uint8_t kDimmedOpacity = 150;  // the legs not picked
// Far out of sight, in leg 4's space.
constexpr Vec2 kBadgeParked{10000, 100000};

struct LegLayout {
    const char* picture;
    Vec2 anchor, start, rest;
    float slide;  // seconds
};
constexpr LegLayout kLegs[4] = {
    {"level_screen_leg1.png", {0.15f, 0.85f}, {-800, 820}, {92, 820}, 1.0f},
    {"level_screen_leg2.png", {0.85f, 0.85f}, {-200, 829}, {671, 829}, 1.1f},
    {"level_screen_leg3.png", {0.15f, 0.85f}, {-800, 490}, {92, 490}, 1.2f},
    {"level_screen_leg4.png", {0.85f, 0.85f}, {-200, 490}, {671, 490}, 1.3f},
};
// Where the picked leg comes forward: the left legs to one point, the right legs to another.
constexpr Vec2 kPickPoints[4] = {{260, 645}, {488, 614}, {260, 645}, {488, 614}};
}  // namespace

bool Level_Screen::init() {
    if (!initScreen(game::kLevelScreenSetup)) return false;

    demoClass::ZelPromotion_ShowMoreButton();
    KeyValueStore& store = KeyValueStore::getInstance();
    store.setBoolForKey("OpenMainScreenPopup", true);
    store.flush();
    setKeypadEnabled(true);
    setTouchEnabled(true);
    const Size win = Director::getInstance()->getWinSize();
    W = win.width;
    H = win.height;
    sx = W / 768;
    sy = H / 1024;

    // A new patient: nothing of the previous treatment carries over.
    game::resetCompletionFlags();
    var_leg_selection = 0;

    bg = Sprite::create("level_screen_bg.jpg");
    bg->setPosition(W / 2, H / 2);
    bg->setScale(sx, sy);
    bg->runAction(DelayTime::create(kTouchGuard));
    addChild(bg, 0);

    for (int i = 0; i < 4; ++i) {
        const LegLayout& layout = kLegs[i];
        Sprite* legSprite = Sprite::create(layout.picture);
        legSprite->setPosition(layout.start.x * sx, layout.start.y * sy);
        legSprite->setScale(0.9f * sx);
        legSprite->setAnchorPoint(layout.anchor);
        // At rest, laid one to one: the four scaled legs are nearly half the screen.
        auto* slide = Sequence::create(
            EaseBackOut::create(MoveTo::create(layout.slide, Vec2(layout.rest.x * sx, layout.rest.y * sy))),
            LayOneToOne::create());
        if (i == 0)
            legSprite->runAction(Sequence::create(DelayTime::create(0), slide));
        else
            legSprite->runAction(slide);
        addChild(legSprite, 0);
        legs[i] = legSprite;
    }

    back_btn = Sprite::create("level_back_btn.png");
    back_btn->setPosition(384 * sx, 102 * sy);
    back_btn->setScale((sx + sy) / 2);
    addChild(back_btn, 0);

    Sprite* legFour = legs[3];
    legFour->setOpacity(kLockedOpacity);
    legFour->setColor(kLockedColor);
    badge = Sprite::create("LS_WatchAd.png");
    const Size legSize = legFour->getContentSize();
    badge->setPosition(legSize.width / 2, legSize.height / 2 + 10);
    legFour->addChild(badge, 1);
    if (demoClass::isItemUnlock(kUnlockItem)) unlockLegFour();
    // Once the legs are at rest the background and the four legs (the locked one's grey and badge
    // included) are one picture, until a leg is picked.
    setStillBackdrop(bg, legFour);

    schedule(&Level_Screen::idle_effect, 10.f);
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    return true;
}

bool Level_Screen::isLegFourLocked() const {
    return legs[3]->getOpacity() != 255;
}

void Level_Screen::unlockLegFour() {
    badge->setPosition(kBadgeParked);
    legs[3]->setOpacity(255);
    legs[3]->setColor(Color3B::WHITE);
}

bool Level_Screen::onTouchBegan(Touch* touch, Event*) {
    // The guard: nothing is taken while the legs are still sliding in.
    if (bg->getNumberOfRunningActions() > 0) return false;

    const Vec2 point = convertTouchToNodeSpace(touch);
    // Tested in order, so where two legs overlap the lower number wins.
    for (int i = 0; i < 4; ++i) {
        if (!legs[i]->getBoundingBox().containsPoint(point)) continue;
        if (i == 3 && isLegFourLocked()) {
            // Each tap asks for another video; the poll opens the leg once the reward has landed.
            scheduleUpdate();
            demoClass::showVideoAd(kUnlockItem);
        } else {
            pickLeg(i + 1, kPickPoints[i].x, kPickPoints[i].y);
        }
        return true;
    }
    if (back_btn->getBoundingBox().containsPoint(point)) {
        AudioEngine::getInstance().playEffect(kClick);
        back_btn->runAction(game::pressJiggle(sx, sy, [this] { Replace_scene(); }));
    }
    return true;
}

void Level_Screen::pickLeg(int number, float px, float py) {
    demoClass::ZelPromotion_HideMoreButton();
    // No further input until the treatment room, which switches the dispatcher back on.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    setTouchEnabled(false);
    var_leg_selection = number;

    Sprite* picked = legs[number - 1];
    for (Sprite* other : legs) {
        if (other != picked) other->setOpacity(kDimmedOpacity);
    }
    AudioEngine::getInstance().playEffect(kClick);
    reorderChild(picked, 5);
    picked->setRotation(0);
    const float s = (sx + sy) / 2;
    picked->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(px * sx, py * sy)),
                                       ScaleTo::create(0.5f, 1.2f * s), ScaleTo::create(0.5f, 0.9f * s),
                                       ScaleTo::create(0.5f, s),
                                       CallFunc::create([this] { goto_play_area(); })));
}

void Level_Screen::update(float) {
    // Never stopped: once unlocked it keeps re-applying the same values.
    if (demoClass::isItemUnlock(kUnlockItem)) unlockLegFour();
}

void Level_Screen::idle_effect(float) {
    back_btn->runAction(game::pressJiggle(sx, sy));
}

void Level_Screen::goto_play_area() {
    Director::getInstance()->replaceScene(game::makeScreen(game::ScreenId::Playarea1));
}

void Level_Screen::Replace_scene() {
    Director::getInstance()->replaceScene(game::makeScreen(game::ScreenId::MainScreen));
}
