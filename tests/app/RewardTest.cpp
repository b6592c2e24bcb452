// The rewarded unlock end to end: the request, the reward through the Java call-back, the store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/bridge/JavaCallbacks.h"
#include "game/bridge/demoClass.h"

namespace apptest {
namespace {

// Runs without a host: the reward code needs only the key-value store, opened on a scratch
// directory that lasts for one test.
class RewardTest : public ::testing::Test {
protected:
    void SetUp() override { openStore(); }
    void TearDown() override {
        game::bridge::setJavaSide(nullptr);
        eng::KeyValueStore::destroyInstance();
    }
    /// As after a restart: the store is closed and opened again from its file.
    void openStore() {
        // The old instance goes first, so the next getInstance() has to build a new store from the
        // file instead of answering from memory.
        eng::KeyValueStore::destroyInstance();
        eng::FileUtils::getInstance().setWritablePath(dataDir.path());
    }
    test_support::ScratchDir dataDir;
};

// No Java side is installed here, so the request itself grants the unlock, with no getReward call.
TEST_F(RewardTest, DesktopVideoPaysOutAtOnceAndTheUnlockSurvivesARestart) {
    EXPECT_FALSE(demoClass::isItemUnlock("item1"));
    demoClass::showVideoAd("item1");
    EXPECT_TRUE(demoClass::isItemUnlock("item1"));
    openStore();
    EXPECT_TRUE(demoClass::isItemUnlock("item1"));
    EXPECT_EQ(eng::KeyValueStore::getInstance().getStringForKey("TempItem"), "item1");
}

// The recorder notes each request but never pays out, which leaves both waiting. Only the latest
// item name is remembered, so the single getReward unlocks item2 and item1 stays locked, also
// after the store is reopened.
TEST_F(RewardTest, TwoRequestsBeforeTheRewardUnlockOnlyTheSecondItem) {
    std::vector<std::string> calls;
    game::bridge::setJavaSide(std::make_unique<RecordingSide>(&calls));
    demoClass::showVideoAd("item1");
    demoClass::showVideoAd("item2");
    EXPECT_FALSE(demoClass::isItemUnlock("item2"));
    game::bridge::getReward();
    EXPECT_FALSE(demoClass::isItemUnlock("item1"));
    EXPECT_TRUE(demoClass::isItemUnlock("item2"));
    EXPECT_EQ(calls, (std::vector<std::string>{"ZelActivity.showVideoAd", "ZelActivity.showVideoAd"}));

    openStore();
    EXPECT_TRUE(demoClass::isItemUnlock("item2"));
    EXPECT_FALSE(demoClass::isItemUnlock("item1"));
}

}  // namespace
}  // namespace apptest
