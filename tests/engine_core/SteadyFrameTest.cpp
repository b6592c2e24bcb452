// A frame where nothing new happens allocates nothing: timers, actions, the scene walk and the pool.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/Engine.h"

// tests/render/CountingAllocator.cpp: global operator new counts while counting is on.
extern std::atomic<bool> g_countAllocations;
extern std::atomic<size_t> g_allocations;
// False when the counting operator new is not in place; a count of zero would then prove nothing,
// so the test is skipped.
extern const bool g_allocationsCounted;

namespace eng {
namespace {

class Spinner : public Node {
public:
    static Spinner* create() {
        auto* s = new Spinner();
        return autoreleasedIfInitialized(s, s->init());
    }
    void update(float dt) override { setRotation(getRotation() + dt); }
};

TEST(SteadyFrameTest, RunningTimersAndActionsAllocateNothing) {
    if (!g_allocationsCounted) GTEST_SKIP() << "the sanitizer owns operator new";
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    int ticks = 0;
    for (int i = 0; i < 200; ++i) {
        Spinner* n = Spinner::create();
        n->setContentSize(Size(10, 10));
        n->setPosition(float(i), i % 2 ? 20000.f : 100.f);  // half of them parked
        scene->addChild(n, i % 5 - 2);
        // A mixed load: looping actions on every fourth node, interval timers on every tenth and
        // per-frame updates on every seventh.
        if (i % 4 == 0)
            n->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.1f, Vec2(1, 0)), EaseBackOut::create(RotateBy::create(0.2f, 5)),
                CallFunc::create([&ticks] { ++ticks; }), nullptr)));
        if (i % 10 == 0) n->schedule([&ticks](float) { ++ticks; }, 0.05f, "tick");
        if (i % 7 == 0) n->scheduleUpdate();
    }
    // Lets one-time work such as the first sort and container growth happen before counting
    // starts.
    for (int i = 0; i < 10; ++i) director->mainLoop(1.f / 60);  // warm up

    g_allocations = 0;
    g_countAllocations = true;
    // Two seconds of frames, enough for the 0.3 s sequences to finish and restart several times,
    // so restarting is measured too.
    for (int i = 0; i < 120; ++i) director->mainLoop(1.f / 60);
    // Counting stops before the checks, so allocations made by the test framework are not
    // included.
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    // Shows that callbacks really ran, so the zero above is not that of an idle scene.
    EXPECT_GT(ticks, 0);
    Director::destroyInstance();
}

}  // namespace
}  // namespace eng
