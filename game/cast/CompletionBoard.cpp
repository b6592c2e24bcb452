/*
 * Builds a folded board from separate nodes in the room and animates it between closed and open.
 * create() has to run first: until it has set _room, open() and close() return at once. open()
 * reads the flags through the rows table, fades in the matching ticks and widens the bar; close()
 * puts everything back so that the next open() counts from zero. celebrate() needs only a room for
 * its stars.
 */
#include "game/cast/CompletionBoard.h"

#include "engine/Engine.h"
#include "game/app/GameState.h"

using namespace eng;

namespace game {

// The scales are absolute, and the last step gives both axes the mean: with sx 1.0 and sy 1.2 the
// node ends at 1.1 by 1.1, not at its former (sx, sy).
Sequence* roomJelly(float sx, float sy) {
    const float mean = (sx + sy) * 0.5f;
    return Sequence::create(ScaleTo::create(0.1f, sx * 1.1f, sy * 0.9f),
                            ScaleTo::create(0.2f, sx * 0.9f, sy * 1.1f),
                            ScaleTo::create(0.1f, sx * 1.1f, sy * 0.9f),
                            ScaleTo::create(0.2f, sx * 0.9f, sy * 1.1f), ScaleTo::create(0.1f, mean));
}

}  // namespace game

namespace {

constexpr float kPadX = 698, kPadY = 450;
constexpr float kBarGrowthPerTask = 0.083f;  // twelve tasks give 0.996: a full bar
constexpr float kBarDelay = 0.85f;
constexpr float kTickFade = 0.001f;

Menu* menuWith(MenuItemImage* item) {
    Menu* menu = Menu::create(item, nullptr);
    return menu;
}

}  // namespace

// A row's index is also its tick's index in _ticks. The table holds pointers to the flags, so each
// open() sees their current values.
const std::array<CompletionBoard::Row, 12>& CompletionBoard::rows() {
    // The row names are printed on the pad picture; the ticks only mark them.
    static const std::array<Row, 12> kRows{{
        {&var_CB_injection, 1, {151, 647}, 0.85f},
        {&var_CB_spray, 1, {151, 589}, 0.90f},
        {&var_CB_drayer, 1, {151, 531}, 0.95f},
        {&var_CB_germspinch, 1, {151, 476}, 1.00f},
        {&var_CB_pusremover, 1, {151, 422}, 1.05f},
        {&var_CB_cutton, 1, {151, 364}, 1.10f},
        {&var_CB_ice, 1, {453, 647}, 1.15f},
        {&var_CB_cream, 2, {453, 589}, 1.20f},
        {&var_CB_fingerspray, 2, {453, 531}, 1.25f},
        {&var_CB_bandage, 1, {453, 476}, 1.30f},
        {&var_CB_plaster, 1, {453, 422}, 1.35f},
        {&var_CB_xray, 1, {453, 364}, 1.40f},
    }};
    return kRows;
}

void CompletionBoard::create(Node* room) {
    _room = room;
    const Size win = Director::getInstance()->getWinSize();
    _w = win.width;
    _h = win.height;
    _sx = _w / 768.f;
    _sy = _h / 1024.f;

    _openItem = MenuItemImage::create("NB_pad_button.png", "NB_pad_button.png", [this](Ref*) { open(); });
    _openItem->setTag(kTag);
    _openItem->setScale(_sx, _sy);
    _openItem->setPosition(inMenu(kPadX, kPadY));
    _openMenu = menuWith(_openItem);
    room->addChild(_openMenu, kZ);

    // The backdrop has no action: lying over everything but the close button, its menu takes every
    // touch while the board is open.
    _backdropParked = inMenu(kPadX + 1000, kPadY);
    _backdropItem =
        MenuItemImage::create("playarea_injury_complete_bg.png", "playarea_injury_complete_bg.png", nullptr);
    _backdropItem->setScale(0);
    _backdropItem->setPosition(_backdropParked);
    // Hidden while folded: a menu must not hit-test an item of scale 0 (it has no inverse transform).
    _backdropItem->setVisible(false);
    _backdropMenu = menuWith(_backdropItem);
    room->addChild(_backdropMenu, kZ);

    _pad = Sprite::create("NB_pad.png");
    _pad->setPosition(at(kPadX, kPadY));
    _pad->setScale(0);
    room->addChild(_pad, kZ);

    _closeItem = MenuItemImage::create("playarea_injury_complete_close.png",
                                       "playarea_injury_complete_close.png", [this](Ref*) { close(); });
    _closeItem->setTag(kTag);
    _closeItem->setScale(_sx, _sy);
    _closeItem->setPosition(inMenu(kPadX, kPadY));
    _closeItem->setVisible(false);
    _closeItem->setEnabled(false);
    _closeMenu = menuWith(_closeItem);
    room->addChild(_closeMenu, kZ);

    // The ticks are children of the room, not of the pad, so they don't travel with it. Added
    // after the pad at the same z-order, they draw over it.
    for (size_t i = 0; i < _ticks.size(); ++i) {
        Sprite* tick = Sprite::create("NB_right.png");
        tick->setScale(_sx, _sy);
        tick->setOpacity(0);
        tick->setPosition(at(rows()[i].tick.x, rows()[i].tick.y));
        room->addChild(tick, kZ);
        _ticks[i] = tick;
    }

    _bar = Sprite::create("NB_time.png");
    _bar->setPosition(at(225, 239));
    _bar->setAnchorPoint({0, 0.5f});  // grows to the right
    _bar->setScale(0, _sy);
    _bar->setOpacity(0);
    room->addChild(_bar, kZ);
}

// The first tick waits 0.85 s, by which time the pad's 0.5 s move to the centre is over.
void CompletionBoard::open() {
    if (!_room) return;
    _closeItem->setVisible(true);
    _closeItem->setEnabled(true);

    _bar->stopAllActions();
    _bar->runAction(Sequence::create(DelayTime::create(kBarDelay), FadeIn::create(kTickFade)));
    for (size_t i = 0; i < rows().size(); ++i) {
        const Row& row = rows()[i];
        // Only the exact value counts: a cream flag of 1 gives no tick, because that row asks for
        // 2.
        if (*row.flag != row.doneValue) continue;
        _ticks[i]->runAction(Sequence::create(DelayTime::create(row.delay), FadeIn::create(kTickFade)));
        // Adds to the present width, so it relies on create() or close() having left scaleX at 0.
        // Seven finished tasks give 7 × 0.083 = 0.581 of the mean scale.
        _bar->setScaleX(_bar->getScaleX() + kBarGrowthPerTask * mean());
    }

    const Vec2 centre(_w * 0.5f, _h * 0.5f);
    _pad->runAction(
        Spawn::create(ScaleTo::create(0.4f, _sx, _sy), EaseBackIn::create(MoveTo::create(0.5f, centre))));
    _closeItem->runAction(Spawn::create(ScaleTo::create(0.4f, mean()),
                                        EaseBackOut::create(MoveTo::create(0.5f, inMenu(640, 756)))));
    // A close() still running ends in Hide, which would make the reopened backdrop vanish;
    // stopping it first prevents that.
    _backdropItem->stopAllActions();
    _backdropItem->setVisible(true);
    // Zero is the screen centre here, since the item's position is relative to its centred menu.
    _backdropItem->runAction(Spawn::create(ScaleTo::create(0.01f, 1.3f * mean()),
                                           EaseBackIn::create(MoveTo::create(0.01f, Vec2::ZERO))));
}

void CompletionBoard::close() {
    if (!_room) return;
    _closeItem->setVisible(false);
    _closeItem->setEnabled(false);
    for (Sprite* tick : _ticks) {
        // A tick may still be waiting out its delay, up to 1.40 s; left running, it would fade in
        // over the folded board.
        tick->stopAllActions();
        tick->setOpacity(0);
    }
    _bar->stopAllActions();
    _bar->setScaleX(0);
    _bar->setOpacity(0);

    _pad->runAction(
        Spawn::create(ScaleTo::create(0.5f, 0), EaseBackIn::create(MoveTo::create(0.5f, at(kPadX, kPadY)))));
    _closeItem->runAction(Spawn::create(ScaleTo::create(0.5f, 0),
                                        EaseBackOut::create(MoveTo::create(0.5f, inMenu(kPadX, kPadY)))));
    _backdropItem->stopAllActions();
    // Hide comes last, so the backdrop disappears only after it has shrunk and returned to its
    // parked place.
    _backdropItem->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.01f, 0), EaseBackOut::create(MoveTo::create(0.01f, _backdropParked))),
        Hide::create()));
}

void CompletionBoard::celebrate(Node* room, bool drawAttention) {
    const Size win = Director::getInstance()->getWinSize();
    // Worked out afresh because _sx and _sy keep their default of 1 until create() has run.
    const float sx = win.width / 768.f, sy = win.height / 1024.f;
    _stars = ParticleSystemQuad::create("starsExplosion.plist");
    _stars->setScale(sx, sy);
    _stars->setPosition(win.width * 0.5f, win.height * 0.5f);
    room->addChild(_stars, 10);
    // Without create() there is no pad button to wobble, as _openItem is still null.
    if (!drawAttention || !_room) return;

    _sparkle = ParticleSystemQuad::create("cmplete_bord_particle.plist");
    _sparkle->setScale(sx, sy);
    _sparkle->setPosition(700 * sx, 436 * sy);
    room->addChild(_sparkle, 100);
    _openItem->runAction(game::roomJelly(sx, sy));
}
