/*
 * Feeds touches and keys straight into the event dispatcher and checks which listeners hear them,
 * in what order and for how long. Listeners append a letter for themselves, and mostly one for the
 * phase, to the fixture's string, so a single comparison covers delivery and order. The touch id
 * ties the begin, move and end of one touch together. No frames are stepped, so adding, removing
 * and switching listeners must take effect at once.
 */
#include <string>

#include "EngineFixture.h"

namespace eng::testing {
namespace {

class EventsTest : public EngineTest {
protected:
    EventDispatcher* input() { return Director::getInstance()->getEventDispatcher(); }
    // Without a view the host's points are world points.
    void down(int id, float x, float y) { input()->handleTouchesBegin({{id, Vec2(x, y)}}); }
    void move(int id, float x, float y) { input()->handleTouchesMove({{id, Vec2(x, y)}}); }
    void up(int id, float x, float y) { input()->handleTouchesEnd({{id, Vec2(x, y)}}); }

    /// A one-touch listener on `node` that logs "<name><phase>" and claims when `claims` says so.
    EventListenerTouchOneByOne* listen(Node* node, char name, bool claims, bool swallows) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log += name;
            log += 'b';
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { (log += name) += 'm'; };
        l->onTouchEnded = [this, name](Touch*, Event*) { (log += name) += 'e'; };
        // The listener depends on its node: the node's place in the drawing order decides its
        // turn, and it hears nothing while the node is not running.
        input()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    std::string log;
};

TEST_F(EventsTest, SceneGraphOrderIsTheReverseOfDrawing) {
    Node* back = addNode();
    Node* front = addNode();
    Node* behind = addNode();
    behind->setLocalZOrder(-1);
    Node* frontChild = addNode(10, 10, front);
    listen(back, 'B', false, false);
    listen(front, 'F', false, false);
    listen(behind, 'N', false, false);
    listen(frontChild, 'C', false, false);
    listen(_scene, 'S', false, false);
    // Drawing goes N, S, B, F, C: a child with negative z comes before its own parent, and equal z
    // keeps the order of adding. Touches run backwards through that list. Nobody claims, so the
    // touch passes through all five.
    down(1, 5, 5);
    EXPECT_EQ(log, "CbFbBbSbNb");
}

TEST_F(EventsTest, FixedPrioritiesAroundTheSceneGraph) {
    auto fixed = [&](char name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) { return (log += name), false; };
        input()->addEventListenerWithFixedPriority(l, priority);
    };
    // Negative priorities come before the scene graph and positive ones after it, both in
    // ascending order: −5, −1, G, 5. The order of adding differs on purpose, so it cannot produce
    // the result.
    fixed('h', 5);
    fixed('l', -5);
    fixed('m', -1);
    listen(addNode(), 'G', false, false);
    down(1, 0, 0);
    EXPECT_EQ(log, "lmGbh");
}

TEST_F(EventsTest, ClaimingSwallowingAndOneTouchAtATime) {
    Node* top = addNode();
    Node* below = addNode();
    // Puts top above below, so that it is asked first and can keep the touch from it.
    top->setLocalZOrder(1);
    struct Case {
        const char* name;
        bool topClaims, topSwallows;
        std::string expected;
    };
    // Swallowing counts only together with a claim. In the refused case T has swallowing switched
    // on but returns false, so B still gets the whole touch.
    const Case cases[] = {
        // Only claimers hear the rest of the touch; a swallowed touch goes no further.
        {"claimed, not swallowed", true, false, "TbBb|TmBm|TeBe"},
        {"claimed and swallowed", true, true, "Tb|Tm|Te"},
        {"refused", false, true, "TbBb|Bm|Be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = listen(top, 'T', c.topClaims, c.topSwallows);
        auto* b = listen(below, 'B', true, false);
        log.clear();
        down(1, 0, 0);
        log += '|';
        move(1, 1, 1);
        log += '|';
        up(1, 1, 1);
        EXPECT_EQ(log, c.expected);
        // Both nodes are shared by the cases, so listeners left behind would add their letters to
        // the next one.
        input()->removeEventListener(t);
        input()->removeEventListener(b);
    }

    // While a listener holds a touch it is offered no other one.
    listen(top, 'T', true, false);
    log.clear();
    down(1, 0, 0);
    down(2, 0, 0);
    up(2, 0, 0);
    up(1, 0, 0);
    down(3, 0, 0);
    // Touch 2 begins and ends unheard because T still holds touch 1. Once touch 1 ends, T is free
    // and takes touch 3, which stays down and makes the active count 1.
    EXPECT_EQ(log, "TbTeTb");
    EXPECT_EQ(input()->activeTouchCount(), 1u);
}

TEST_F(EventsTest, DispatcherOffDeliversNothingAndOnAgainDelivers) {
    listen(addNode(), 'A', true, false);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event*) { log += code == KeyCode::KEY_BACK ? "back" : "?"; };
    input()->addEventListenerWithFixedPriority(keys, 1);

    input()->setEnabled(false);
    down(1, 0, 0);
    up(1, 0, 0);
    input()->handleKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(log, "");
    // Touches arriving while the dispatcher is off are not even recorded, so none is left over
    // when it is switched on again.
    EXPECT_EQ(input()->activeTouchCount(), 0u);

    input()->setEnabled(true);
    down(2, 0, 0);
    up(2, 0, 0);
    input()->handleKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(log, "AbAeback");

    // Switched off by a handler, the rest of the event goes nowhere either.
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [this](Touch*, Event*) {
        log += "off";
        input()->setEnabled(false);
        return false;
    };
    // Priority −1 puts this listener ahead of A, which would otherwise have logged before the
    // switch was thrown.
    input()->addEventListenerWithFixedPriority(first, -1);
    log.clear();
    down(3, 0, 0);
    EXPECT_EQ(log, "off");
}

TEST_F(EventsTest, ListenersFollowTheirNodesLifeAndTheirOwnSwitch) {
    Node* n = Node::create();
    // The node has no parent at first and loses it again later, so the test keeps it alive itself.
    RefPtr<Node> keep(n);
    auto* l = listen(n, 'N', true, false);
    down(1, 0, 0);  // not running yet: paused
    up(1, 0, 0);
    _scene->addChild(n);
    l->setEnabled(false);
    down(2, 0, 0);
    up(2, 0, 0);
    l->setEnabled(true);
    down(3, 0, 0);
    up(3, 0, 0);
    // Of three touches only the last is heard: the first came before the node was running, the
    // second while the listener was switched off.
    EXPECT_EQ(log, "NbNe");

    // A handler may remove its own node and listener mid-touch; later phases go nowhere.
    l->onTouchMoved = [&](Touch*, Event*) { n->removeFromParent(); };
    down(4, 0, 0);
    move(4, 1, 0);
    up(4, 1, 0);
    EXPECT_FALSE(l->isRegistered());
    // The end of the touch must clear its record even though the listener that claimed it is gone.
    EXPECT_EQ(input()->activeTouchCount(), 0u);
}

TEST_F(EventsTest, TouchCarriesStartPreviousAndCurrentLocations) {
    auto* all = EventListenerTouchAllAtOnce::create();
    Vec2 start, previous, current;
    size_t seen = 0;
    all->onTouchesMoved = [&](const std::vector<Touch*>& touches, Event*) {
        seen = touches.size();
        start = touches[0]->getStartLocation();
        previous = touches[0]->getPreviousLocation();
        current = touches[0]->getLocation();
    };
    input()->addEventListenerWithFixedPriority(all, 1);
    down(1, 1, 2);
    move(1, 3, 4);
    move(1, 5, 6);
    // After two moves the start is still where the finger went down, while the previous location
    // is the end of the first move.
    EXPECT_EQ(seen, 1u);
    EXPECT_EQ(start, Vec2(1, 2));
    EXPECT_EQ(previous, Vec2(3, 4));
    EXPECT_EQ(current, Vec2(5, 6));
    up(1, 5, 6);
}

}  // namespace
}  // namespace eng::testing
