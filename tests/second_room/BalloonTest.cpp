// The balloon game after the finish, by real taps: the asked colour pops, another colour loses and
// leaves for patient selection two seconds later, empty space never loses, the hand works once.
#include <algorithm>
#include <functional>

#include "RoomFixture.h"

using namespace eng;
using room_test::RoomTest;

namespace {

class BalloonTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        r = openRoom(3);
        // As the tick after a cut does; the hand is up 3.8 s later.
        r->finish_after_cut();
        host.advance(4.0f);
        ASSERT_EQ(r->hand->getPosition(), Vec2(352, 200));
        host.tap(centreOf(r->hand));
        ASSERT_NE(r->asked_colour, 0);
        ASSERT_NE(r->prompt, nullptr);
    }

    /// A point on screen that lies on a balloon of the colour (asked or not, as `asked` says) and on
    /// no balloon of the other side; steps up to `frames` frames until there is one.
    bool findTapPoint(bool asked, Vec2* point, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            for (int colour = 1; colour <= 4; ++colour) {
                if ((colour == r->asked_colour) != asked) continue;
                for (Sprite* balloon : r->balloons[size_t(colour)]) {
                    if (!balloon->isVisible()) continue;
                    const Vec2 p = balloon->getPosition();
                    if (p.y < 150 || p.y > 900 || onOtherSide(p, asked)) continue;
                    *point = p;
                    return true;
                }
            }
            host.step();
        }
        return false;
    }
    bool onOtherSide(Vec2 p, bool asked) const {
        for (int colour = 1; colour <= 4; ++colour) {
            if ((colour == r->asked_colour) == asked) continue;
            for (Sprite* balloon : r->balloons[size_t(colour)])
                if (balloon->getBoundingBox().containsPoint(p)) return true;
        }
        return false;
    }
    bool lost() const { return r->prompt->getString() == "You Lose......."; }

    Playarea2* r = nullptr;
};

TEST_F(BalloonTest, TheHandStartsOneGameWithOnePrompt) {
    static const char* const kPrompts[] = {"", "Tap on orange balloons", "Tap on sky blue balloons",
                                           "Tap on blue balloons", "Tap on pink balloons"};
    const int asked = r->asked_colour;
    EXPECT_EQ(r->prompt->getString(), kPrompts[asked]);
    EXPECT_FLOAT_EQ(r->prompt->getFontSize(), 50);
    EXPECT_NE(r->prompt->getFontPath().find("Cheesburger.ttf"), std::string::npos);
    EXPECT_GE(r->hand->getPositionX(), 10000);
    // On its banner along the top, clear of the back and paint buttons, with the asked balloon's
    // picture beside the words, and said aloud.
    const Rect banner = r->prompt_banner->getBoundingBox();
    EXPECT_TRUE(banner.containsPoint(r->prompt->getPosition()));
    EXPECT_LE(r->prompt->getBoundingBox().getMaxX(), banner.getMaxX());
    EXPECT_LE(banner.getMaxX(), 768);
    EXPECT_LE(banner.getMaxY(), 1024);
    for (Node* button : {static_cast<Node*>(r->back_button), static_cast<Node*>(r->paint_button)}) {
        Rect box = button->getBoundingBox();
        box.origin = button->getParent()->convertToWorldSpace(box.origin);
        EXPECT_FALSE(box.intersectsRect(banner)) << "the prompt covers a button";
    }
    EXPECT_EQ(r->prompt_balloon->getTexture(),
              TextureCache::getInstance().addImage("bath_view_flying_bbl_" + std::to_string(asked) + ".png"));
    EXPECT_TRUE(banner.containsPoint(r->prompt_balloon->getPosition()));
    const auto& started = AudioEngine::getInstance().state().started;
    EXPECT_EQ(std::count(started.begin(), started.end(), "balloons_voice_" + std::to_string(asked) + ".mp3"),
              1);

    host.tap(Vec2(352, 200));  // where the hand was
    EXPECT_EQ(r->asked_colour, asked);
    int labels = 0;
    for (Node* child : r->getChildren()) labels += dynamic_cast<Label*>(child) != nullptr;
    EXPECT_EQ(labels, 1);

    // A balloon every 0.9 s, tagged 10000 × colour + its number among that colour's balloons.
    host.advance(0.92f);
    int launched = 0;
    for (int colour = 1; colour <= 4; ++colour) launched += r->balloons_launched[size_t(colour)];
    EXPECT_EQ(launched, 1);
    host.advance(0.9f * 5);
    for (int colour = 1; colour <= 4; ++colour) {
        const auto& list = r->balloons[size_t(colour)];
        launched += int(list.size());
        for (size_t n = 0; n < list.size(); ++n) {
            EXPECT_EQ(list[n]->getTag(), 10000 * colour + int(n));
            EXPECT_EQ(r->getChildByTag(10000 * colour + int(n)), list[n]);
        }
    }
    EXPECT_EQ(launched, 1 + 6);
}

TEST_F(BalloonTest, BalloonsGoOnceFlownOffSoALongGameStaysSmall) {
    // 30 s of game: over thirty balloons launched, about eight in the air at any time (7 s flights).
    int mostInTheAir = 0;
    for (int second = 0; second < 30; ++second) {
        host.advance(1.0f);
        int inTheAir = 0;
        for (Node* child : r->getChildren()) inTheAir += child->getTag() >= 10000;
        mostInTheAir = std::max(mostInTheAir, inTheAir);
    }
    EXPECT_LE(mostInTheAir, 9);

    // The numbering goes on across the balloons gone; each one left is found by its tag.
    int launched = 0, listed = 0;
    for (int colour = 1; colour <= 4; ++colour) {
        launched += r->balloons_launched[size_t(colour)];
        for (Sprite* balloon : r->balloons[size_t(colour)]) {
            ++listed;
            EXPECT_EQ(r->getChildByTag(balloon->getTag()), balloon);
            EXPECT_LT(balloon->getTag(), 10000 * colour + r->balloons_launched[size_t(colour)]);
        }
    }
    EXPECT_GE(launched, 32);
    EXPECT_LE(listed, 9);
}

TEST_F(BalloonTest, TheAskedColourPopsAndEmptySpaceNeverLoses) {
    for (int pop = 0; pop < 2; ++pop) {
        Vec2 p;
        ASSERT_TRUE(findTapPoint(true, &p));
        const int sounds = countStarted(dump(), "Balloon_Popping.mp3");
        host.tap(p);
        EXPECT_EQ(countStarted(dump(), "Balloon_Popping.mp3"), sounds + 1);
        EXPECT_FALSE(lost());
    }
    int hidden = 0;
    for (Sprite* balloon : r->balloons[size_t(r->asked_colour)]) hidden += !balloon->isVisible();
    EXPECT_GE(hidden, 2);

    // Taps beside every balloon, over a while: never a loss.
    for (int tap = 0; tap < 20; ++tap) {
        for (Vec2 p : {Vec2(20, 60), Vec2(740, 960), Vec2(384, 20), Vec2(20, 1000)}) {
            if (onOtherSide(p, true) || onOtherSide(p, false)) continue;
            host.tap(p);
        }
        host.advance(0.5f);
    }
    EXPECT_FALSE(lost());
    EXPECT_EQ(screenClass(), "Playarea2");
}

TEST_F(BalloonTest, AnotherColourLosesAndLeavesOnceTwoSecondsLater) {
    Vec2 p;
    ASSERT_TRUE(findTapPoint(false, &p));
    host.tap(p);
    ASSERT_TRUE(lost());
    EXPECT_EQ(r->prompt->getPosition().y, 512);
    EXPECT_FLOAT_EQ(r->prompt->getFontSize(), 75);
    EXPECT_EQ(r->prompt_banner->getPosition(), Vec2(384, 512));
    EXPECT_LE(r->prompt->getBoundingBox().size.width, r->prompt_banner->getBoundingBox().size.width);
    // The asked balloon stays in the banner's round window, left of the words.
    EXPECT_TRUE(r->prompt_balloon->isVisible());
    EXPECT_TRUE(r->prompt_banner->getBoundingBox().containsPoint(r->prompt_balloon->getPosition()));
    EXPECT_LT(r->prompt_balloon->getBoundingBox().getMaxX(), r->prompt->getBoundingBox().getMinX());
    EXPECT_LE(r->prompt->getBoundingBox().getMaxX(), r->prompt_banner->getBoundingBox().getMaxX());
    const int adsBefore = countJournal(dump(), "ShowFullScreenAd");

    // A second wrong tap a second later: the room still leaves once.
    host.advance(1.0f);
    if (findTapPoint(false, &p, 20)) host.tap(p);
    host.advance(0.5f);
    EXPECT_EQ(screenClass(), "Playarea2");
    EXPECT_TRUE(waitForScreen("Level_Screen", 1.0f));
    host.advance(2.0f);
    EXPECT_EQ(countJournal(dump(), "ShowFullScreenAd"), adsBefore + 1);
}

// Every colour loses when it is not the one asked for: the asked colour is moved to the next one, and a
// balloon of this colour that lies on no other is tapped.
class LosingColourTest : public BalloonTest, public ::testing::WithParamInterface<int> {};

TEST_P(LosingColourTest, ABalloonOfThisColourLosesWhenAnotherIsAsked) {
    const int colour = GetParam();
    r->asked_colour = colour % 4 + 1;
    Vec2 p;
    bool found = false;
    for (int frame = 0; frame < 900 && !found; ++frame) {
        for (Sprite* balloon : r->balloons[size_t(colour)]) {
            const Vec2 at = balloon->getPosition();
            if (at.y < 150 || at.y > 900) continue;
            bool alone = true;
            for (int other = 1; other <= 4; ++other)
                if (other != colour)
                    for (Sprite* b : r->balloons[size_t(other)])
                        alone &= !b->getBoundingBox().containsPoint(at);
            if (alone) {
                p = at;
                found = true;
                break;
            }
        }
        if (!found) host.step();
    }
    ASSERT_TRUE(found) << "no balloon of colour " << colour << " came up";
    host.tap(p);
    EXPECT_TRUE(lost());
}

std::string colourName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"", "orange", "skyblue", "blue", "pink"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryColour, LosingColourTest, ::testing::Values(1, 2, 3, 4), colourName);

}  // namespace
