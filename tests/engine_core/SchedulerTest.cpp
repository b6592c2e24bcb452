/*
 * Drives timers frame by frame and checks in which frames they run, through pauses, key reuse and
 * changes made inside a callback. Each test schedules on a node, advances with step() and compares
 * counters that the callbacks capture by reference. Those counters are locals, so a timer must not
 * run after they go out of scope.
 */
#include <string>

#include "EngineFixture.h"

namespace eng::testing {
namespace {

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, OneShotRepeatAndEveryFrame) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        // When set, the case goes through scheduleOnce, and interval and repeat are not used.
        bool once;
        // Its length also sets how many frames the case is stepped.
        std::string expected;  // '1' in the frames the timer ran
    };
    // Without a delay the first run comes after one full interval, and repeat counts the runs
    // after it: 3 frames with 2 extra runs fire in frames 3, 6 and 9. With a delay of 4 frames the
    // first run is in frame 4, then every second frame.
    const Case cases[] = {
        {"one-shot after half a second", 0, 0, 0.5f, true, std::string(29, '0') + "1" + std::string(10, '0')},
        {"one-shot without delay runs next frame", 0, 0, 0, true, "1000"},
        {"every frame", 0, Node::REPEAT_FOREVER, 0, false, "11111"},
        {"every 3 frames, 2 extra runs", 3 * kFrame, 2, 0, false, "001001001000000"},
        {"delay then interval", 2 * kFrame, Node::REPEAT_FOREVER, 4 * kFrame, false, "0001010101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        bool ran = false;
        auto callback = [&](float) { ran = true; };
        if (c.once)
            n->scheduleOnce(callback, c.delay, "t");
        else
            n->schedule(callback, c.interval, c.repeat, c.delay, "t");
        std::string got;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            ran = false;
            step();
            got += ran ? '1' : '0';
        }
        EXPECT_EQ(got, c.expected);
        // Stops the endless timers before ran, which they capture by reference, goes out of scope.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, PausedWhileNotRunningAndOnDirectorPause) {
    Node* n = Node::create();
    RefPtr<Node> keep(n);
    int runs = 0;
    n->schedule([&](float) { ++runs; }, 0, "count");
    step(3);
    EXPECT_EQ(runs, 0);  // not in the scene yet
    _scene->addChild(n);
    step(3);
    EXPECT_EQ(runs, 3);
    n->pause();
    n->scheduleOnce([&](float) { runs += 100; }, 0, "later");  // joins the paused timers
    step(2);
    EXPECT_EQ(runs, 3);
    n->resume();
    Director::getInstance()->pause();
    step(2);
    EXPECT_EQ(runs, 3);
    Director::getInstance()->resume();
    step();
    // Both timers run in this one frame: 3 + 1 + 100 = 104.
    EXPECT_EQ(runs, 104);
}

TEST_F(SchedulerTest, UnscheduleAndRescheduleFromInsideTheCallback) {
    Node* n = addNode();
    int runs = 0;
    n->schedule(
        [&](float) {
            ++runs;
            // The lambda goes on using its captures after this call, so the scheduler has to keep
            // a running callback alive even when its key is removed.
            n->unschedule("self");
            if (runs == 1) n->scheduleOnce([&](float) { runs += 10; }, 0, "self");  // same key, next frame
        },
        0, "self");
    step(4);
    EXPECT_EQ(runs, 11);
    EXPECT_FALSE(n->isScheduled("self"));

    // Scheduling a key again changes its interval instead of adding a second timer.
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0, "tick");
    n->schedule([&](float) { ++ticks; }, 2 * kFrame, "tick");
    step(4);
    // Two runs in four frames at the new interval; a separate second timer would have brought the
    // count to 6.
    EXPECT_EQ(ticks, 2);
}

class Ticker : public Node {
public:
    static Ticker* create() {
        auto* t = new Ticker();
        t->autorelease();
        return t;
    }
    void onTick(float) { ++ticks; }
    void update(float dt) override { updated += dt; }
    int ticks = 0;
    float updated = 0;
};

TEST_F(SchedulerTest, MemberFunctionTimersAndUpdate) {
    Ticker* t = Ticker::create();
    _scene->addChild(t);
    t->schedule(&Ticker::onTick, 0.f);
    t->scheduleUpdate();
    EXPECT_TRUE(t->isScheduled(&Ticker::onTick));
    step(2);
    // Stops only the member-function timer. The update callback goes on, which is why updated
    // covers all four frames and ticks just two.
    t->unschedule(&Ticker::onTick);
    step(2);
    EXPECT_EQ(t->ticks, 2);
    EXPECT_NEAR(t->updated, 4 * kFrame, 1e-6);
    // A node that removes itself from its own timer lives until the call returns.
    t->scheduleOnce([t](float) { t->removeFromParent(); }, 0, "leave");
    step(2);
}

}  // namespace
}  // namespace eng::testing
