// The cast designer and the bake onto the toe cast, in the real second room on offscreen GL: pencil
// stamps, paint kept inside the cast's outline, reopening, eraser, knife, tick and the button lock.
#include <algorithm>
#include <cmath>
#include <memory>

#include "RoomFixture.h"
#include "game/cast/CastPictures.h"
#include "game/cast/MaskNode.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

namespace {

class DesignerTest : public room_test::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        r = openRoom(1);
        ASSERT_NE(r, nullptr);
        putCastOn(r);
        ASSERT_TRUE(r->toe_cast->isVisible());
    }

    Image* shot(const std::string& name) {
        return screenPixels(host.options().dataDir + name + ".png");  // this run's own folder
    }

    /// Where a screen point lies against the outline of a sprite showing a cast's shape: outside (the
    /// picture fully transparent around it), inside (fully opaque around it) or on the soft edge.
    enum class Side { Outside, Edge, Inside };
    Side side(const Sprite* cast, Vec2 screenPoint) {
        if (!plain) {
            plain = std::make_unique<Image>();
            EXPECT_TRUE(plain->initWithImageFile(cast_designer::castPicture(1)));
        }
        const Vec2 p = cast->convertToNodeSpace(screenPoint);
        int lowest = 255, highest = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = int(std::floor(p.x)) + dx,
                          y = plain->getHeight() - 1 - int(std::floor(p.y)) + dy;
                const bool in = x >= 0 && y >= 0 && x < plain->getWidth() && y < plain->getHeight();
                const int a = in ? plain->pixelAt(x, y).a : 0;
                lowest = std::min(lowest, a);
                highest = std::max(highest, a);
            }
        }
        if (highest == 0) return Side::Outside;
        return lowest == 255 ? Side::Inside : Side::Edge;
    }

    struct Paint {
        int inside = 0, outside = 0;
    };
    /// Pixels that changed between two shots around a cast, inside and outside its outline (the soft
    /// edge does not count). A stroke of paint changes a pixel by well over 90; the bake, drawing the
    /// cast again, may lighten a pixel or two of its grey outline by up to about 60.
    Paint paintAround(const Sprite* cast, const Image* before, const Image* after, float margin) {
        Paint paint;
        const Rect box = screenBox(cast);
        for (float y = box.getMinY() - margin; y < box.getMaxY() + margin; y += 1) {
            for (float x = box.getMinX() - margin; x < box.getMaxX() + margin; x += 1) {
                const Vec2 p(x + 0.5f, y + 0.5f);
                const Color4B a = pixelAtPoint(before, p), b = pixelAtPoint(after, p);
                const int change = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                if (change < 90) continue;
                const Side where = side(cast, p);
                if (where == Side::Inside) ++paint.inside;
                if (where == Side::Outside) ++paint.outside;
            }
        }
        return paint;
    }

    /// Two strokes that start and end well outside the large cast, and time for the painting
    /// sparkle's last stars to fade.
    void paintAcross() {
        dragFinger({120, 300}, {650, 400}, 40);
        dragFinger({250, 560}, {480, 200}, 40);
        host.advance(2.5f);
    }

    /// One move event of finger 0 from `from` to `to`, straight into the room's handler: the stamps
    /// and draw calls it queued.
    struct Drawn {
        unsigned quads, drawCalls;
    };
    Drawn moveOnce(Vec2 from, Vec2 to) {
        Touch touch;
        touch.setTouchInfo(0, Vec2(), from, true);
        touch.setTouchInfo(0, Vec2(), to, false);
        Renderer* renderer = Director::getInstance()->getRenderer();
        const Renderer::Stats before = renderer->stats();
        r->onTouchMoved(&touch, nullptr);
        const Renderer::Stats& after = renderer->stats();
        return {after.quads - before.quads, after.drawCalls - before.drawCalls};
    }

    Playarea2* r = nullptr;
    std::unique_ptr<Image> plain;
};

TEST_F(DesignerTest, StampsArePointsApartAndOneBatch) {
    openDesigner(r);
    ASSERT_TRUE(r->designer_open);
    pressAndWait(r->bottles[1]);
    ASSERT_TRUE(r->pencil_mode);
    EXPECT_EQ(r->brush->getColor(), (Color3B{56, 212, 21}));

    const Drawn long_ = moveOnce({300, 350}, {340.5f, 350});
    EXPECT_EQ(long_.quads, 41u);  // the distance truncated, plus the current point
    EXPECT_EQ(long_.drawCalls, 1u);
    EXPECT_EQ(r->brush->getPosition(), Vec2(340.5f, 350));
    EXPECT_EQ(moveOnce({340, 350}, {340, 350}).quads, 1u);
    EXPECT_FALSE(r->blank_cast);

    // Off the cast nothing is drawn, and the flag of a plain cast stays as it was.
    r->blank_cast = true;
    EXPECT_EQ(moveOnce({20, 900}, {60, 900}).quads, 0u);
    EXPECT_TRUE(r->blank_cast);
}

TEST_F(DesignerTest, PaintStaysInsideTheCastsOutlineOnTheLargeCastAndAfterTheTick) {
    host.advance(1.0f);
    RefPtr<Image> roomBefore(shot("room_before"));
    openDesigner(r);
    pressAndWait(r->bottles[1]);
    RefPtr<Image> before(shot("large_before"));
    paintAcross();
    RefPtr<Image> painted(shot("large_painted"));
    const Paint large = paintAround(r->designer_cast, before.get(), painted.get(), 60);
    EXPECT_GT(large.inside, 1500);
    EXPECT_EQ(large.outside, 0);

    const Size toeSize = r->toe_cast->getContentSize();
    const Vec2 toePlace = r->toe_cast->getPosition();
    pressAndWait(r->confirm_button, 3.0f);
    ASSERT_FALSE(r->designer_open);
    // Only the picture changes, upside down as render textures are stored.
    EXPECT_TRUE(r->toe_cast->isFlippedY());
    EXPECT_EQ(r->toe_cast->getContentSize(), toeSize);
    EXPECT_EQ(r->toe_cast->getPosition(), toePlace);
    RefPtr<Image> roomAfter(shot("room_after"));
    const Paint toe = paintAround(r->toe_cast, roomBefore.get(), roomAfter.get(), 10);
    EXPECT_GT(toe.inside, 1500);
    EXPECT_EQ(toe.outside, 0);

    // Opened again without painting, the large cast shows the design confirmed last.
    openDesigner(r);
    EXPECT_EQ(r->designer_cast->getTexture(), r->toe_cast->getTexture());
    RefPtr<Image> reopened(shot("large_reopened"));
    const Paint again = paintAround(r->designer_cast, before.get(), reopened.get(), 60);
    EXPECT_NEAR(again.inside, large.inside, large.inside / 10);
    EXPECT_EQ(again.outside, 0);
    // Only the strokes' soft edges may differ a little after the round trip through the bake.
    EXPECT_LT(paintAround(r->designer_cast, painted.get(), reopened.get(), 0).inside, large.inside / 5);
}

TEST_F(DesignerTest, TheHoledBoardIsDrawnOnlyRoundTheCastWithTheSamePixels) {
    openDesigner(r);
    pressAndWait(r->bottles[1]);
    paintAcross();
    const auto frame = [&](const char* name, double* covered) {
        host.step();
        *covered = Director::getInstance()->getRenderer()->lastFrameStats().coveredPixels;
        return RefPtr<Image>(shot(name));
    };
    double roundCast = 0, whole = 0;
    const RefPtr<Image> trimmed = frame("holed_board_round_cast", &roundCast);
    Crop_Bg_Belt->showOnly(Rect::ZERO);
    showRenderTextureOnly(r->drawing_layer, Rect::ZERO);
    const RefPtr<Image> drawnWhole = frame("holed_board_whole", &whole);
    EXPECT_EQ(trimmed->getData(), drawnWhole->getData());
    EXPECT_LT(roundCast, whole - 0.5 * 768 * 1024);
}

TEST_F(DesignerTest, EraserThenTickGivesThePlainCast) {
    host.advance(1.0f);
    RefPtr<Image> roomBefore(shot("plain_room"));
    openDesigner(r);
    pressAndWait(r->bottles[4]);
    paintAcross();
    pressAndWait(r->eraser_button);
    EXPECT_TRUE(r->blank_cast);
    EXPECT_FALSE(r->pencil_mode);
    pressAndWait(r->confirm_button, 3.0f);
    RefPtr<Image> roomAfter(shot("erased_room"));
    const Paint toe = paintAround(r->toe_cast, roomBefore.get(), roomAfter.get(), 10);
    EXPECT_EQ(toe.inside + toe.outside, 0);

    // The next opening starts from the plain cast, not from the strokes before the eraser.
    openDesigner(r);
    EXPECT_NE(r->designer_cast->getTexture(), r->toe_cast->getTexture());
    EXPECT_FALSE(r->designer_cast->isFlippedY());
}

TEST_F(DesignerTest, APartialCutIsUndoneByTheTick) {
    host.advance(1.0f);
    RefPtr<Image> roomBefore(shot("uncut_room"));
    openDesigner(r);
    knifeDrag(r, 20);
    EXPECT_EQ(r->designer_cast->getOpacity(), 255 - 20 * 5);
    EXPECT_FALSE(r->knife_mode);  // lifting the finger ends the knife
    EXPECT_EQ(r->knife->getPosition(), Vec2(10000, 10000));
    host.advance(2.1f);
    pressAndWait(r->confirm_button, 3.0f);
    RefPtr<Image> roomAfter(shot("partly_cut_room"));
    const Paint toe = paintAround(r->toe_cast, roomBefore.get(), roomAfter.get(), 10);
    EXPECT_EQ(toe.inside + toe.outside, 0);  // the toe cast is not faded
    EXPECT_TRUE(r->toe_cast->isVisible());
}

TEST_F(DesignerTest, TheKnifeCutsOnTheFiftySecondMoveAndTheTickStartsTheFinish) {
    openDesigner(r);
    knifeDrag(r, 51, false);
    EXPECT_EQ(r->designer_cast->getOpacity(), 0);
    EXPECT_FALSE(r->cast_cut_off);
    EXPECT_TRUE(r->designer_cast->isVisible());
    host.move({{0, centreOf(r->designer_cast)}});  // the 52nd
    host.step();
    EXPECT_TRUE(r->cast_cut_off);
    EXPECT_FALSE(r->designer_cast->isVisible());
    EXPECT_FALSE(r->toe_cast->isVisible());
    EXPECT_EQ(Crop_Bg_Belt, nullptr);
    EXPECT_EQ(r->drawing_layer, nullptr);
    EXPECT_FALSE(r->knife_mode);
    for (MenuPanel* bottle : r->bottle_menus) EXPECT_FALSE(bottle->isEnabled());
    EXPECT_FALSE(r->eraser_menu->isEnabled());
    EXPECT_EQ(countStarted(dump(), "Scissor.m4a"), 1);
    host.up(0, centreOf(r->scissor_button));
    host.step();
    const room_test::json afterLift = dump();
    for (const room_test::json& effect : afterLift["audio"]["effects"])
        EXPECT_NE(effect["file"], "Scissor.m4a");

    host.advance(2.1f);
    pressAndWait(r->confirm_button, 0.1f);
    const room_test::json d = dump();
    EXPECT_EQ(countStarted(d, "Thank_You.mp3"), 1);
    EXPECT_EQ(countStarted(d, "clapping sound.mp3"), 1);
    EXPECT_FALSE(r->designer_open);
    EXPECT_EQ(r->nails[1]->getPosition(), Vec2(558, 729));
    EXPECT_EQ(r->nails[1]->getLocalZOrder(), 10);
    EXPECT_GE(r->tool_menu->getPositionX(), 10000);
    host.advance(2.0f);  // zoomed out 1 s after the finish, in 1 s
    EXPECT_FLOAT_EQ(r->leg_layer->getScaleX(), 1.0f);
    EXPECT_EQ(r->leg_layer->getPosition(), Vec2(10, 0.1f));
    host.advance(2.0f);  // the hand is up 2.8 s + 1 s after the finish
    EXPECT_EQ(r->hand->getPosition(), Vec2(352, 200));
}

TEST_F(DesignerTest, ButtonsAreLockedForTwoSecondsAfterAPress) {
    openDesigner(r);
    host.tap(centreOf(r->bottles[0]));
    host.advance(1.0f);
    host.tap(centreOf(r->eraser_button));  // within 2 s: ignored
    EXPECT_TRUE(r->pencil_mode);
    EXPECT_FALSE(r->blank_cast);
    host.advance(1.1f);
    host.tap(centreOf(r->eraser_button));
    EXPECT_FALSE(r->pencil_mode);
    EXPECT_TRUE(r->blank_cast);
}

TEST_F(DesignerTest, TheToeCastDoesNotReopenWhileTheButtonsStillLeave) {
    openDesigner(r);
    pressAndWait(r->confirm_button, 0.5f);
    ASSERT_FALSE(r->designer_open);
    host.tap(centreOf(r->toe_cast));
    EXPECT_FALSE(r->designer_open);
    host.advance(1.5f);
    host.tap(centreOf(r->toe_cast));
    EXPECT_TRUE(r->designer_open);
    // While it is open the paint button does nothing, and the board cannot be opened any more.
    EXPECT_FALSE(r->paint_button->isEnabled());
    EXPECT_FALSE(r->board().openMenu()->isVisible());
}

TEST_F(DesignerTest, LeavingWithTheDesignerOpenLeavesNoMaskNodeBehind) {
    openDesigner(r);
    ASSERT_NE(Crop_Bg_Belt, nullptr);
    host.tap(centreOf(r->back_button));
    ASSERT_TRUE(waitForScreen("Level_Screen", 1.0f));
    host.step(2);
    EXPECT_EQ(Crop_Bg_Belt, nullptr);

    // The next visit's designer builds its own.
    r = openRoom(2);
    putCastOn(r);
    openDesigner(r);
    ASSERT_TRUE(r->designer_open);
    EXPECT_EQ(Crop_Bg_Belt->getParent(), r);
}

}  // namespace
