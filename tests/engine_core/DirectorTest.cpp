/*
 * Checks in which frame the director swaps scenes, what a transition does to input and life-cycle
 * calls, what pausing holds back and how a view maps window pixels to world points. Scenes append
 * a sign and their letter to a shared string: + on entering, ! when the transition is over, − on
 * leaving. One string comparison thus proves both which calls came and in what order. A test
 * requests a change with replaceScene and then steps frames, since the request alone swaps
 * nothing.
 */
#include <string>

#include "EngineFixture.h"

namespace eng::testing {
namespace {

class DirectorTest : public EngineTest {
protected:
    std::string log;  // outlives the scenes, which still log while the director tears down
};

// A scene that writes its life cycle into a log.
class LoggingScene : public Scene {
public:
    static LoggingScene* create(std::string* log, char name) {
        auto* s = new LoggingScene();
        s->_log = log;
        s->_nameChar = name;
        s->init();
        s->autorelease();
        // The scene is returned autoreleased, so the caller must hand it to an owner before a
        // frame ends and the pool drains.
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        *_log += std::string("+") + _nameChar;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        *_log += std::string("!") + _nameChar;
    }
    void onExit() override {
        Scene::onExit();
        *_log += std::string("-") + _nameChar;
    }

private:
    std::string* _log = nullptr;
    char _nameChar = '?';
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame) {
    Director* director = Director::getInstance();
    auto* a = LoggingScene::create(&log, 'a');
    director->replaceScene(a);
    step();
    EXPECT_EQ(director->getRunningScene(), a);
    log.clear();

    // Only the pool owns b until the timer handler passes it to the director. That happens within
    // the next frame, before the pool drains, so b survives.
    auto* b = LoggingScene::create(&log, 'b');
    bool restRan = false;
    // The node belongs to scene a, and this reference lets it be queried after that scene has
    // gone.
    RefPtr<Node> n(addNode(10, 10, a));
    n->scheduleOnce(
        [&](float) {
            director->replaceScene(b);
            EXPECT_EQ(director->getRunningScene(), a);  // the rest of this handler still runs on a
            EXPECT_EQ(director->getNextScene(), b);
            restRan = true;
        },
        0, "go");
    step();
    EXPECT_TRUE(restRan);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(log, "");
    step();
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(director->getNextScene(), nullptr);
    EXPECT_EQ(log, "-a+b!b");
    EXPECT_FALSE(n->isScheduled("go"));
}

TEST_F(DirectorTest, FadeTransitionSwitchesInputOffAndHandsOver) {
    Director* director = Director::getInstance();
    EventDispatcher* input = director->getEventDispatcher();
    auto* a = LoggingScene::create(&log, 'a');
    director->replaceScene(a);
    step();
    int aTicks = 0;
    Node* onA = addNode(10, 10, a);
    onA->schedule([&](float) { ++aTicks; }, 0, "tick");
    log.clear();

    auto* b = LoggingScene::create(&log, 'b');
    // The transition takes the scene running at this moment as the outgoing one, so it must be
    // created while a is on screen.
    auto* fade = TransitionFade::create(0.5f, b);
    EXPECT_EQ(fade->getOutScene(), a);
    director->replaceScene(fade);
    step();
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_FALSE(input->isEnabled());
    EXPECT_EQ(log, "+b");  // the incoming scene is entered; the outgoing one stays until the end
    EXPECT_FALSE(b->isVisible());

    // The fade lasts 0.5 s, or 30 frames, and the step above was already its first. These 15 lead
    // to frame 16, just past the middle.
    step(15);  // half-way: the scenes swap behind the colour
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
    step(14);  // frame 30: the fade ends and asks for the hand-over, due next frame
    EXPECT_EQ(director->getRunningScene(), fade);
    step();
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_TRUE(input->isEnabled());
    // Unlike a plain replacement, which leaves the old scene first, a transition enters b before a
    // exits, and b hears that it is finished last.
    EXPECT_EQ(log, "+b-a!b");
    const int ticksAtEnd = aTicks;
    step(3);
    EXPECT_EQ(aTicks, ticksAtEnd);  // the old scene was cleaned up
    EXPECT_TRUE(b->isRunning());
}

TEST_F(DirectorTest, PauseStopsTimersAndActionsButNotSceneChanges) {
    Director* director = Director::getInstance();
    Node* n = addNode();
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    director->pause();
    step(5);
    EXPECT_EQ(n->getPositionX(), 0);
    auto* next = Scene::create();
    // The request is made while paused and must still be served by the next frame, with no resume
    // in between.
    director->replaceScene(next);
    step();
    EXPECT_EQ(director->getRunningScene(), next);
    director->resume();
    EXPECT_FALSE(director->isPaused());
}

TEST(GLViewTest, ExactFitMapsWindowPixelsToDesignPoints) {
    struct View : GLView {};
    RefPtr<View> view(new View());
    view->release();  // the RefPtr holds the only reference
    view->setFrameSize(384, 1024);
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(768, 1024));
    struct Case {
        Vec2 window, world;
    };
    // Each axis is scaled on its own, and y is flipped because the window counts down from the
    // top. For (192, 256), x is 192 · 768 / 384 = 384 and y is 1024 − 256 = 768.
    const Case cases[] = {{{0, 0}, {0, 1024}}, {{384, 1024}, {768, 0}}, {{192, 256}, {384, 768}}};
    for (const auto& c : cases) {
        EXPECT_EQ(view->viewToWorld(c.window), c.world);
        EXPECT_EQ(view->worldToView(c.world), c.window);
    }
}

}  // namespace
}  // namespace eng::testing
