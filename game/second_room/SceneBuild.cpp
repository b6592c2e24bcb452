// Every node of the second room, parked or in its first place, the per-toe tables that place the
// treated toe's wound, broken nail, ring and cream, and the zoom onto that toe.
#include <array>
#include <cmath>
#include <cstdio>

#include "game/app/GameState.h"
#include "game/cast/RoomPieces.h"
#include "game/second_room/Playarea2.h"
#include "game/second_room/ToeSpots.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

namespace second_room {

namespace {

// clang-format off
constexpr std::array<ToeSpots, 5> kToes{{
    // zoom anchor, scale, shift | wound | broken nail | ring, rotation, scale | healthy nail |
    // cream, rotation, scale | tube on the toe | tube's way back | cotton on the cream
    {0.7f, 1.3f, {-100, -150}, {582, 731}, {558, 729}, {591, 505}, 0, 1, {558, 729},
     {511, 590}, -20, 1, {310, 551}, {363, 443}, {498, 587}},
    {0.6f, 1.7f, {50, -300}, {390, 735}, {391, 739}, {408, 491}, 0, 0.65f, {390, 739},
     {392, 523}, -20, 1, {204, 473}, {254, 394}, {389, 521}},
    {0.5f, 1.9f, {200, -200}, {267, 645}, {267, 645}, {294, 460}, -5, 0.5f, {266, 645},
     {366, 581}, 90, 1, {134, 473}, {250, 492}, {367, 560}},
    {0.4f, 1.9f, {300, -150}, {157, 547}, {151, 547}, {199, 412}, -25, 0.55f, {152, 547},
     {327, 529}, -30, 0.6f, {131, 460}, {187, 400}, {313, 505}},
    {0.3f, 1.9f, {450, -50}, {69, 454}, {69, 454}, {99, 332}, -25, 0.6f, {68, 453},
     {349, 532}, 0, 0.6f, {162, 475}, {204, 394}, {377, 513}},
}};

// The healthy nails on the whole foot, toe 1..5.
constexpr std::array<Vec2, 6> kNails{{{0, 0}, {558, 729}, {391, 739}, {267, 645}, {151, 547}, {69, 454}}};
// clang-format on

}  // namespace

const ToeSpots& toeSpots(int toe) {
    return kToes[size_t((toe < 1 || toe > 5) ? 0 : toe - 1)];
}

Vec2 nailPlace(int toe) {
    return kNails[size_t((toe < 1 || toe > 5) ? 1 : toe)];
}

int treatedToe() {
    return (var_common < 1 || var_common > 5) ? 1 : var_common;
}

}  // namespace second_room

using second_room::toeSpots;
using second_room::treatedToe;

namespace {

// The ring's place lies on the sole below the toe; its picture is moved (through the anchor) so
// that, turned and scaled as it is, the ring surrounds the wound. Rotations are clockwise.
void centreOnWound(Sprite* ring, const Vec2& wound) {
    const Vec2 toWound = wound - ring->getPosition();
    const float a = ring->getRotation() * float(M_PI) / 180.f;
    const Vec2 local((toWound.x * std::cos(a) - toWound.y * std::sin(a)) / ring->getScaleX(),
                     (toWound.x * std::sin(a) + toWound.y * std::cos(a)) / ring->getScaleY());
    const Size size = ring->getContentSize();
    ring->setAnchorPoint(Vec2(0.5f - local.x / size.width, 0.5f - local.y / size.height));
}

std::string numbered(const char* format, int n) {
    char name[48];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

Sprite* Playarea2::addSprite(Node* parent, const std::string& picture, int z, const Vec2& place) {
    return game::roomSprite(parent, picture, z, place, sx, sy);
}

void Playarea2::buildFoot() {
    background = addSprite(this, "playarea_bg.png", 0, {W * 0.5f, H * 0.5f});

    // The leg layer holds the whole foot, so the zoom moves it at once; it pivots on its anchor
    // while its position stays its lower left corner.
    leg_layer = Layer::create();
    leg_layer->setContentSize({W, H});
    leg_layer->setPosition(Vec2::ZERO);
    addChild(leg_layer);

    const int patient = (var_leg_selection < 1 || var_leg_selection > 4) ? 1 : var_leg_selection;
    leg = addSprite(leg_layer, numbered("leg_%d.png", patient), 0, at(379, 410));
    keepRoomAsOnePicture(true);
    const std::string wound = numbered("injury_%d_1.png", treatedToe());
    for (int toe = 1; toe <= 5; ++toe) {
        nails[size_t(toe)] = addSprite(leg_layer, numbered("nail_%d.png", toe), 0, kParked);
        wounds[size_t(toe)] = addSprite(leg_layer, wound, 0, kParked);
        broken_nails[size_t(toe)] = addSprite(leg_layer, numbered("broken_nail_%d.png", toe), 2, kParked);
        rings[size_t(toe)] = addSprite(leg_layer, "cloting_ring.png", 0, kParked);
    }
}

void Playarea2::keepRoomAsOnePicture(bool on) {
    // While they stand still (the props on the toe, one of them turned, are drawn over it).
    if (on)
        setStillBackdrop(background, leg);
    else
        setStillBackdrop(nullptr, nullptr);
}

void Playarea2::buildToolButtons() {
    const float S = meanScale();
    auto onPress = [this](Ref* sender) { Item_selecton(sender); };
    cream_button = MenuItemImage::create("iteam_btn_8.png", "iteam_btn_8.png", onPress);
    cream_button->setTag(5008);
    cream_button->setScale(S);
    cream_button->setPosition(at(264, -118));
    cast_button = MenuItemImage::create("iteam_btn_12.png", "iteam_btn_12.png", onPress);
    cast_button->setTag(5012);
    cast_button->setScale(S);
    cast_button->setPosition(at(464, -118));

    // The menu sits at the origin, so its items' positions are screen positions.
    tool_menu = MenuPanel::create(cream_button, cast_button, nullptr);
    tool_menu->setPosition(Vec2::ZERO);
    addChild(tool_menu, 2);

    cream_button->runAction(
        Sequence::create(DelayTime::create(0.8f), EaseBounceOut::create(MoveBy::create(1.0f, at(0, 200)))));
    cast_button->runAction(
        Sequence::create(DelayTime::create(1.0f), EaseBounceOut::create(MoveBy::create(1.0f, at(0, 200)))));
}

void Playarea2::buildRoomPictures() {
    const float S = meanScale();
    hint = addSprite(this, numbered("hint_%d.png", hint_number), 10, at(868, 863));
    hint->setScale(S);

    paint_button = MenuItemImage::create("gopaint_new.png", "gopaint_new.png",
                                         [this](Ref* sender) { method_paint_menu(sender); });
    paint_button->setScale(S);
    paint_menu = Menu::create(paint_button, nullptr);
    paint_menu->setPosition(at(250, 850));
    addChild(paint_menu, 0);

    cream_tube = addSprite(this, "cream_pest.png", 18, kParked);
    cream = addSprite(this, "cream.png", 15, kParked);
    cream->setVisible(false);
    probe = addSprite(leg_layer, "playarea_indicate.png", 25, kParked);
    probe->setScale(0.5f * S);
    probe->setVisible(false);
    cream_cotton = addSprite(this, "cream_cutton.png", 17, at(1000, 510));
    hand = addSprite(this, "playarea_giveme_hand.png", 17, at(352, -300));
}

void Playarea2::placeTreatedToe() {
    for (int toe = 1; toe <= 5; ++toe) {
        const Vec2 nail = second_room::nailPlace(toe);
        nails[size_t(toe)]->setPosition(at(nail.x, nail.y));
    }
    const int t = treatedToe();
    const second_room::ToeSpots& spots = toeSpots(t);
    const float S = meanScale();
    nails[size_t(t)]->setPosition(2000, 20000);
    wounds[size_t(t)]->setPosition(at(spots.wound.x, spots.wound.y));
    broken_nails[size_t(t)]->setPosition(at(spots.brokenNail.x, spots.brokenNail.y));

    Sprite* ring = rings[size_t(t)];
    ring->setPosition(at(spots.ring.x, spots.ring.y));
    ring->setRotation(spots.ringRotation);
    if (spots.ringScale != 1) ring->setScale(spots.ringScale * S);
    centreOnWound(ring, at(spots.wound.x, spots.wound.y));

    cream->setPosition(at(spots.cream.x, spots.cream.y));
    cream->setRotation(spots.creamRotation);
    if (spots.creamScale != 1) cream->setScale(spots.creamScale * S);
    if (t == 3) cream_cotton->setRotation(90);
}

void Playarea2::zoomOntoToe() {
    const int t = treatedToe();
    select_finger = 10 * t;
    const second_room::ToeSpots& spots = toeSpots(t);
    leg_layer->setAnchorPoint({spots.zoomAnchor, spots.zoomAnchor});
    leg_layer->setScale(spots.zoomScale);
    leg_layer->setPosition(leg_layer->getPosition() + at(spots.zoomShift.x, spots.zoomShift.y));
    // The magnified leg is most of the screen, the toe's props on it magnified too: sampled nearest
    // once the room is in.
    leg->runAction(CallFunc::create([this] { Sprite::layChildrenOneToOne(*leg_layer); }));
}
