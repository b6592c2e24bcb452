#include "game/screens/MainScreen.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "game/app/GameState.h"
#include "game/app/ScreenTable.h"
#include "game/bridge/demoClass.h"
#include "game/screens/PressJiggle.h"
#include "game/screens/TransitionRoundFade.h"
#include "game/ui/ParentalGate.h"

#ifndef KORVALIN_PRIVACY_URL
#error "KORVALIN_PRIVACY_URL comes from the build (game/screens/CMakeLists.txt)"
#endif

using namespace eng;

namespace {
constexpr const char* kClick = "button_pressed.mp3";
}

bool MainScreen::init() {
    if (!initScreen(game::kMainScreenSetup)) return false;

    // The music always starts; the sound switch works through the volumes.
    runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([] {
                                   AudioEngine::getInstance().playBackgroundMusic("background.mp3", true);
                               })));

    const Size win = Director::getInstance()->getWinSize();
    privacy_label = Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40);
    privacy_label->setTextColor(Color4B::BLACK);
    privacy_label->setPosition(win.width - 150, win.height - 70);
    addChild(privacy_label, 20);

    demoClass::ZelPromotion_ShowHomeScreenPopup(true);
    demoClass::ZelPromotion_ShowMoreButton();
    setKeypadEnabled(true);
    setTouchEnabled(true);
    W = win.width;
    H = win.height;
    sx = W / 768;
    sy = H / 1024;
    const float s = (sx + sy) / 2;
    demoClass::ZelPromotion_ShowMoreButton();

    bg = makeBackground();

    game_name = Sprite::create("main_screen_game_name.png");
    game_name->setPosition(650 * sx, 1250 * sy);
    game_name->setScale(sx);
    game_name->setAnchorPoint(Vec2(0.85f, 1.0f));
    game_name->setRotation(50);

    character = Sprite::create("G1.png");
    character->setPosition(631 * sx, 547 * sy);
    character->setScale(0);
    character->setAnchorPoint(Vec2(0.1f, 0.2f));
    character->runAction(
        RepeatForever::create(Sequence::create(RotateBy::create(1, 10), RotateBy::create(1, -10))));
    character->runAction(
        RepeatForever::create(Animate::create(Animation::create({"G1.png", "G2.png", "G3.png"}, 0.3f))));

    leg = Sprite::create("main_screen_leg.png");
    leg->setPosition(337 * sx, -300 * sy);
    leg->setScale(s);
    leg->runAction(Sequence::create(MoveTo::create(0.8f, Vec2(337 * sx, 300 * sy)), LayOneToOne::create(),
                                    CallFunc::create([this] { game_name_anim(); })));

    play_btn = Sprite::create("main_play_btn.png");
    play_btn->setPosition(-50 * sx, 239 * sy);
    play_btn->setScale(sx, sy);
    play_btn->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.1f * s), ScaleTo::create(0.5f, s))));

    btn_panel = Sprite::create("main_screen_btn_panel.png");
    btn_panel->setPosition(384 * sx, -250 * sy);
    btn_panel->setScale(sx, sy);
    btn_panel->runAction(Sequence::create(DelayTime::create(2.8f),
                                          EaseBounceOut::create(MoveBy::create(1, Vec2(0, 500 * H / 1024)))));

    // What settles comes first, so that the background, the name, the leg and the button panel can be
    // one picture, with what keeps moving drawn over it. The rocking character never reaches the leg
    // or the panel, nor the pulsing play button the panel's buttons, so they are the same pixels in
    // this order as in any other. While the leg rises, the name swings and the panel bounces in, each
    // is drawn over the picture of the others wherever it meets nothing drawn after it (the name dips
    // onto the toes once, and there the four are drawn as they are).
    for (Sprite* sprite : {bg, game_name, leg, btn_panel, character, play_btn}) addChild(sprite, 0);
    setStillBackdrop(bg, btn_panel, {game_name, leg, btn_panel});

    scheduleOnce(&MainScreen::play_btn_anim, 2.f);
    create_SettingPanel();
    return true;
}

void MainScreen::game_name_anim() {
    character->runAction(ScaleTo::create(1, (sx + sy) / 2));
    // Swings in and settles, one degree off level.
    game_name->runAction(Sequence::create(MoveTo::create(0.3f, Vec2(650 * sx, 860 * sy)),
                                          RotateBy::create(0.5f, -70), RotateBy::create(0.6f, 22),
                                          RotateBy::create(0.7f, -10), RotateBy::create(0.8f, 9)));
}

void MainScreen::play_btn_anim(float) {
    play_btn->runAction(Sequence::create(DelayTime::create(0),
                                         EaseBounceOut::create(MoveBy::create(1, Vec2(290 * W / 768, 0)))));
}

// The background is drawn 15 % taller than its picture, which would sample it linearly over most of the
// screen every frame. Drawn so once into a picture of the screen's size, it is then laid texel for texel
// (sampled nearest: the same pixels for far less work on a software rasteriser).
Sprite* MainScreen::makeBackground() {
    Sprite* stretched = Sprite::create("main_screen_bg.jpg");
    stretched->setPosition(W / 2, H / 2);
    stretched->setScale(sx, sy + 0.15f);
    const int width = int(std::lround(W)), height = int(std::lround(H));
    const std::string key = "main_screen_bg.jpg at " + std::to_string(width) + " x " + std::to_string(height);
    auto& cache = TextureCache::getInstance();
    Texture2D* flat = cache.getTextureForKey(key);
    if (!flat) {
        RenderTexture* target = RenderTexture::create(width, height);
        target->beginWithClear(0, 0, 0, 0);
        stretched->visit();
        target->end();
        Image* image = target->newImage(true);
        flat = cache.addImage(image, key);
        image->release();
    }
    Sprite* picture = Sprite::createWithTexture(flat);
    picture->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    picture->setPosition(0, 0);
    picture->setScale(W / flat->getContentSize().width, H / flat->getContentSize().height);
    return picture;
}

bool MainScreen::onTouchBegan(Touch* touch, Event*) {
    const Vec2 point = convertTouchToNodeSpace(touch);
    if (privacy_label->getBoundingBox().containsPoint(point)) {
        // A grown-up answers the gate's question first; the card takes every touch while it is up.
        game::openOutsideLink(this, KORVALIN_PRIVACY_URL);
    } else if (play_btn->getBoundingBox().containsPoint(point)) {
        AudioEngine::getInstance().playEffect(kClick);
        play_btn->runAction(game::pressJiggle(sx, sy, [this] { Replace_scene(); }));
    } else if (game_name->getBoundingBox().containsPoint(point)) {
        AudioEngine::getInstance().playEffect(kClick);
    }
    return true;
}

void MainScreen::Replace_scene() {
    // The outgoing screen keeps running during the transition: a second tap's jiggle must not
    // start a second scene change on top of the first.
    if (leaving) return;
    leaving = true;
    Director* director = Director::getInstance();
    if (isshowFullAdAtLevelScreenFromService) {
        isshowFullAdAtLevelScreenFromService = false;
        demoClass::ShowFullScreenAd();
        director->replaceScene(
            TransitionFade::create(kFadeAfterAd, game::makeScreen(game::ScreenId::LevelScreen)));
    } else {
        director->replaceScene(
            TransitionRoundFade::create(kRoundFade, game::makeScreen(game::ScreenId::LevelScreen)));
    }
}
