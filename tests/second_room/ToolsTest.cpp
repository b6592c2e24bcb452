// The cream and cast tools by real touches: the tube dropped early, the whole cream with its one
// booking, and the cast taken before the cream.
#include "RoomFixture.h"
#include "game/ui/MenuPanel.h"

using namespace eng;
using room_test::RoomTest;

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string pictureOf(const MenuItemImage* item) {
    return static_cast<const Sprite*>(item->getNormalImage())->getPictureName();
}

class ToolsTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        r = openRoom(1);
        host.advance(2.2f);
    }

    /// Where the finger must be for the tube's nozzle (130 above and 10 right of it on the zoomed
    /// foot) to touch the wound.
    Vec2 fingerForWound() const {
        return r->leg_layer->convertToWorldSpace(r->wounds[1]->getPosition() - Vec2(10, 130));
    }

    Playarea2* r = nullptr;
};

TEST_F(ToolsTest, ATubeDroppedEarlyComesHomeAndItsButtonReturns) {
    dragFinger(centreOf(r->cream_button), Vec2(600, 300), 20);
    EXPECT_EQ(r->tube_state, 1);
    EXPECT_TRUE(endsWith(pictureOf(r->cream_button), "item_btn_blank.png"));
    EXPECT_EQ(r->hint_number, 8);  // the cream's hint card comes in
    const float away = r->cream_tube->getPosition().distance(Vec2(134, 153));
    host.advance(0.2f);
    EXPECT_LT(r->cream_tube->getPosition().distance(Vec2(134, 153)), away * 0.5f);  // on its way home
    host.advance(0.15f);
    EXPECT_EQ(r->tube_state, 0);
    EXPECT_GE(r->cream_tube->getPositionX(), 10000);
    EXPECT_TRUE(endsWith(pictureOf(r->cream_button), "iteam_btn_8.png"));
    EXPECT_GT(r->cream_button->getNumberOfRunningActions(), 0u);  // the wobble
    EXPECT_TRUE(r->cream_button->isEnabled());
    host.advance(0.5f);
    EXPECT_FLOAT_EQ(r->hint->getPositionX(), 868);
}

TEST_F(ToolsTest, TheCreamIsBookedOnce) {
    const Vec2 finger = fingerForWound();
    dragFinger(centreOf(r->cream_button), finger, 30);
    EXPECT_EQ(r->tube_state, 2);
    EXPECT_FALSE(r->cast_button->isEnabled());  // until the cotton is applied
    EXPECT_FLOAT_EQ(r->cream_tube->getRotation(), 60);

    host.tap(centreOf(r->cream_tube));
    EXPECT_EQ(r->tube_state, 3);
    host.tap(centreOf(r->cream_tube));  // going back: a tap does nothing
    EXPECT_EQ(r->tube_state, 3);
    host.advance(2.0f);
    EXPECT_TRUE(r->cream->isVisible());
    EXPECT_FALSE(r->cream_button->isEnabled());
    EXPECT_EQ(r->cream_cotton->getPosition(), Vec2(500, 510));
    EXPECT_FLOAT_EQ(r->cream_tube->getRotation(), 0);

    dragFinger(centreOf(r->cream_cotton), centreOf(r->cream), 20);
    EXPECT_EQ(r->cotton_state, 2);
    EXPECT_EQ(r->cream_cotton->getPosition(), Vec2(498, 587));
    EXPECT_GE(r->wounds[1]->getPositionX(), 10000);
    EXPECT_TRUE(r->cast_button->isEnabled());
    host.advance(0.6f);
    EXPECT_EQ(var_CB_cream, 2);
    ASSERT_NE(r->board().stars(), nullptr);
    const ParticleSystemQuad* burst = r->board().stars();

    // Later touch ends keep the cast button on, but book nothing again.
    host.tap(Vec2(600, 300));
    host.advance(1.0f);
    EXPECT_EQ(var_CB_cream, 2);
    EXPECT_EQ(r->board().stars(), burst);
    EXPECT_TRUE(r->cast_button->isEnabled());
}

TEST_F(ToolsTest, TheCastBeforeTheCreamDisablesBothButtonsAtTheNextPress) {
    dragFinger(centreOf(r->cast_button), centreOf(r->broken_nails[1]), 30);
    EXPECT_EQ(var_CB_plaster, 1);
    EXPECT_TRUE(r->toe_cast->isVisible());
    EXPECT_EQ(r->cast_tool_state, 0);
    EXPECT_EQ(countStarted(dump(), "plaster_voice.mp3"), 1);
    EXPECT_TRUE(endsWith(pictureOf(r->cast_button), "iteam_btn_12.png"));
    EXPECT_FALSE(r->cast_button->isEnabled());
    const int pressSounds = countStarted(dump(), "button_pressed.mp3");

    host.tap(centreOf(r->cream_button));
    EXPECT_FALSE(r->cream_button->isEnabled());
    EXPECT_FALSE(r->cast_button->isEnabled());
    EXPECT_EQ(r->tube_state, 0);
    EXPECT_EQ(countStarted(dump(), "button_pressed.mp3"), pressSounds);
    host.advance(1.0f);
    EXPECT_EQ(var_CB_cream, 0);
}

TEST_F(ToolsTest, AThumbnailDroppedEarlyGoesBackAndItsButtonReturns) {
    dragFinger(centreOf(r->cast_button), Vec2(150, 300), 20);
    EXPECT_EQ(r->cast_tool_state, 1);
    host.advance(0.4f);
    EXPECT_EQ(r->cast_tool_state, 0);
    EXPECT_GE(r->cast_thumbnail->getPositionX(), 10000);
    EXPECT_TRUE(endsWith(pictureOf(r->cast_button), "iteam_btn_12.png"));
    EXPECT_EQ(var_CB_plaster, 0);
}

}  // namespace
