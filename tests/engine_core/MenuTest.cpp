/*
 * Drives menus with synthetic touches and checks which item fires, what the items look like and
 * which touches get past the menu. Items are built from plain nodes, and their call-backs append a
 * name to the string fired, so an empty string means that nothing was hit. A tap runs through
 * begin, move and end in the dispatcher, the same path other listeners share. Items are placed by
 * their centres: one of 20 × 20 at (50, 50) covers 40 to 60 on both axes.
 */
#include <string>

#include "EngineFixture.h"

namespace eng::testing {
namespace {

class MenuTest : public EngineTest {
protected:
    EventDispatcher* input() { return Director::getInstance()->getEventDispatcher(); }
    void tap(float x, float y, float releaseX, float releaseY) {
        input()->handleTouchesBegin({{1, Vec2(x, y)}});
        // The move goes straight to the release point, so the menu can change its selected item
        // before the touch ends.
        input()->handleTouchesMove({{1, Vec2(releaseX, releaseY)}});
        input()->handleTouchesEnd({{1, Vec2(releaseX, releaseY)}});
    }
    /// A 20 × 20 item made of plain nodes (no pictures needed), at `position` in menu space.
    MenuItemSprite* item(const char* name, Vec2 position) {
        // Each call makes a new node, because the normal, selected and disabled pictures are shown
        // and hidden separately.
        auto box = [] {
            Node* n = Node::create();
            n->setContentSize(Size(20, 20));
            return n;
        };
        auto* it = MenuItemSprite::create(box(), box(), box(), [this, name](Ref*) { fired += name; });
        it->setPosition(position);
        return it;
    }
    std::string fired;
};

TEST_F(MenuTest, FiresTheItemUnderTheFingerAtRelease) {
    // Without a view the window is 0 × 0, so the menu sits at the origin and item space is world space.
    MenuItemSprite* a = item("a", Vec2(50, 50));
    MenuItemSprite* b = item("b", Vec2(100, 50));
    Menu* menu = Menu::create(a, b, nullptr);
    _scene->addChild(menu);
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(a->getContentSize(), Size(20, 20));

    struct Case {
        const char* name;
        Vec2 down, release;
        std::string expected;
    };
    // Where the finger is lifted decides, not where it went down. Item b covers x from 90 to 110,
    // so a slide to (100, 55) fires b, and x = 75 lies in the gap between the two. The corners
    // (40, 40) and (60, 60) still belong to a.
    const Case cases[] = {
        {"tap on a", {50, 50}, {52, 48}, "a"},
        {"slide from a onto b", {50, 50}, {100, 55}, "b"},
        {"slide off every item", {50, 50}, {300, 300}, ""},
        {"edges count", {40, 40}, {60, 60}, "a"},
        {"between items", {75, 50}, {75, 50}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        tap(c.down.x, c.down.y, c.release.x, c.release.y);
        EXPECT_EQ(fired, c.expected);
        // The menu must be waiting again even when nothing fired, or it would turn down the next
        // case's touch.
        EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    }

    // Selected look while held, normal again after.
    input()->handleTouchesBegin({{2, Vec2(50, 50)}});
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    // The menu swallows its touch and tracks one at a time.
    EXPECT_FALSE(menu->onTouchBegan(nullptr, nullptr));
    input()->handleTouchesEnd({{2, Vec2(50, 50)}});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
}

TEST_F(MenuTest, HitTestTakesTheFirstVisibleEnabledItemInChildOrder) {
    MenuItemSprite* under = item("u", Vec2(50, 50));
    MenuItemSprite* over = item("o", Vec2(55, 50));
    Menu* menu = Menu::create(under, over);
    _scene->addChild(menu);

    struct Case {
        const char* name;
        bool overVisible, overEnabled, underEnabled;
        int overZ;
        std::string expected;
    };
    // The items cover x from 40 to 60 and from 45 to 65, so the tap at 52 lies in both. The first
    // child wins, which is the lower one when drawn; z = −1 sorts o ahead of u. An item that is
    // disabled or invisible leaves the touch to the next one.
    const Case cases[] = {
        {"first in child order", true, true, true, 1, "u"},
        {"z-order decides the child order", true, true, true, -1, "o"},
        {"a disabled item is skipped", true, true, false, 1, "o"},
        {"an invisible item is skipped", false, true, false, 1, ""},
        {"nothing enabled", true, false, false, 1, ""},
    };
    // An item scaled to nothing is never hit, not even at the origin of its space.
    MenuItemSprite* collapsed = item("c", Vec2(0, 0));
    collapsed->setScale(0);
    // With z = −5 it comes first in child order, so a false hit on it would beat both other items.
    // Unscaled, it would cover the tap at (5, 5), which lies outside those two.
    menu->addChild(collapsed, -5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the items, so each one sets all four properties and inherits nothing
        // from the case before.
        over->setVisible(c.overVisible);
        over->setEnabled(c.overEnabled);
        under->setEnabled(c.underEnabled);
        over->setLocalZOrder(c.overZ);
        fired.clear();
        tap(52, 50, 52, 50);
        EXPECT_EQ(fired, c.expected);
        fired.clear();
        tap(5, 5, 5, 5);
        EXPECT_EQ(fired, "");
    }
    // A disabled item shows its disabled picture.
    EXPECT_TRUE(under->getDisabledImage()->isVisible());
    EXPECT_FALSE(under->getNormalImage()->isVisible());
}

TEST_F(MenuTest, SwallowedTouchesMissLaterListenersAndHiddenMenusIgnoreTouches) {
    Menu* menu = Menu::create(item("a", Vec2(50, 50)));
    _scene->addChild(menu, 1);
    int sceneTouches = 0;
    auto* l = EventListenerTouchOneByOne::create();
    // Counts the touch and then claims it, so the count shows whether the menu let it through.
    l->onTouchBegan = [&](Touch*, Event*) { return ++sceneTouches, true; };
    input()->addEventListenerWithSceneGraphPriority(l, _scene);

    struct Case {
        const char* name;
        bool menuVisible, menuEnabled, parentVisible;
        std::string expected;
        int sceneTouches;
    };
    // A menu that does not claim the touch leaves it to the scene. With the parent hidden, the
    // scene's own listener still counts 1: visibility does not silence a listener, so the menu
    // itself has to look at its ancestors.
    const Case cases[] = {
        {"on an item: swallowed", true, true, true, "a", 0},
        {"hidden menu", false, true, true, "", 1},
        {"disabled menu", true, false, true, "", 1},
        {"hidden parent", true, true, false, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu->setVisible(c.menuVisible);
        menu->setEnabled(c.menuEnabled);
        _scene->setVisible(c.parentVisible);
        fired.clear();
        sceneTouches = 0;
        tap(50, 50, 50, 50);
        EXPECT_EQ(fired, c.expected);
        EXPECT_EQ(sceneTouches, c.sceneTouches);
    }
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuFromItsCallback) {
    // Declared before the item because the call-back captures the variable by reference and reads
    // it only when it fires, after it has been set.
    Menu* menu = nullptr;
    // There is no selected picture, so pressing the item has to work with the normal one alone.
    auto* it = MenuItemSprite::create(Node::create(), nullptr, [&](Ref*) { menu->removeFromParent(); });
    it->getNormalImage()->setContentSize(Size(20, 20));
    it->setContentSize(Size(20, 20));
    menu = Menu::create(it);
    _scene->addChild(menu);
    step();  // the pool lets go: the scene alone holds the menu
    // The menu loses its only owner while it is still handling this touch, so it must stay valid
    // until the handler has returned.
    tap(5, 5, 5, 5);
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
    step();
}

TEST_F(MenuTest, AlignmentCentresItemsWithPadding) {
    Menu* menu = Menu::create(item("a", {}), item("b", {}), item("c", {}));
    menu->alignItemsHorizontallyWithPadding(10);
    // Three widths of 20 and two gaps of 10 make 80. Centred on 0, the row starts at −40, which
    // puts the first centre at −30 and the next ones 30 apart.
    const float xs[] = {-30, 0, 30};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(menu->getChildren()[i]->getPosition(), Vec2(xs[i], 0));
    menu->alignItemsVerticallyWithPadding(5);
    // Here the column is 3 · 20 + 2 · 5 = 70 high. It starts at the top, so the first item sits at
    // 35 − 10 = 25, and x returns to 0 from the row laid out before.
    const float ys[] = {25, 0, -25};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(menu->getChildren()[i]->getPosition(), Vec2(0, ys[i]));
}

}  // namespace
}  // namespace eng::testing
