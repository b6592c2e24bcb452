// The studio's paged strips and their tap-or-swipe menu, driven through the headless host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/ui/ZelImage.h"
#include "game/ui/ZelScroll.h"
#include "game/ui/ZelScrollingMenu.h"
#include "tests/support/BlankApp.h"
#include "tests/support/GameHost.h"

using namespace eng;

namespace {

// A button of a plain w × h picture that counts its presses.
MenuItem* button(float w, float h, int* presses) {
    // The image and the texture each hold one reference from new, and the two release calls below
    // give it back. The texture's release has to wait until both sprites exist, because they share
    // it and keep it alive from then on.
    auto* image = new Image();
    const int iw = int(w), ih = int(h);
    // The buffer needs four bytes per pixel, so a 60 × 80 button takes 19200 of them. Fractional
    // sizes are truncated to whole pixels first.
    image->initWithRawData(std::vector<uint8_t>(size_t(iw) * size_t(ih) * 4, 200), iw, ih, true);
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    image->release();
    auto* item = MenuItemSprite::create(Sprite::createWithTexture(texture),
                                        Sprite::createWithTexture(texture), [presses](Ref*) {
                                            // The pointer is captured by value and may be null for
                                            // tests that don't count. Otherwise the caller's
                                            // counter must still exist whenever the button can be
                                            // tapped.
                                            if (presses) ++*presses;
                                        });
    texture->release();
    return item;
}

// One host serves the whole suite, so the running scene outlives the test that showed it. Tests
// that send touches therefore put up their own scene first.
class ZelScrollTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        host = new desktop::Host(test_support::hostOptions());
        ASSERT_TRUE(host->start(new test_support::BlankApp));
        host->step();
    }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }

    // A fresh running scene holding `node`.
    void show(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        Director::getInstance()->replaceScene(scene);
        // replaceScene only queues the new scene, so frames have to run before it becomes the
        // running one and can receive touches. A failed assertion here leaves only this helper,
        // not the test that called it.
        host->step(2);
        ASSERT_EQ(Director::getInstance()->getRunningScene(), scene);
    }

    // 24 buttons of 60 × 80 with a gap of 10 along y = 190: half length (70 · 24 + 240) / 2 = 960,
    // so the strip rests between x = 768 − 960 = −192 (end stop) and 960 (start).
    ZelScroll* showStrip(int* presses = nullptr) {
        std::vector<MenuItem*> items;
        for (int i = 0; i < 24; ++i) items.push_back(button(60, 80, presses));
        ZelScroll* strip = ZelScroll::create(items, 10, Vec2(100, 190), SlideDirectionHorizontal);
        show(strip);
        // The scene keeps the strip alive, so the returned pointer is good only until the next
        // call to show.
        return strip;
    }
    static float menuX(ZelScroll* strip) { return strip->getStripMenu()->getPositionX(); }

    // The path must hold at least one point, since its front is where the finger goes down. The
    // release point sends no move of its own, so the last path point decides the final move delta,
    // while the release can be placed somewhere else entirely.
    void touch(const std::vector<Vec2>& path, Vec2 release) {
        host->down(0, path.front());
        for (size_t i = 1; i < path.size(); ++i) host->move({{0, path[i]}});
        host->up(0, release);
    }

    static desktop::Host* host;
};
desktop::Host* ZelScrollTest::host = nullptr;

TEST_F(ZelScrollTest, StripStartsFlushWithTheLeftEdge) {
    ZelScroll* strip = showStrip();
    EXPECT_FLOAT_EQ(strip->getHalfLength(), 960.f);
    EXPECT_EQ(strip->getStripMenu()->getPosition(), Vec2(960, 190));
    EXPECT_EQ(strip->getEndPosition(), Vec2(-192, 190));
    EXPECT_EQ(strip->fetchCount(), 24);
}

// The strip is put at startX before the touch, and expectedX is where it rests once a fling or
// snap has finished.
struct ReleaseCase {
    const char* what;
    float startX;
    std::vector<Vec2> path;  // down at the first point, then one move per point
    Vec2 release;
    float expectedX;
};

TEST_F(ZelScrollTest, ReleaseRules) {
    // A fling adds three times the last move to the drag: 500 − 10.5 − 31.5 = 458. In the case
    // with two moves the strip travels 25, but the last step is only 5, so it stays at 475.
    // Releasing 75 above the strip's line still flings, 81 above does not. Leaving the range takes
    // precedence over both: 955 + 10 = 965 returns to 960, and −185 − 10 = −195 returns to −192.
    const std::vector<ReleaseCase> cases = {
        {"a last move of exactly 10 does not fling", 500, {{400, 190}, {390, 190}}, {390, 190}, 490},
        {"nor one of exactly -10", 500, {{400, 190}, {410, 190}}, {410, 190}, 510},
        {"10.5 to the left flings 31.5 further", 500, {{400, 190}, {389.5f, 190}}, {389.5f, 190}, 458},
        {"10.5 to the right flings 31.5 further", 500, {{400, 190}, {410.5f, 190}}, {410.5f, 190}, 542},
        {"only the last move counts", 500, {{400, 190}, {380, 190}, {375, 190}}, {375, 190}, 475},
        {"a release a whole item above the strip still flings",
         500,
         {{400, 190}, {389.5f, 190}},
         {389.5f, 265},
         458},
        {"a release beyond it does not", 500, {{400, 190}, {389.5f, 190}}, {389.5f, 271}, 489.5f},
        {"pulled past the start snaps back wherever released",
         955,
         {{400, 190}, {410, 190}},
         {600, 900},
         960},
        {"pushed past the end snaps to the end stop", -185, {{400, 190}, {390, 190}}, {50, 700}, -192},
        {"a strip at rest in range stays", 500, {{400, 600}, {300, 600}}, {300, 600}, 500},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        ZelScroll* strip = showStrip();
        // Setting the menu's position directly skips the range handling, so a case can start a few
        // units from a stop.
        strip->getStripMenu()->setPositionX(c.startX);
        touch(c.path, c.release);
        host->advance(0.5f);
        EXPECT_NEAR(menuX(strip), c.expectedX, 0.01f);
        // The release has to clear the delta and the touch flag, otherwise the next touch would
        // start with values from this one.
        EXPECT_EQ(strip->getLastMoveDelta(), Vec2::ZERO);
        EXPECT_FALSE(strip->isTouchOnStrip());
    }
}

TEST_F(ZelScrollTest, AFlingMayOvershootUntilTheNextReleaseSnapsItBackInATenthOfASecond) {
    ZelScroll* strip = showStrip();
    // 940 + 10.5 from the drag + 31.5 from the fling = 982, which is 22 past the start stop.
    strip->getStripMenu()->setPositionX(940);
    touch({{400, 190}, {410.5f, 190}}, {410.5f, 190});
    host->advance(0.5f);
    EXPECT_NEAR(menuX(strip), 982.f, 0.01f);  // past the start at 960: no range check after a fling

    host->tap(Vec2(400, 900));  // anywhere on the screen
    host->advance(0.05f);
    // Halfway through the snap the strip must still be short of its target, which shows that it
    // slides back instead of jumping.
    EXPECT_GT(menuX(strip), 960.5f);
    host->advance(0.1f);
    EXPECT_NEAR(menuX(strip), 960.f, 0.01f);
}

// The start of a column is its lowest y and the end its highest, the reverse of a horizontal
// strip, where the start is the highest x. The range checks are therefore mirrored.
TEST_F(ZelScrollTest, AColumnFollowsTheSameRulesUpAndDown) {
    std::vector<MenuItem*> items;
    for (int i = 0; i < 24; ++i) items.push_back(button(60, 80, nullptr));
    // Half length (80 · 24 + 240) / 2 = 1080: the top at the window's top is y = 1024 − 1080 = −56,
    // the bottom at the window's bottom is y = 1080.
    ZelScroll* column = ZelScroll::create(items, 10, Vec2(100, 0), SlideDirectionVertical);
    show(column);
    Node* menu = column->getStripMenu();
    EXPECT_EQ(menu->getPosition(), Vec2(100, -56));
    EXPECT_EQ(column->getEndPosition(), Vec2(100, 1080));

    touch({{100, 500}, {110, 510.5f}}, {110, 510.5f});  // 10.5 up inside the band (100 ± 35): flings
    host->advance(0.5f);
    EXPECT_NEAR(menu->getPositionY(), -56 + 10.5f + 31.5f, 0.01f);
    // The column rests at −14 after the fling, so moves of −100 and −5 take it to −119, below the
    // stop at −56.
    touch({{100, 500}, {100, 400}, {100, 395}}, {100, 395});  // dragged below the top: snaps back
    host->advance(0.5f);
    EXPECT_NEAR(menu->getPositionY(), -56, 0.01f);
    touch({{100, 500}, {180, 600}}, {180, 600});  // out of both bands: nothing moves, no fling
    host->advance(0.5f);
    EXPECT_NEAR(menu->getPositionY(), -56, 0.01f);
    // 1085 is 5 past the end stop. The tap that follows is far from the column, yet its release
    // still triggers the snap.
    menu->setPositionY(1085);
    host->tap(Vec2(600, 600));
    host->advance(0.5f);
    EXPECT_NEAR(menu->getPositionY(), 1080, 0.01f);
}

TEST_F(ZelScrollTest, DragMovesWithTheFingerOnlyInsideTheBand) {
    ZelScroll* strip = showStrip();
    host->down(0, Vec2(300, 190));
    // 20 to the left takes the menu from 960 to 940. The 10 upwards is ignored, as a horizontal
    // strip follows x only.
    host->move({{0, Vec2(280, 200)}});
    EXPECT_FLOAT_EQ(menuX(strip), 940.f);
    host->move({{0, Vec2(270, 300)}});  // out of the band (190 ± 40): nothing moves
    EXPECT_FLOAT_EQ(menuX(strip), 940.f);
    // The step is measured from x = 280, the last point inside the band, and not from the skipped
    // 270. That gives 940 − 20 = 920.
    host->move({{0, Vec2(260, 160)}});  // back in: continues from the last in-band point
    EXPECT_FLOAT_EQ(menuX(strip), 920.f);
    host->move({{0, Vec2(250, 230)}});  // the band's edge is outside
    EXPECT_FLOAT_EQ(menuX(strip), 920.f);
    host->up(0, Vec2(260, 160));

    // A touch that begins outside the band never drags, even when it moves into it.
    host->advance(0.5f);
    // Read only after the wait above, so that movement set off by the previous release can't be
    // mistaken for a drag.
    const float before = menuX(strip);
    host->down(0, Vec2(300, 400));
    host->move({{0, Vec2(250, 190)}});
    EXPECT_FLOAT_EQ(menuX(strip), before);
    host->up(0, Vec2(250, 190));
}

TEST_F(ZelScrollTest, TouchOffStopsDraggingAndApplyHiddenStopsTheButtons) {
    int presses = 0;
    ZelScroll* strip = showStrip(&presses);
    Node* first = strip->getStripMenu()->getChildren().front();
    // Converted to screen coordinates while the strip rests at 960. The point stays on the first
    // button only as long as the strip doesn't move, so both taps come before the drag that does
    // move it.
    const Vec2 onFirst = first->getParent()->convertToWorldSpace(first->getPosition());

    strip->touchOff(true);
    touch({{300, 190}, {250, 190}, {230, 190}}, {230, 190});
    host->advance(0.5f);
    EXPECT_FLOAT_EQ(menuX(strip), 960.f);
    host->tap(onFirst);
    EXPECT_EQ(presses, 1);  // buttons keep working while dragging is off

    strip->touchOff(false);
    strip->applyHidden(true);
    host->tap(onFirst);
    EXPECT_EQ(presses, 1);
    touch({{300, 190}, {250, 190}}, {250, 190});
    // Checked straight after the release, before time advances: 960 − 50 = 910 is the drag alone,
    // without the fling.
    EXPECT_FLOAT_EQ(menuX(strip), 910.f);  // a hidden strip still follows the finger, and flings

    // A reset during the fling wins over it.
    host->step();
    strip->applyHidden(false);
    strip->resetPosition();
    host->advance(0.5f);
    EXPECT_FLOAT_EQ(menuX(strip), 960.f);
}

TEST_F(ZelScrollTest, PagesAndLockBadges) {
    ZelScroll* strip = showStrip();
    // With this strip's length the next page is already the end stop, and the previous page is the
    // start again.
    strip->moveToNextPage();
    host->advance(0.2f);
    EXPECT_FLOAT_EQ(menuX(strip), -192.f);
    strip->moveToPreviousPage();
    host->advance(0.2f);
    EXPECT_FLOAT_EQ(menuX(strip), 960.f);

    // Takes an index counted from 0 and relies on the lock badge being the last child of its item.
    // A child added after the badge would be checked in its place.
    auto badge = [&](int i) { return strip->getStripMenu()->getChildren()[size_t(i)]->getChildren().back(); };
    EXPECT_FALSE(badge(0)->isVisible());
    strip->addLock(2, 3);  // counted from 1
    EXPECT_FALSE(badge(0)->isVisible());
    EXPECT_TRUE(badge(1)->isVisible());
    EXPECT_TRUE(badge(2)->isVisible());
    strip->removeLock(1);  // counted from 0
    EXPECT_FALSE(badge(1)->isVisible());
    // Items 20 to 24 exist, so the last badge to appear is at index 23 and the rest of the range
    // is ignored.
    strip->addLock(20, 30);  // beyond the strip's end: only the items that exist
    EXPECT_TRUE(badge(23)->isVisible());
    strip->removeLocks();
    EXPECT_FALSE(badge(2)->isVisible());
    EXPECT_FALSE(badge(23)->isVisible());

    strip->offScrolling(true);
    // 990 lies past the start, so either reaction would show: a drag would give 970 and a snap
    // 960.
    strip->getStripMenu()->setPositionX(990);
    touch({{400, 190}, {380, 190}}, {380, 190});
    host->advance(0.2f);
    EXPECT_FLOAT_EQ(menuX(strip), 990.f);  // frozen: no drag, no snap
}

// The presses are totalled over the whole touch list, so a case with two touches can expect a
// single press.
struct TapCase {
    const char* what;
    struct Touch {
        float began;
        std::vector<float> moves;
        float release;
    };
    std::vector<Touch> touches;  // on a fresh menu, one after another, all at y = 512
    int expectedPresses;
};

TEST_F(ZelScrollTest, ScrollingMenuTellsATapFromASwipe) {
    // A swipe is judged by the distance from the began x at the latest move, not by the farthest
    // point reached, so going out 36 and back still fires. The edge cases travel 13 or less, which
    // leaves the release x alone to decide: 11 and 767 fire, 10 and 768 do not. In the last case
    // the first touch travels 290 and fires nothing. Its final move at x = 10 is remembered, and
    // the second touch, which begins there, fires.
    const std::vector<TapCase> cases = {
        {"a tap fires", {{384, {}, 384}}, 1},
        {"15 to the right fires nothing", {{384, {399}, 399}}, 0},
        {"less than 15 to the right fires", {{384, {398.5f}, 398.5f}}, 1},
        {"15 to the left fires nothing", {{384, {369}, 369}}, 0},
        {"less than 15 to the left fires", {{384, {370}, 370}}, 1},
        {"out and back to the began x fires", {{384, {420, 384}, 384}}, 1},
        {"a release at x = 10 fires nothing", {{20, {10}, 10}}, 0},
        {"a release just right of it fires", {{24, {11}, 11}}, 1},
        {"a release at x = 768 fires nothing", {{760, {768}, 768}}, 0},
        {"a release just left of it fires", {{757, {767}, 767}}, 1},
        {"an earlier move at the began x lets an edge release fire", {{300, {10}, 10}, {10, {}, 10}}, 1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        int presses = 0;
        // One button across the whole width, so the finger never leaves it.
        ZelScrollingMenu* menu = ZelScrollingMenu::create(button(800, 100, &presses), nullptr);
        show(menu);
        for (const auto& t : c.touches) {
            host->down(0, Vec2(t.began, 512));
            for (float x : t.moves) host->move({{0, Vec2(x, 512)}});
            host->up(0, Vec2(t.release, 512));
        }
        EXPECT_EQ(presses, c.expectedPresses);
        // The menu must return to waiting after a swipe as well as after a press, or it would not
        // accept the next touch.
        EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    }
}

TEST_F(ZelScrollTest, ScrollingMenuTakesNoTouchWhenHiddenOrDisabledAndNeverSwallows) {
    int presses = 0, below = 0;
    Layer* layer = Layer::create();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](Touch*, Event*) {
        ++below;
        // Returning true claims the touch for this listener. The count can rise only if the menu,
        // which sits above the layer and is asked first, lets the touch through.
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    ZelScrollingMenu* menu = ZelScrollingMenu::create(button(200, 100, &presses));
    layer->addChild(menu);
    show(layer);

    host->tap(Vec2(384, 512));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(below, 1);  // the layer under the menu saw the same touch
    // Only the parent is hidden and the menu's own flag stays visible, so the menu has to take its
    // ancestors into account.
    layer->setVisible(false);
    host->tap(Vec2(384, 512));
    layer->setVisible(true);
    menu->setEnabled(false);
    host->tap(Vec2(384, 512));
    EXPECT_EQ(presses, 1);
}

TEST_F(ZelScrollTest, ZelImagePlacesAPicture) {
    Layer* layer = Layer::create();
    // A picture that can't be found still yields a usable node, so placement and scale can be
    // tested without an asset. A null parent, checked at the end, yields null.
    ZelImage* image = ZelImage::imageAdd(layer, "no-such-picture.png", 120, 340);
    ASSERT_NE(image, nullptr);
    image->applyScale(1.5f);
    EXPECT_EQ(image->getParent(), layer);
    EXPECT_EQ(image->getPosition(), Vec2(120, 340));
    EXPECT_FLOAT_EQ(image->getScaleY(), 1.5f);
    EXPECT_EQ(ZelImage::imageAdd(nullptr, "x.png", 0, 0), nullptr);
}

}  // namespace
