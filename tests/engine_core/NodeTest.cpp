/*
 * Checks node geometry, draw order, opacity and colour cascade, and what removal does to running
 * work. The geometry tests compare boxes and converted points with numbers worked out by hand,
 * while the draw-order test builds a tree of recording nodes and visits it directly, without the
 * scene. The removal tests let frames pass with step(), detach the node, and then look at its
 * timers, actions and references. They hold the node in a RefPtr first, because the parent's
 * reference goes away with the removal.
 */
#include <vector>

#include "EngineFixture.h"

namespace eng::testing {
namespace {

using NodeTest = EngineTest;

// One row of the table. expectedBox is in the parent's coordinates, and expectedParentPoint is
// where localPoint lands there. The test compares it with a world-space result, so the node's
// ancestors must add no transform of their own.
struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect expectedBox;
    Vec2 localPoint, expectedParentPoint;
};

TEST_F(NodeTest, TransformAndBoundingBox) {
    // A 100 × 50 node under every combination the game relies on.
    const TransformCase cases[] = {
        {"plain", {10, 20}, {0, 0}, 1, 1, 0, false, {10, 20, 100, 50}, {0, 0}, {10, 20}},
        {"anchor middle", {200, 100}, {0.5f, 0.5f}, 1, 1, 0, false, {150, 75, 100, 50}, {50, 25}, {200, 100}},
        {"scaled about the anchor",
         {200, 100},
         {0.5f, 0.5f},
         2,
         3,
         0,
         false,
         {100, 25, 200, 150},
         {0, 0},
         {100, 25}},
        {"negative scale mirrors", {0, 0}, {0, 0}, -1, 1, 0, false, {-100, 0, 100, 50}, {100, 0}, {-100, 0}},
        // Clockwise on screen: the node's +x axis turns towards −y.
        {"rotated 90 clockwise", {0, 0}, {0, 0}, 1, 1, 90, false, {0, -100, 50, 100}, {100, 0}, {0, -100}},
        {"rotated about the anchor",
         {50, 25},
         {0.5f, 0.5f},
         1,
         1,
         180,
         false,
         {0, 0, 100, 50},
         {0, 0},
         {100, 50}},
        {"ignore anchor places the corner",
         {10, 20},
         {0.5f, 0.5f},
         1,
         1,
         0,
         true,
         {10, 20, 100, 50},
         {0, 0},
         {10, 20}},
        {"ignore anchor still pivots there",
         {0, 0},
         {0.5f, 0.5f},
         1,
         1,
         180,
         true,
         {0, 0, 100, 50},
         {0, 0},
         {100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode(100, 50);
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        // With the flag on, the position places the bottom-left corner, yet rotation still pivots
        // on the anchor: 180 degrees about (50, 25) takes the corner (0, 0) to (100, 50).
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        // The box is axis-aligned around the transformed node. For the scaled case the anchor lies
        // 50 · 2 = 100 and 25 · 3 = 75 from the corner, so the origin is (200 − 100, 100 − 75) =
        // (100, 25).
        const Rect box = n->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.expectedBox.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, c.expectedBox.origin.y, 1e-3);
        EXPECT_NEAR(box.size.width, c.expectedBox.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expectedBox.size.height, 1e-3);
        const Vec2 p = n->convertToWorldSpace(c.localPoint);
        EXPECT_NEAR(p.x, c.expectedParentPoint.x, 1e-3);
        EXPECT_NEAR(p.y, c.expectedParentPoint.y, 1e-3);
        // Going back through the inverse must return the starting point, which also covers
        // mirrored and rotated nodes.
        const Vec2 back = n->convertToNodeSpace(p);
        EXPECT_NEAR(back.x, c.localPoint.x, 1e-3);
        EXPECT_NEAR(back.y, c.localPoint.y, 1e-3);
    }
}

TEST_F(NodeTest, WorldSpaceGoesThroughEveryParent) {
    Node* parent = addNode(100, 100);
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = addNode(10, 10, parent);
    child->setPosition(5, 5);
    // The child's position applies first, then the parent's scale and position: (1 + 5) · 2 + 100
    // = 112.
    const Vec2 w = child->convertToWorldSpace(Vec2(1, 1));
    EXPECT_NEAR(w.x, 112, 1e-4);
    EXPECT_NEAR(w.y, 112, 1e-4);
    EXPECT_NEAR(child->convertToNodeSpaceAR(Vec2(110, 110)).x, 0, 1e-4);  // anchor (0, 0)
}

// Records the order in which nodes draw.
class Recorder : public Node {
public:
    // The log is borrowed, so the vector must outlive every visit. The autorelease pool owns the
    // new node until a parent retains it.
    static Recorder* create(std::vector<int>* log, int id) {
        auto* r = new Recorder();
        r->_log = log;
        r->_id = id;
        r->autorelease();
        return r;
    }
    void draw(Renderer&, const AffineTransform&) override { _log->push_back(_id); }

private:
    std::vector<int>* _log = nullptr;
    int _id = 0;
};

TEST_F(NodeTest, ZOrderTiesKeepArrivalOrderAndNegativesDrawFirst) {
    std::vector<int> drawn;
    Node* root = Recorder::create(&drawn, 0);
    const std::pair<int, int> children[] = {{1, 0}, {2, -1}, {3, 0}, {4, -1}, {5, 2}, {6, 0}};  // id, z
    for (auto [id, z] : children) root->addChild(Recorder::create(&drawn, id), z);
    Renderer renderer;
    // Children below zero draw before their parent, the others after it, and ties keep the order
    // of adding. The visit also leaves getChildren() in sorted order (2, 4, 1, 3, 6, 5), so index
    // 2 below is child 1 and not child 3.
    root->visit(renderer, AffineTransform::IDENTITY, true);
    EXPECT_EQ(drawn, (std::vector<int>{2, 4, 0, 1, 3, 6, 5}));

    // A reorder counts as a new arrival among equals.
    root->getChildren()[2]->setLocalZOrder(0);  // child 1 moves behind 3 and 6
    drawn.clear();
    root->visit(renderer, AffineTransform::IDENTITY, true);
    EXPECT_EQ(drawn, (std::vector<int>{2, 4, 0, 3, 6, 1, 5}));

    // Invisible nodes draw nothing, children included.
    root->getChildren()[0]->setVisible(false);
    drawn.clear();
    root->visit(renderer, AffineTransform::IDENTITY, true);
    EXPECT_EQ(drawn, (std::vector<int>{4, 0, 3, 6, 1, 5}));
}

TEST_F(NodeTest, OpacityWrapsToEightBitsAndCascades) {
    Node* parent = addNode();
    Node* child = addNode(10, 10, parent);
    int level = 255;
    // Only the low eight bits stay: 256 becomes 0, and 255 − 260 = −5 becomes 251. Clamping would
    // give 255 and 0 instead.
    parent->setOpacity(level + 1);  // game code counts past the top
    EXPECT_EQ(parent->getOpacity(), 0);
    parent->setOpacity(level - 260);
    EXPECT_EQ(parent->getOpacity(), 251);

    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade by default
    // Switching the cascade on must reach children already attached, with no further setOpacity:
    // 128 · 128 / 255 is about 64.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor(Color3B{255, 0, 128});
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    // Each channel is multiplied by the displayed opacity 64 out of 255, so 255 gives 64 and 128
    // gives 32.
    EXPECT_EQ(child->getPremultipliedDisplayedColor(), (Color4B{64, 0, 32, 64}));
}

TEST_F(NodeTest, RemoveWithCleanupStopsActionsTimersAndListeners) {
    Node* n = addNode();
    RefPtr<Node> keep(n);
    int ticks = 0;
    n->runAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 0))));
    n->schedule([&](float) { ++ticks; }, 0, "tick");
    RefPtr<EventListenerTouchOneByOne> l(EventListenerTouchOneByOne::create());
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l.get(), n);
    step();
    EXPECT_EQ(ticks, 1);
    n->removeFromParent();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_FALSE(l->isRegistered());
    EXPECT_EQ(n->getParent(), nullptr);
    // Only keep is left, so the parent, the action and the timer have all dropped their hold on
    // the node.
    EXPECT_EQ(n->getReferenceCount(), 1u);
}

TEST_F(NodeTest, RemoveWithoutCleanupPausesAndAddingResumes) {
    Node* n = addNode();
    RefPtr<Node> keep(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0, "tick");
    // 60 units in one second is one unit per frame of 1/60 s, so the positions below count the
    // frames in which the action ran.
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    step();
    n->removeFromParentAndCleanup(false);
    step(10);
    EXPECT_EQ(ticks, 1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 1);
    // Entering the scene again resumes the kept timer and action where they stopped; the ten
    // detached frames are not caught up.
    _scene->addChild(n);
    step();
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 2);
}

}  // namespace
}  // namespace eng::testing
