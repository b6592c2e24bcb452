// The desktop's mouse stand-in for a two-finger gesture.
#include "platform/desktop/MouseTwoFinger.h"

#include <gtest/gtest.h>

using eng::Vec2;
using eng::desktop::MouseTwoFinger;
using Points = std::vector<eng::EventDispatcher::TouchPoint>;

namespace {
// Turns a list into text such as "0@100,100 1@80,100 ", in list order and with a space after each
// point, so one comparison checks ids, order and positions. Coordinates are cut to whole numbers,
// and an empty list gives an empty string.
std::string describe(const Points& points) {
    std::string out;
    for (const auto& p : points) {
        out += std::to_string(p.id) + "@" + std::to_string(int(p.viewPoint.x)) + "," +
               std::to_string(int(p.viewPoint.y)) + " ";
    }
    return out;
}
}  // namespace

TEST(MouseTwoFinger, PlainDragIsOneFinger) {
    MouseTwoFinger f;
    EXPECT_TRUE(f.update({100, 100, false, false}).began.empty());  // hovering is nothing
    EXPECT_EQ(describe(f.update({100, 100, true, false}).began), "0@100,100 ");
    EXPECT_EQ(describe(f.update({130, 90, true, false}).moved), "0@130,90 ");
    const auto up = f.update({140, 90, false, false});
    EXPECT_EQ(describe(up.ended), "0@140,90 ");
    EXPECT_FALSE(f.isDown());
}

TEST(MouseTwoFinger, ModifierAtPressPutsBothFingersDownInOneEventAndMirrorsTheSecond) {
    MouseTwoFinger f;
    // Both fingers start on the press point, which becomes the centre of the mirror: with the
    // press at (200, 300), a mouse at (250, 280) puts finger 1 at (400 - 250, 600 - 280) = (150,
    // 320).
    EXPECT_EQ(describe(f.update({200, 300, true, true}).began), "0@200,300 1@200,300 ");
    // Spreading away from the press point spreads both fingers.
    EXPECT_EQ(describe(f.update({250, 280, true, true}).moved), "0@250,280 1@150,320 ");
    // A modifier event without motion moves nobody.
    EXPECT_TRUE(f.update({250, 280, true, true}).moved.empty());
    EXPECT_EQ(describe(f.update({260, 280, false, true}).ended), "0@260,280 1@140,320 ");
}

TEST(MouseTwoFinger, ModifierDuringADragAddsAndLiftsTheSecondFinger) {
    MouseTwoFinger f;
    f.update({100, 100, true, false});
    auto t = f.update({120, 100, true, true});
    // The mirror centre is still the press at (100, 100), not the place where the modifier came
    // down: 200 - 120 = 80.
    EXPECT_EQ(describe(t.began), "1@80,100 ");
    EXPECT_EQ(describe(t.moved), "0@120,100 ");  // the new finger has not moved yet
    t = f.update({130, 100, true, true});
    EXPECT_EQ(describe(t.moved), "0@130,100 1@70,100 ");
    t = f.update({140, 100, true, false});
    // The mirror of x 140 would be 60; the lift reports 70, the last place finger 1 was sent to.
    EXPECT_EQ(describe(t.ended), "1@70,100 ");  // lifted where it last was
    EXPECT_EQ(describe(t.moved), "0@140,100 ");
    EXPECT_FALSE(f.hasSecondFinger());
    EXPECT_EQ(describe(f.update({140, 100, false, false}).ended), "0@140,100 ");
}

TEST(MouseTwoFinger, OneEventAtATimeAsTheHostSeesThem) {
    MouseTwoFinger f;
    f.mouseMotion(50, 60);
    // A modifier event carries no position of its own.
    EXPECT_TRUE(f.modifier(true).began.empty());  // not pressed yet
    EXPECT_EQ(describe(f.mouseButton(50, 60, true).began), "0@50,60 1@50,60 ");
    EXPECT_EQ(describe(f.mouseMotion(70, 60).moved), "0@70,60 1@30,60 ");
    EXPECT_EQ(describe(f.modifier(false).ended), "1@30,60 ");
    EXPECT_EQ(describe(f.mouseButton(70, 60, false).ended), "0@70,60 ");
}
