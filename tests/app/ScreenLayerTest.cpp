// The common head of the screens: analytics and promotion calls, the delayed back key, the back
// action, the touch listener kinds, and the zero-filled construction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/ScreenLayer.h"

namespace apptest {
namespace {

game::ScreenSetup g_nextSetup = game::kMainScreenSetup;

class ProbeScreen : public game::Screen<ProbeScreen> {
public:
    const char* className() const override { return "ProbeScreen"; }
    bool init() override { return initScreen(g_nextSetup); }

    int plainField;  // no initialiser: create() zero-fills it
    int began = 0, ended = 0;
    size_t touchesAtOnce = 0;

protected:
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++began;
        return true;
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override { ++ended; }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) override {
        touchesAtOnce += touches.size();
    }
};

class FailingScreen : public game::Screen<FailingScreen> {
public:
    bool init() override { return false; }
};

class ScreenLayerTest : public HostTest {
protected:
    /// The game launched and on its main screen, then a probe screen with this setup in its place.
    ProbeScreen* show(const game::ScreenSetup& setup) {
        launch();
        host->advance(0.6f);
        g_nextSetup = setup;
        eng::Inspector::getInstance().clearJournal();
        eng::Director::getInstance()->replaceScene(ProbeScreen::scene());
        host->step(1);
        EXPECT_EQ(screenOnShow(), "ProbeScreen");
        return static_cast<ProbeScreen*>(
            eng::Director::getInstance()->getRunningScene()->getChildren().front());
    }
};

TEST_F(ScreenLayerTest, HeadSendsTheScreenNameThenLeavesTheHomeScreenAndHidesThePromotion) {
    ProbeScreen* screen = show(game::kPlayarea2Setup);
    const auto& journal = eng::Inspector::getInstance().journalEntries();
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0].operation, "sendScreen");
    EXPECT_EQ(journal[0].arguments, std::vector<std::string>{"Korvalin : Playarea2"});
    EXPECT_EQ(journal[1].operation, "ZelPromotion_ShowHomeScreenPopup");
    EXPECT_EQ(journal[1].arguments, std::vector<std::string>{"false"});
    EXPECT_EQ(journal[2].operation, "ZelPromotion_HideMoreButton");
    EXPECT_EQ(screen->plainField, 0);
    EXPECT_TRUE(screen->isKeypadEnabled());
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_TRUE(eng::Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST_F(ScreenLayerTest, BackKeyWaitsOneSecondWhereTheTableSaysSo) {
    ProbeScreen* screen = show(game::kLevelScreenSetup);
    EXPECT_FALSE(screen->isKeyBackEnabled());
    host->keyBack();
    host->step(1);
    EXPECT_EQ(screenOnShow(), "ProbeScreen");

    host->advance(1.0f);
    EXPECT_TRUE(screen->isKeyBackEnabled());
    host->keyBack();
    host->step(1);
    EXPECT_EQ(screenOnShow(), "MainScreen");
}

TEST_F(ScreenLayerTest, TreatmentRoomListensAtOnceAndItsBackKeyDoesNothing) {
    ProbeScreen* screen = show(game::kPlayarea1Setup);
    EXPECT_TRUE(screen->isKeyBackEnabled());
    host->keyBack();
    host->advance(1.5f);
    host->keyBack();
    host->step(1);
    EXPECT_EQ(screenOnShow(), "ProbeScreen");
    EXPECT_FALSE(host->isFinished());
}

TEST_F(ScreenLayerTest, OneTouchScreenGetsOneFingerOfTwo) {
    ProbeScreen* screen = show(game::kMainScreenSetup);
    host->down(0, {300, 300});
    host->down(1, {500, 500});
    host->step(1);
    host->up(1, {500, 500});
    host->up(0, {300, 300});
    EXPECT_EQ(screen->began, 1);
    EXPECT_EQ(screen->ended, 1);
    EXPECT_EQ(screen->touchesAtOnce, 0u);
}

TEST_F(ScreenLayerTest, DesignStudioGetsEveryFinger) {
    ProbeScreen* screen = show(game::kDesignSetup);
    host->down(0, {300, 300});
    host->down(1, {500, 500});
    host->step(1);
    EXPECT_EQ(screen->touchesAtOnce, 2u);
    EXPECT_EQ(screen->began, 0);
}

// Pictures live in process memory on a software GL driver: once the next screen is in, the one before
// must leave none of its pictures behind, while those on show stay shared.
TEST_F(ScreenLayerTest, TheScreenBeforeLeavesNoPicturesBehind) {
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    launch();
    host->advance(0.6f);
    ASSERT_NE(cache.getTextureForKey("main_screen_leg.png"), nullptr);
    ProbeScreen* probe = show(game::kMainScreenSetup);
    auto* kept = eng::Sprite::create("main_play_btn.png");
    ASSERT_NE(kept, nullptr);
    probe->addChild(kept);
    host->step(2);
    // (The main screen's background is drawn once into a picture of the screen's size.)
    for (const char* gone : {"main_screen_bg.jpg", "main_screen_bg.jpg at 768 x 1024", "main_screen_leg.png",
                             "splash_tarvix_portarit.png"})
        EXPECT_EQ(cache.getTextureForKey(gone), nullptr) << gone;
    EXPECT_EQ(cache.getTextureForKey("main_play_btn.png"), kept->getTexture());
}

TEST_F(ScreenLayerTest, FailedInitialisationGivesNoLayer) {
    launch();
    EXPECT_EQ(FailingScreen::create(), nullptr);
    eng::Scene* scene = FailingScreen::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace apptest
