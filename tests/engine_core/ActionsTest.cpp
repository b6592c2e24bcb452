/*
 * Runs actions on nodes frame by frame and checks where the nodes end up, in which frame
 * call-backs fire and how many actions stay registered. A test hands an action to a node with
 * runAction, advances the director in steps of 1/60 s, then reads the node or a string that
 * CallFunc call-backs append to. Time moves only through those steps, so the expected frame
 * numbers can be counted by hand. The easing formulas are called directly, with no node or
 * director.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace eng::testing {
namespace {

using ActionsTest = EngineTest;

TEST(Easing, PublicFormulasWithExactEnds) {
    struct Case {
        float (*ease)(float);
        float t, expected;
    };
    // The middle values follow from the formulas: backIn(0.5) = 0.25 · (2.70158 · 0.5 − 1.70158) =
    // −0.0876975, and backOut mirrors it to 1 + 0.0876975. For bounceOut, 0.2 lies on the first
    // parabola, 7.5625 · 0.04 = 0.3025, while 0.5 and 0.9 lie on later bounces.
    const Case cases[] = {
        {easing::backIn, 0, 0},
        {easing::backIn, 1, 1},
        {easing::backIn, 0.5f, -0.0876975f},  // dips below the start first
        {easing::backOut, 0, 0},
        {easing::backOut, 1, 1},
        {easing::backOut, 0.5f, 1.0876975f},  // overshoots the end
        {easing::bounceOut, 0, 0},
        {easing::bounceOut, 1, 1},
        {easing::bounceOut, 0.2f, 0.3025f},
        {easing::bounceOut, 0.5f, 0.765625f},
        {easing::bounceOut, 0.9f, 0.988125f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.ease(c.t), c.expected, 1e-5) << "t = " << c.t;

    // The back-out overshoot peaks about 10 % past the end (s = 1.70158).
    float peak = 0;
    // The top lies near t = 0.58 and is flat there, so a grid of 1/1000 misses the true maximum by
    // far less than the tolerance.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, easing::backOut(float(i) / 1000));
    EXPECT_NEAR(peak, 1.1, 1e-3);
}

TEST_F(ActionsTest, EveryActionReachesItsExactEndOnItsLastStep) {
    // 0.3 s at 1/60 s: the end falls on frame 18, where float sums of 1/60 are not exact.
    struct Case {
        const char* name;
        RefPtr<FiniteTimeAction> action;  // the pool drains at every step
        bool (*atEnd)(Node*);
    };
    // The predicates compare with ==, so a value that is merely close fails. RotateTo 350 from 0
    // turns by −10, the shorter way, and the node stays at −10. The eased cases show that a curve
    // which leaves the range or bounces still lands on the target itself.
    const Case cases[] = {
        {"MoveTo", MoveTo::create(0.3f, Vec2(0.3f, 123.7f)),
         [](Node* n) { return n->getPosition() == Vec2(0.3f, 123.7f); }},
        {"MoveBy", MoveBy::create(0.3f, Vec2(0.1f, 0.2f)),
         [](Node* n) { return n->getPosition() == Vec2(10, 20) + Vec2(0.1f, 0.2f); }},
        {"ScaleTo", ScaleTo::create(0.3f, 0.7f, 1.3f),
         [](Node* n) { return n->getScaleX() == 0.7f && n->getScaleY() == 1.3f; }},
        {"ScaleBy", ScaleBy::create(0.3f, 3),
         [](Node* n) { return n->getScaleX() == 3 && n->getScaleY() == 3; }},
        {"RotateTo the short way", RotateTo::create(0.3f, 350),
         [](Node* n) { return n->getRotation() == -10; }},
        {"RotateBy", RotateBy::create(0.3f, 33.3f), [](Node* n) { return n->getRotation() == 33.3f; }},
        {"JumpTo", JumpTo::create(0.3f, Vec2(50, 60), 40, 3),
         [](Node* n) { return n->getPosition() == Vec2(50, 60); }},
        {"FadeTo", FadeTo::create(0.3f, 77), [](Node* n) { return n->getOpacity() == 77; }},
        {"FadeOut", FadeOut::create(0.3f), [](Node* n) { return n->getOpacity() == 0; }},
        {"EaseBackOut", EaseBackOut::create(MoveTo::create(0.3f, Vec2(0.7f, 0.9f))),
         [](Node* n) { return n->getPosition() == Vec2(0.7f, 0.9f); }},
        {"EaseBackIn", EaseBackIn::create(MoveTo::create(0.3f, Vec2(0.7f, 0.9f))),
         [](Node* n) { return n->getPosition() == Vec2(0.7f, 0.9f); }},
        {"EaseBounceOut", EaseBounceOut::create(ScaleTo::create(0.3f, 0.1f)),
         [](Node* n) { return n->getScaleX() == 0.1f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        // MoveBy's expected end is built from this start, so the two must change together.
        n->setPosition(10, 20);
        n->runAction(c.action.get());
        // 17 frames are 0.283 s, short of 0.3 s, so the action must still be registered and off
        // its target. One more frame must both write the end value and drop the action.
        step(17);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        EXPECT_FALSE(c.atEnd(n));
        step();
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(c.atEnd(n));
    }
}

TEST_F(ActionsTest, BackOutOvershootsOnTheWay) {
    Node* n = addNode();
    n->runAction(EaseBackOut::create(MoveTo::create(1, Vec2(100, 0))));
    float furthest = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        furthest = std::max(furthest, n->getPositionX());
    }
    // The peak of about 110 falls near frame 35, between two samples, so the limit is a little
    // lower.
    EXPECT_GT(furthest, 109);
    EXPECT_EQ(n->getPositionX(), 100);
}

// Runs the action on a fresh node and records, frame by frame, the log its call-backs write.
std::vector<std::string> framesOf(Node* n, FiniteTimeAction* action, std::string& log, int frames) {
    std::vector<std::string> perFrame;
    // An action must not call back from inside runAction: the loop clears the log before the first
    // frame, so that output would be lost and the case would fail.
    n->runAction(action);
    for (int i = 0; i < frames; ++i) {
        log.clear();
        Director::getInstance()->mainLoop(kFrame);
        perFrame.push_back(log);
    }
    return perFrame;
}

TEST_F(ActionsTest, SequenceSpawnAndRepeatTimingAcrossFrames) {
    std::string log;
    auto mark = [&](const char* s) { return CallFunc::create([&log, s] { log += s; }); };
    auto frames = [](std::initializer_list<const char*> l) {
        return std::vector<std::string>(l.begin(), l.end());
    };

    struct Case {
        const char* name;
        RefPtr<FiniteTimeAction> action;    // the pool drains at every step
        std::vector<std::string> expected;  // what the call-backs wrote in each frame
    };
    // The first frame's time already counts: a delay of two frames is over in frame 2, so c lands
    // in the second entry. 0.05 s is three frames, giving a in frame 3 and b in frame 6. The
    // spawned branches last one and three frames, so z waits for y and shares its frame.
    // Sequence::create is called with and without a closing nullptr, and both forms have to work.
    const Case cases[] = {
        // Zero-length steps run on the first step, several in one frame when due together.
        {"leading instants",
         Sequence::create(mark("a"), mark("b"), DelayTime::create(2 * kFrame), mark("c"), nullptr),
         frames({"ab", "c", "", ""})},
        {"zero-length delay",
         Sequence::create(DelayTime::create(0), mark("a"), DelayTime::create(0), mark("b")),
         frames({"ab", "", ""})},
        {"delays add up",
         Sequence::create(DelayTime::create(0.05f), mark("a"), DelayTime::create(0.05f), mark("b")),
         frames({"", "", "a", "", "", "b"})},
        {"spawn ends with the longest",
         Sequence::create(Spawn::create(Sequence::create(DelayTime::create(kFrame), mark("x")),
                                        Sequence::create(DelayTime::create(3 * kFrame), mark("y"))),
                          mark("z")),
         frames({"x", "", "yz", ""})},
        {"repeat", Repeat::create(Sequence::create(DelayTime::create(2 * kFrame), mark("r")), 3),
         frames({"", "r", "", "r", "", "r", "", ""})},
        {"repeat of an instant", Repeat::create(mark("i"), 3), frames({"iii", ""})},
        {"sequence of repeats",
         Sequence::create(Repeat::create(Sequence::create(DelayTime::create(kFrame), mark("p")), 2),
                          mark("q")),
         frames({"p", "pq", ""})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        // The length of the expected list sets how many frames run; an empty entry after the last
        // letter proves that nothing fires again.
        EXPECT_EQ(framesOf(n, c.action.get(), log, int(c.expected.size())), c.expected);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, RepeatForeverCarriesOverAndNeverEnds) {
    std::string log;
    Node* n = addNode();
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(2 * kFrame), CallFunc::create([&] { log += "."; }))));
    // A round takes two frames, so 60 frames give 30 dots. If each round lost one frame before
    // restarting, only 20 would appear.
    step(60);
    EXPECT_EQ(log, std::string(30, '.'));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ActionManagerCountsAndStopsByTagOneOrAll) {
    Node* n = addNode();
    // Tags need not be unique: both actions get 7, the lookup finds the one added first, and
    // stopActionByTag removes just that one, so b is found next. The counts are read without
    // stepping a frame, because starting and stopping must show at once.
    Action* a = n->runAction(MoveBy::create(1, Vec2(1, 1)));
    a->setTag(7);
    Action* b = n->runAction(RotateBy::create(1, 90));
    b->setTag(7);
    n->runAction(FadeOut::create(1));
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(n->getActionByTag(7), a);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(n->getActionByTag(7), b);
    n->stopAction(b);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->runAction(ScaleTo::create(1, 2))->setTag(9);
    n->runAction(ScaleTo::create(1, 2))->setTag(9);
    n->stopAllActionsByTag(9);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // Every action of the node tagged alike: the last removal lets go of the node's entry.
    n->runAction(ScaleTo::create(1, 2))->setTag(3);
    n->runAction(ScaleTo::create(1, 2))->setTag(3);
    n->stopAllActionsByTag(3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    step();
}

// Call-backs that pull the rug: each must leave no dangling pointer (run under the asan preset).
TEST_F(ActionsTest, CallbacksMayStopActionsRemoveNodesAndReplaceTheScene) {
    struct Case {
        const char* name;
        std::function<void(Node* n, Node* sibling)> callback;
    };
    const Case cases[] = {
        {"stop all of its own node", [](Node* n, Node*) { n->stopAllActions(); }},
        {"remove its own node", [](Node* n, Node*) { n->removeFromParent(); }},
        {"remove the parent of its node", [](Node* n, Node*) { n->getParent()->removeFromParent(); }},
        {"remove a sibling mid-walk", [](Node*, Node* sibling) { sibling->removeFromParent(); }},
        {"stop the sibling's actions", [](Node*, Node* sibling) { sibling->stopAllActions(); }},
        {"replace the scene", [](Node*, Node*) { Director::getInstance()->replaceScene(Scene::create()); }},
        {"start a new action on its node",
         [](Node* n, Node*) { n->runAction(MoveBy::create(0, Vec2(5, 0))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder goes under the scene running now, not under _scene, because the case that
        // replaces the scene leaves the following case on another one.
        Node* holder = addNode(10, 10, Director::getInstance()->getRunningScene());
        // Some call-backs detach the holder, so this reference keeps it valid for the clean-up at
        // the end of the loop.
        RefPtr<Node> keepHolder(holder);
        Node* n = addNode(10, 10, holder);
        Node* sibling = addNode(10, 10, holder);
        int after = 0;
        sibling->runAction(RepeatForever::create(MoveBy::create(kFrame, Vec2(1, 0))));
        // The second call-back is due in the same frame as the first, so after tells whether the
        // sequence went on once c.callback returned. The one-second MoveBy keeps the sequence
        // unfinished meanwhile.
        n->runAction(Sequence::create(CallFunc::create([&, n, sibling] { c.callback(n, sibling); }),
                                      CallFunc::create([&] { ++after; }), MoveBy::create(1, Vec2(1, 0)),
                                      nullptr));
        n->runAction(RotateBy::create(1, 10));
        step(3);
        // The first three cases stop the running sequence, so after stays 0. In the other four it
        // reaches 1, even when the scene is replaced, because the swap waits for the next frame
        // and the second call-back has run by then.
        const bool stoppedOrGone = c.name != std::string("remove a sibling mid-walk") &&
                                   c.name != std::string("stop the sibling's actions") &&
                                   c.name != std::string("replace the scene") &&
                                   c.name != std::string("start a new action on its node");
        EXPECT_EQ(after, stoppedOrGone ? 0 : 1);
        holder->removeFromParent();
        step();
    }
}

TEST_F(ActionsTest, ShowHideAndRemoveSelf) {
    Node* n = addNode();
    RefPtr<Node> keep(n);
    n->runAction(Sequence::create(Hide::create(), DelayTime::create(2 * kFrame), Show::create(),
                                  RemoveSelf::create()));
    step();
    EXPECT_FALSE(n->isVisible());
    // The delay ends in frame 2, and Show and RemoveSelf, both instant, run in that same frame.
    // The node can still be read only because keep owns it.
    step();
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getParent(), nullptr);
}

TEST_F(ActionsTest, CloneRunsTheSameActionOnAnotherNode) {
    auto* move = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), FadeTo::create(0.1f, 100));
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(move);
    // The clone is taken after the original was handed to a, so it must carry over neither target
    // nor progress. Two parts of 0.1 s are 6 frames each, hence the 12 steps.
    b->runAction(move->clone());
    step(12);
    EXPECT_EQ(a->getPositionX(), 10);
    EXPECT_EQ(b->getPositionX(), 10);
    EXPECT_EQ(b->getOpacity(), 100);
}

}  // namespace
}  // namespace eng::testing
