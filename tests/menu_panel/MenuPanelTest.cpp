// MenuPanel through the real dispatcher of the headless host: which items fire at touch-down and at
// release, which touches are refused, and that the scene's own listener still sees every touch.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/Engine.h"
#include "game/ui/MenuPanel.h"
#include "tests/support/BlankApp.h"
#include "tests/support/GameHost.h"

using namespace eng;

namespace {

// Items are 100 × 100, placed relative to the window centre (384, 512):
//   A at (184, 512) and B right beside it at (284, 512): boxes x 134..234 and 234..334;
//   C near the left edge at (60, 212): x 10..110; D near the right edge at (700, 212): x 650..750.
constexpr Vec2 kItemOffsets[4] = {{-200, 0}, {-100, 0}, {-324, -300}, {316, -300}};
// Unscoped on purpose of use: the names index items[] and activations[] directly, and their order
// is that of kItemOffsets and of the four counts in a Case.
enum Item { A, B, C, D };

// Names the one deviation build() applies to the otherwise identical scene.
enum class PanelSetup { Normal, EmptyPanel, HiddenPanel, DisabledPanel, HiddenParent, DisabledItemA };

struct Case {
    const char* name;
    PanelSetup setup;
    Vec2 down;
    // Positions sent between touch-down and release, with a frame run after each. When empty, the
    // release is the first thing the panel hears after the down.
    std::vector<Vec2> moves;
    Vec2 up;
    // Totals over the whole gesture, so 2 means the item fired at touch-down and again at release,
    // and 1 means it fired only once.
    std::array<int, 4> activations;  // A, B, C, D
};

// Together the rows pin the release rule. With x strictly between 100 and 700, a release fires
// when it is less than 10 from the last known x: 184.5 to 193.5 counts, 194.5 does not. Elsewhere
// the whole part of x must be unchanged: 60.2 to 60.9 counts, 60.5 to 61.5 does not. The
// comparison is with the latest move, not the touch-down: the slide from 230.5 to 236.5 ends where
// its last move was, so B fires.
const Case kCases[] = {
    {"tap fires at down and at release", PanelSetup::Normal, {184.5f, 512}, {}, {184.5f, 512}, {2, 0, 0, 0}},
    {"release 1 to the right inside the band",
     PanelSetup::Normal,
     {184.5f, 512},
     {},
     {185.5f, 512},
     {2, 0, 0, 0}},
    {"release 9 to the right inside the band",
     PanelSetup::Normal,
     {184.5f, 512},
     {},
     {193.5f, 512},
     {2, 0, 0, 0}},
    {"release 10 to the right", PanelSetup::Normal, {184.5f, 512}, {}, {194.5f, 512}, {1, 0, 0, 0}},
    {"release 9 to the left inside the band",
     PanelSetup::Normal,
     {184.5f, 512},
     {},
     {175.5f, 512},
     {2, 0, 0, 0}},
    {"release 10 to the left", PanelSetup::Normal, {184.5f, 512}, {}, {174.5f, 512}, {1, 0, 0, 0}},
    {"release 1 away left of the band", PanelSetup::Normal, {60.5f, 212}, {}, {61.5f, 212}, {0, 0, 1, 0}},
    {"same whole x left of the band", PanelSetup::Normal, {60.2f, 212}, {}, {60.9f, 212}, {0, 0, 2, 0}},
    {"release exactly on the left edge", PanelSetup::Normal, {95.5f, 212}, {}, {100.f, 212}, {0, 0, 1, 0}},
    {"release just inside the left edge", PanelSetup::Normal, {95.5f, 212}, {}, {100.5f, 212}, {0, 0, 2, 0}},
    {"release exactly on the right edge", PanelSetup::Normal, {705.5f, 212}, {}, {700.f, 212}, {0, 0, 0, 1}},
    {"release just inside the right edge",
     PanelSetup::Normal,
     {705.5f, 212},
     {},
     {699.5f, 212},
     {0, 0, 0, 2}},
    {"same whole x right of the band", PanelSetup::Normal, {720.2f, 212}, {}, {720.9f, 212}, {0, 0, 0, 2}},
    {"slide onto the next item fires it at release",
     PanelSetup::Normal,
     {230.5f, 512},
     {{236.5f, 512}},
     {236.5f, 512},
     {1, 1, 0, 0}},
    {"slide off every item", PanelSetup::Normal, {184.5f, 512}, {{184.5f, 800}}, {184.5f, 800}, {1, 0, 0, 0}},
    {"touch beside every item", PanelSetup::Normal, {500, 900}, {}, {500, 900}, {0, 0, 0, 0}},
    {"empty panel", PanelSetup::EmptyPanel, {184.5f, 512}, {}, {184.5f, 512}, {0, 0, 0, 0}},
    {"hidden panel", PanelSetup::HiddenPanel, {184.5f, 512}, {}, {184.5f, 512}, {0, 0, 0, 0}},
    {"disabled panel", PanelSetup::DisabledPanel, {184.5f, 512}, {}, {184.5f, 512}, {0, 0, 0, 0}},
    {"hidden parent", PanelSetup::HiddenParent, {184.5f, 512}, {}, {184.5f, 512}, {0, 0, 0, 0}},
    {"disabled item", PanelSetup::DisabledItemA, {184.5f, 512}, {}, {184.5f, 512}, {0, 0, 0, 0}},
};

class MenuPanelTest : public ::testing::Test {
protected:
    // A failed start is fatal here, so the test body does not run without a host.
    void SetUp() override { ASSERT_TRUE(host.start(new test_support::BlankApp)); }

    // The scene: a layer with its own (non-swallowing) listener, holding a node that holds the panel.
    void build(PanelSetup setup) {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        auto* listener = EventListenerTouchOneByOne::create();
        // Counts touch-downs only, so a gesture with moves still adds exactly one.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++sceneTouches;
            return true;
        };
        // The listener belongs to the layer underneath the panel. A touch swallowed by the panel
        // would leave sceneTouches at 0.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              layer);

        for (int i = 0; i < 4; ++i) {
            // The index is captured by value, so each callback keeps its own counter after the
            // loop has moved on.
            items[i] = MenuItemSprite::create(Sprite::create(), Sprite::create(),
                                              [this, i](Ref*) { ++activations[i]; });
            // The sprites have no picture to take a size from, so the touch box is set by hand.
            // With the middle anchor the position is the box's centre: offset -200 from 384 gives
            // 184, and the box spans 134 to 234.
            items[i]->setContentSize(Size(100, 100));
            items[i]->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            items[i]->setPosition(kItemOffsets[i]);
        }
        // The item list is variadic and ends at the nullptr, which must stay last. For EmptyPanel
        // the four items are still created but never handed to a panel.
        panel = setup == PanelSetup::EmptyPanel
                    ? MenuPanel::create()
                    : MenuPanel::create(items[0], items[1], items[2], items[3], nullptr);
        ASSERT_NE(panel, nullptr);
        // The extra node between layer and panel lets HiddenParent hide the panel through an
        // ancestor while the panel's own visible flag stays true.
        holder = Node::create();
        holder->addChild(panel);
        layer->addChild(holder, 1);

        // Applied before the scene is shown, so the first frame already runs with the wanted
        // state.
        if (setup == PanelSetup::HiddenPanel) panel->setVisible(false);
        if (setup == PanelSetup::DisabledPanel) panel->setEnabled(false);
        if (setup == PanelSetup::HiddenParent) holder->setVisible(false);
        if (setup == PanelSetup::DisabledItemA) items[A]->setEnabled(false);

        Director::getInstance()->replaceScene(scene);
        // Gives the director frames to take up the new scene, so that the first touch meets this
        // panel and not the previous case's.
        host.step(2);
    }

    desktop::Host host{test_support::hostOptions()};
    // Plain pointers into the scene of the latest build(); the next call overwrites them.
    MenuItemSprite* items[4] = {};
    std::array<int, 4> activations{};
    int sceneTouches = 0;
    MenuPanel* panel = nullptr;
    Node* holder = nullptr;
};

TEST_F(MenuPanelTest, ActivationsAtDownAndRelease) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The cases share one host and one fixture, so both counters restart before the next scene
        // is built.
        activations = {};
        sceneTouches = 0;
        build(c.setup);
        // A frame runs after the down, after a move and after the release, so the gesture is
        // spread over frames as a real one would be.
        host.down(0, c.down);
        host.step(1);
        for (const Vec2& p : c.moves) {
            host.move({{0, p}});
            host.step(1);
        }
        host.up(0, c.up);
        host.step(1);
        EXPECT_EQ(activations, c.activations);
        // Never swallowed: the scene's own listener gets the touch whatever the panel did.
        EXPECT_EQ(sceneTouches, 1);
        // Holds for refused touches too. A panel left in its tracking state would turn away the
        // next touch.
        EXPECT_EQ(panel->getState(), Menu::State::WAITING);
    }
}

// The position in the argument list becomes the local z-order, 0 to 3. A list holding only the
// nullptr terminator yields a valid panel without children, not a null one.
TEST_F(MenuPanelTest, ItemsKeepTheirOrderAsZOrder) {
    build(PanelSetup::Normal);
    ASSERT_EQ(panel->getChildrenCount(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i]->getLocalZOrder(), i);
    EXPECT_EQ(MenuPanel::create(nullptr)->getChildrenCount(), 0u);
}

TEST_F(MenuPanelTest, SecondFingerIsRefusedWhileTheFirstIsTracked) {
    build(PanelSetup::Normal);
    host.down(0, {184.5f, 512});
    host.step(1);
    EXPECT_TRUE(items[A]->isSelected());
    // The point lies inside B's box (234 to 334), so B would fire at once if the panel took a
    // second finger while it tracks the first.
    host.down(1, {284.5f, 512});
    host.step(1);
    host.up(1, {284.5f, 512});
    host.step(1);
    EXPECT_EQ(activations[B], 0);
    EXPECT_FALSE(items[B]->isSelected());
    // The first finger's tracking has to survive the second one's down and up. Released at the
    // same x, it fires A again: once at the down, once here.
    host.up(0, {184.5f, 512});
    host.step(1);
    EXPECT_EQ(activations[A], 2);
    EXPECT_FALSE(items[A]->isSelected());
}

}  // namespace
