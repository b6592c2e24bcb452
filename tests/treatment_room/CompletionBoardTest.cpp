// The completion board: ticks for the finished tasks, the bar, and the backdrop that takes every
// touch while the board is open.
#include "RoomFixture.h"
#include "game/cast/CompletionBoard.h"

namespace treatment_room_test {
namespace {

class BoardTest : public RoomTest {
public:
    void SetUp() override {
        RoomTest::SetUp();
        game::resetCompletionFlags();
        r = enter();
        r->create_complete_board();
        r->board_built = true;
    }
    void TearDown() override { game::resetCompletionFlags(); }
    CompletionBoard& board() { return r->board(); }

    /// Opens the board with the pad button and records, per row, the time its tick shows (-1: never).
    std::vector<float> openAndTimeTicks() {
        host.tap(Vec2(698, 450));
        std::vector<float> shown(12, -1);
        for (int frame = 1; frame <= 100; ++frame) {
            host.step(1);
            for (int row = 0; row < 12; ++row) {
                if (shown[size_t(row)] < 0 && board().tick(row)->getOpacity() == 255)
                    shown[size_t(row)] = float(frame) / 60.f;
            }
        }
        return shown;
    }
    float mean() const { return (r->sx + r->sy) * 0.5f; }
    Playarea1* r = nullptr;
};

TEST_F(BoardTest, WithNoTaskDoneTheBarStillFadesIn) {
    host.tap(Vec2(698, 450));
    host.advance(0.8f);
    EXPECT_EQ(board().bar()->getOpacity(), 0);
    host.advance(0.1f);
    EXPECT_EQ(board().bar()->getOpacity(), 255);
    EXPECT_EQ(board().bar()->getScaleX(), 0);
    host.advance(0.7f);
    for (int row = 0; row < 12; ++row) EXPECT_EQ(board().tick(row)->getOpacity(), 0) << row;
}

TEST_F(BoardTest, OnlyDoneValuesTick) {
    var_CB_injection = 1;
    var_CB_cream = 1;        // 1 is not done for the cream
    var_CB_fingerspray = 2;  // the medicine spray is done at 2
    const std::vector<float> shown = openAndTimeTicks();
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(shown[size_t(row)] >= 0, row == 0 || row == 8) << "row " << row;
    EXPECT_NEAR(board().bar()->getScaleX(), 2 * 0.083f * mean(), 1e-5);
}

TEST_F(BoardTest, AllTwelveTickOneByOneAndFillTheBar) {
    for (const CompletionBoard::Row& row : CompletionBoard::rows())
        *const_cast<int*>(row.flag) = row.doneValue;
    const std::vector<float> shown = openAndTimeTicks();
    for (int row = 0; row < 12; ++row) {
        // One frame of 1/60 s of slack: a tick shows on the first frame after its delay.
        EXPECT_NEAR(shown[size_t(row)], 0.85f + 0.05f * float(row), 1.5f / 60.f) << "row " << row;
        if (row > 0) {
            EXPECT_GT(shown[size_t(row)], shown[size_t(row - 1)]);
        }
    }
    EXPECT_NEAR(board().bar()->getScaleX(), 0.996f * mean(), 1e-5);
}

TEST_F(BoardTest, OpeningAgainShowsTheSameTicksAndBar) {
    var_CB_spray = 1;
    var_CB_xray = 1;
    const std::vector<float> first = openAndTimeTicks();
    const float bar = board().bar()->getScaleX();
    host.tap(Vec2(640, 756));  // the close button
    host.advance(0.7f);
    EXPECT_FALSE(board().closeButton()->isVisible());
    EXPECT_EQ(board().bar()->getScaleX(), 0);
    for (int row = 0; row < 12; ++row) EXPECT_EQ(board().tick(row)->getOpacity(), 0);
    const std::vector<float> second = openAndTimeTicks();
    EXPECT_EQ(second, first);
    EXPECT_EQ(board().bar()->getScaleX(), bar);
}

TEST_F(BoardTest, TheOpenBoardTakesEveryTouch) {
    host.tap(Vec2(698, 450));
    host.advance(1.0f);
    const Vec2 before = r->last_touch;
    host.tap(Vec2(300, 200));
    EXPECT_EQ(r->last_touch, before);
    host.tap(Vec2(120, 90));  // where the kit sits
    EXPECT_EQ(r->last_touch, before);
    host.tap(Vec2(640, 756));
    EXPECT_FALSE(board().closeButton()->isEnabled());
    host.advance(0.6f);
    host.tap(Vec2(300, 200));  // closed: the room hears touches again
    EXPECT_EQ(r->last_touch, Vec2(300, 200));
}

TEST_F(RoomTest, TheStarsDrawAttentionToThePadOnlyOnceTheBoardIsBuilt) {
    Playarea1* r = enter();
    r->particle_method(0);  // the first view's celebration: stars only
    ASSERT_NE(r->board().stars(), nullptr);
    EXPECT_EQ(r->board().stars()->getPosition(), Vec2(384, 512));
    EXPECT_EQ(r->board().stars()->getLocalZOrder(), 10);
    EXPECT_EQ(r->board().sparkle(), nullptr);

    r->wc_zoom_view();
    r->particle_method(0);
    ASSERT_NE(r->board().sparkle(), nullptr);
    EXPECT_EQ(r->board().sparkle()->getPosition(), Vec2(700, 436));
    EXPECT_EQ(r->board().sparkle()->getLocalZOrder(), 100);
    host.advance(0.1f);  // the pad button's wobble: first to (1.1, 0.9)
    EXPECT_NEAR(r->board().openButton()->getScaleX(), 1.1f, 1e-3);
    EXPECT_NEAR(r->board().openButton()->getScaleY(), 0.9f, 1e-3);
}

}  // namespace
}  // namespace treatment_room_test
