// The kit's bunches, taking tools out and putting them back, the back button, and the booking of a
// finished job.
#include <nlohmann/json.hpp>

#include "RoomFixture.h"
#include "game/cast/CompletionBoard.h"
#include "game/ui/MenuPanel.h"

namespace treatment_room_test {
namespace {

// Checks how the kit swaps its bunches, how taking one tool out puts another back, and how a
// finished job is booked. The KitTest cases start zoomed in with bunch 1 out and mostly call the
// room's handlers directly, then advance the host's clock to chosen moments, so their expectations
// depend on the animation times. The last case starts from an unzoomed room and leaves it by real
// taps on the back button.
class KitTest : public RoomTest {
public:
    void SetUp() override {
        RoomTest::SetUp();
        r = enter();
        zoomAndOpenKit(r);
    }
    eng::MenuItemImage* button(int number) const { return r->tool_buttons[size_t(number)]; }
    // The button's picture tells whether its tool is in the kit or taken out. The cast is
    // unchecked, so the normal image must be a sprite.
    static std::string normalPicture(eng::MenuItemImage* item) {
        return static_cast<eng::Sprite*>(item->getNormalImage())->getPictureName();
    }
    Playarea1* r = nullptr;
};

TEST_F(KitTest, TheKitOpensInThreeBunches) {
    EXPECT_EQ(r->bunch_next, 2);
    EXPECT_EQ(r->bunch_out, 2);
    EXPECT_TRUE(r->kit_button->isEnabled());
    // Slots are relative to the middle of the screen: adding (384, 512) gives the touch points of
    // ToolFixture.h, for example -150 + 384 = 234 and -430 + 512 = 82.
    const float slots[4] = {-150, -20, 110, 250};
    const int bunch1[4] = {1, 2, 3, 4};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(button(bunch1[k])->getPosition(), Vec2(slots[k], -430)) << "button " << bunch1[k];
        EXPECT_TRUE(button(bunch1[k])->isVisible());
    }

    r->Item_selecton(r->kit_button);
    // Both kit buttons are disabled within the press itself, before any time passes, so a touch
    // during the swap cannot start another one.
    EXPECT_FALSE(r->kit_button->isEnabled());
    EXPECT_FALSE(r->second_kit_button->isEnabled());
    host.advance(0.55f);  // the first button is in (0.5 s, back-in), the last still on its way
    EXPECT_FALSE(button(1)->isVisible());
    EXPECT_TRUE(button(4)->isVisible());
    host.advance(0.3f);
    EXPECT_FALSE(button(4)->isVisible());
    EXPECT_EQ(button(4)->getPosition(), Vec2(-300, -430));
    host.advance(0.35f);  // 1.2 s: the kit slides out to the left (kit_close at 0.9 s)
    EXPECT_LT(r->kit_button->getPositionX(), -450);
    // At 1.5 s the kit is back in its place, but bunch 2 has yet to appear.
    host.advance(0.3f);
    EXPECT_EQ(r->kit_button->getPosition(), Vec2(-270, -430));
    EXPECT_FALSE(button(5)->isVisible());
    host.advance(0.55f);  // 2.05 s: bunch 2 bounces out
    EXPECT_TRUE(button(5)->isVisible());
    EXPECT_EQ(r->bunch_next, 3);
    host.advance(0.7f);
    const int bunch2[4] = {5, 6, 7, 11};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(button(bunch2[k])->getPosition(), Vec2(slots[k], -430));

    r->Item_selecton(r->kit_button);
    host.advance(2.8f);
    EXPECT_EQ(r->bunch_next, 4);
    EXPECT_TRUE(button(9)->isVisible());
    EXPECT_TRUE(button(10)->isVisible());
    for (int number : {5, 6, 7, 11}) EXPECT_FALSE(button(number)->isVisible()) << number;
}

TEST_F(KitTest, PressingAToolWhileAnotherIsOutPutsThatOneBack) {
    r->Item_selecton(button(1));
    EXPECT_EQ(r->injection_state, 1);
    EXPECT_EQ(r->current_tool, 1);
    EXPECT_TRUE(endsWith(normalPicture(button(1)), "item_btn_blank.png"));
    EXPECT_EQ(r->injection_body->getPosition(), Vec2(221, 227));

    // No time is advanced here: the syringe's state, button picture and position must all be reset
    // in the same call that takes the spray out.
    r->Item_selecton(button(2));
    EXPECT_EQ(r->injection_state, 0);
    EXPECT_TRUE(endsWith(normalPicture(button(1)), "iteam_btn_1.png"));
    EXPECT_GE(r->injection_body->getPositionX(), 10000);
    EXPECT_EQ(r->spray_state, 1);
    EXPECT_EQ(r->current_tool, 2);
    EXPECT_TRUE(endsWith(normalPicture(button(2)), "item_btn_blank.png"));
    EXPECT_EQ(r->water_spray->getPosition(), Vec2(340, 189));
}

TEST_F(KitTest, TheFourthKitPressHandsOverToTheSecondPlayArea) {
    // Each swap is over within 2.8 s. Two presses bring out bunches 2 and 3; with bunch 1 from
    // SetUp counted as the first opening, the next press is the fourth.
    for (int press = 0; press < 2; ++press) {
        r->Item_selecton(r->kit_button);
        host.advance(2.8f);
    }
    r->Item_selecton(r->kit_button);
    waitForScreen("Playarea2");
}

TEST_F(KitTest, TheBackButtonIsAwayWhileAToolIsDragged) {
    host.down(0, Vec2(340, 189));
    ASSERT_EQ(r->last_touch, Vec2(340, 189));
    r->Item_selecton(button(2));  // as the kit's touch-down menu does for the same touch
    host.move({{0, Vec2(330, 300)}});
    EXPECT_GE(r->back_menu->getPositionX(), 1e8);
    EXPECT_EQ(r->water_spray->getPosition(), Vec2(330, 300));
    host.up(0, Vec2(330, 300));
    // The button returns on the lift itself, before the spray has glided back.
    EXPECT_EQ(r->back_menu->getPosition(), Vec2(70, 954));
    host.advance(0.4f);  // glides back, hide_object, get_beck_button
    EXPECT_EQ(r->spray_state, 0);
    EXPECT_EQ(var_CB_spray, 0);  // the skin never got wet
    EXPECT_TRUE(endsWith(normalPicture(button(2)), "iteam_btn_2.png"));
}

TEST_F(KitTest, AJobBookedTwiceIsCelebratedOnce) {
    const auto stars = [this] { return countPictures(dump()["scene"], "starsExplosion.plist"); };
    const int before = stars();
    // Setting state 2 by hand lets hide_object book the job without any spraying.
    r->spray_state = 2;
    r->hide_object(0);
    EXPECT_EQ(var_CB_spray, 1);
    host.advance(0.5f);
    EXPECT_EQ(stars(), before + 1);
    EXPECT_EQ(r->spray_state, 0);  // back in the kit

    r->spray_state = 2;
    r->hide_object(0);
    host.advance(0.5f);
    EXPECT_EQ(stars(), before + 1);
    EXPECT_EQ(var_CB_spray, 1);
}

TEST_F(RoomTest, TheBackButtonLeavesOnceAndTheOldRoomHearsNothingMore) {
    Playarea1* r = enter();
    host.tap(Vec2(70, 954));
    // Taken after the first tap, which may itself set last_touch; only the later taps must leave
    // it unchanged.
    const Vec2 lastTouch = r->last_touch;
    host.tap(Vec2(70, 954));
    host.tap(Vec2(400, 400));
    EXPECT_EQ(r->last_touch, lastTouch);
    EXPECT_FALSE(eng::Director::getInstance()->getEventDispatcher()->isEnabled());
    waitForScreen("Level_Screen");
    const json d = dump();
    EXPECT_EQ(countJournal(d, "ShowFullScreenAd"), 1);
    EXPECT_EQ(countStarted(d, "other button.mp3"), 1);
}

}  // namespace
}  // namespace treatment_room_test
