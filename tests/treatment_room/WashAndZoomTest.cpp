// The first view: the shower washes the clay off, the towel dries twenty drops, the zoom button
// zooms the leg layer onto the toe.
#include <nlohmann/json.hpp>

#include "RoomFixture.h"
#include "game/ui/MenuPanel.h"

namespace treatment_room_test {
namespace {

class WashTest : public RoomTest {
public:
    void SetUp() override {
        RoomTest::SetUp();
        r = enter();
        host.advance(0.2f);
    }
    // The shower grabbed and moved to `y`, `moves` times (alternating x so every move is a move).
    void shower(float y, int moves, bool release = true) {
        host.down(0, centre(r->shower));
        for (int i = 0; i < moves; ++i) host.move({{0, Vec2(360.f + float(i % 2) * 10.f, y)}});
        if (release) host.up(0, Vec2(370, y));
    }
    void washCompletely() {
        shower(700, 256);
        host.advance(1.6f);  // the towel comes in
    }
    Playarea1* r = nullptr;
};

TEST_F(WashTest, ShoweringBelowTheLowestHeightDoesNothing) {
    const Vec2 start = r->shower->getPosition();
    shower(550, 30, false);
    EXPECT_EQ(r->shower_state, 1);
    EXPECT_EQ(r->shower->getPosition(), start);
    EXPECT_EQ(r->clay->getOpacity(), 255);
    for (eng::Sprite* drop : r->drops) EXPECT_FALSE(drop->isVisible());
}

TEST_F(WashTest, TheClayFadesOver255MovesWhileTheDropsWrapFrom255ToZero) {
    shower(700, 1, false);
    EXPECT_EQ(r->clay->getOpacity(), 254);
    for (eng::Sprite* drop : r->drops) {
        EXPECT_TRUE(drop->isVisible());
        EXPECT_EQ(drop->getOpacity(), 0);  // 255 + 1 wraps
    }
    for (int i = 1; i < 255; ++i) host.move({{0, Vec2(360.f + float(i % 2) * 10.f, 700)}});
    EXPECT_EQ(r->clay->getOpacity(), 0);
    EXPECT_EQ(r->drops[0]->getOpacity(), 254);
    host.move({{0, Vec2(365, 710)}});  // the clay is gone: the drops show fully
    EXPECT_EQ(r->drops[0]->getOpacity(), 255);

    host.up(0, Vec2(365, 710));
    EXPECT_EQ(r->shower_state, 0);
    host.advance(1.6f);
    EXPECT_NEAR(r->towel->getPositionX(), 600, 0.5);
}

TEST_F(WashTest, AShowerReleasedEarlyWaitsAndAnyLaterDragMovesIt) {
    shower(700, 10);
    host.advance(0.6f);
    EXPECT_EQ(r->shower_state, 1);
    EXPECT_EQ(r->shower->getPosition(), Vec2(374, 930));
    host.drag(Vec2(100, 300), Vec2(200, 640), 0.2f);  // starts far from the shower
    EXPECT_EQ(r->shower->getPosition(), Vec2(200, 640));
    EXPECT_EQ(r->clay->getOpacity(), 255 - 10 - 4);  // only the moves above the lowest height
}

TEST_F(WashTest, TheTowelStaysUntilAllTwentyDropsAreDried) {
    washCompletely();
    ASSERT_EQ(r->towel_state, 0);
    host.drag(centre(r->towel), centre(r->towel) + Vec2(5, 0), 0.1f);  // grabbed, nothing dried
    ASSERT_EQ(r->towel_state, 1);
    // Dry nineteen drops by hand: every drop but the last one touched.
    for (size_t i = 0; i + 1 < r->drops.size(); ++i) r->drop_dried[i] = 1;
    host.drag(Vec2(20, 1000), Vec2(30, 1000), 0.1f);
    EXPECT_EQ(r->towel_state, 1);
    EXPECT_EQ(r->towel->getPosition(), Vec2(30, 1000));  // left where the finger lifted
    EXPECT_GE(r->zoom_button->getPositionX(), 1000);

    // The next drag, wherever it starts, moves the towel again; over the last drop it finishes.
    eng::Sprite* last = r->drops.back();
    host.drag(Vec2(700, 900), centre(last), 0.1f);
    EXPECT_EQ(r->towel_state, 0);
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(r->zoom_button->getPosition(), Vec2(627, 97));
}

struct ZoomCase {
    int toe;
    float anchor, scale;
    Vec2 shift;
    bool relative;
};

void PrintTo(const ZoomCase& c, std::ostream* out) {
    *out << "toe " << c.toe;
}

class ZoomTest : public RoomTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, TheLegLayerZoomsOntoTheToe) {
    const ZoomCase& c = GetParam();
    Playarea1* r = enter();
    select_finger = c.toe;
    r->leg_layer->setScale(1.1f);  // toe 1 scales relative to this, the others to their value
    r->wc_zoom_view();
    EXPECT_EQ(select_finger, 10 * c.toe);
    host.advance(1.1f);
    const float expected = c.relative ? 1.1f * c.scale : c.scale;
    EXPECT_NEAR(r->leg_layer->getScaleX(), expected, 1e-4);
    EXPECT_EQ(r->leg_layer->getAnchorPoint(), Vec2(c.anchor, c.anchor));
    // The pivot stayed where it was before the move.
    const Vec2 pivot(768 * c.anchor * 1.1f, 1024 * c.anchor * 1.1f);
    EXPECT_NEAR(r->leg_layer->getPositionX(), pivot.x + c.shift.x, 0.01);
    EXPECT_NEAR(r->leg_layer->getPositionY(), pivot.y + c.shift.y, 0.01);
    EXPECT_TRUE(r->board_built);
    EXPECT_TRUE(r->second_kit_menu->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Toes, ZoomTest,
                         ::testing::Values(ZoomCase{1, 0.7f, 1.3f, {-100, -150}, true},
                                           ZoomCase{3, 0.5f, 1.9f, {200, -200}, false}),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) {
                             return "Toe" + std::to_string(info.param.toe);
                         });

TEST_F(RoomTest, AZoomWithoutAToeStillBuildsTheBoardOnce) {
    Playarea1* r = enter();
    select_finger = 20;
    r->wc_zoom_view();
    r->wc_zoom_view();  // a second tap during the zoom button's jelly
    EXPECT_EQ(select_finger, 20);
    EXPECT_EQ(r->leg_layer->getScaleX(), 1.f);
    EXPECT_EQ(countPictures(dump()["scene"], "NB_pad.png"), 1);
}

}  // namespace
}  // namespace treatment_room_test
