// Patient selection, driven by runner scripts through the headless host.
#include "ScreensFixture.h"
#include "game/app/GameState.h"
#include "game/screens/Level_Screen.h"

namespace screens_test {
namespace {

using eng::Vec2;

// Enters patient selection directly, taps and waits through scripts, and checks the outcome in the
// dump, the journal and the game's global selection variables. Tap points are worked out from the
// boxes in a dump, so that dump has to show the legs where they will be when the tap lands; this
// is why tests wait 1.7 s for the legs to come to rest before picking one. Opacity tells a leg's
// state: 254 is locked, 255 open, and 150 passed over for another.
constexpr const char* kClick = "button_pressed.mp3";

class LevelScreenTest : public ScreensTest {
public:
    // Straight to patient selection, the journal cleared so that only this screen's calls show.
    void enter() {
        // scene() has built the screen by the time the journal is cleared, so calls made while
        // building are dropped and those made from entering on are kept.
        eng::Director::getInstance()->replaceScene(Level_Screen::scene());
        eng::Inspector::getInstance().clearJournal();
        waitForScreen("Level_Screen");
    }

    static const json& leg(const json& d, int n) {
        return nodeWithPicture(d, "level_screen_leg" + std::to_string(n) + ".png");
    }
    // A point on leg n that no lower-numbered leg covers (those would take the tap first).
    static Vec2 pointOnLeg(const json& d, int n) {
        // Tries a 19 by 19 grid inside the box, leaving out the edges. For leg 1 there is nothing
        // to check against, so its first point, a twentieth in from the origin corner, is taken.
        const eng::Rect mine = box(leg(d, n));
        for (int step = 1; step < 20; ++step) {
            for (int column = 1; column < 20; ++column) {
                const Vec2 p(mine.origin.x + mine.size.width * float(column) / 20,
                             mine.origin.y + mine.size.height * float(step) / 20);
                bool covered = false;
                for (int lower = 1; lower < n; ++lower) covered |= box(leg(d, lower)).containsPoint(p);
                if (!covered) return p;
            }
        }
        throw std::runtime_error("leg " + std::to_string(n) + " is covered by the legs before it");
    }
};

TEST_F(LevelScreenTest, EnteringClearsThePreviousPatient) {
    // Left over from an earlier patient; non-zero values make the reset visible.
    var_leg_selection = 3;
    var_CB_xray = 1;
    var_CB_cream = 2;
    enter();
    EXPECT_EQ(var_leg_selection, 0);
    EXPECT_EQ(var_CB_xray, 0);
    EXPECT_EQ(var_CB_cream, 0);
    json d = dump();
    EXPECT_EQ(d["store"]["OpenMainScreenPopup"], true);
    EXPECT_EQ(leg(d, 4)["opacity"], 254);
    EXPECT_NO_THROW(nodeWithPicture(d, "LS_WatchAd.png"));
}

TEST_F(LevelScreenTest, LegsSlideInAndTheFirstTapsAreNotTaken) {
    enter();
    script("wait 0.5");
    json d = dump();
    script(tapAt(box(leg(d, 1))) + "wait 0.1");
    d = dump();
    EXPECT_EQ(var_leg_selection, 0);
    EXPECT_EQ(countStarted(d, kClick), 0);
    // Input is still on, so it was the screen itself that passed over the tap.
    EXPECT_TRUE(eng::Director::getInstance()->getEventDispatcher()->isEnabled());

    script("wait 1.2");
    d = dump();
    const int restX[4] = {92, 671, 92, 671}, restY[4] = {820, 829, 490, 490};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(leg(d, n)["x"], restX[n - 1]) << "leg " << n;
        EXPECT_EQ(leg(d, n)["y"], restY[n - 1]) << "leg " << n;
    }
}

TEST_F(LevelScreenTest, PickingALegSwitchesInputOffAndOpensTheRoom) {
    enter();
    script("wait 1.7");
    json d = dump();
    const Vec2 second = pointOnLeg(d, 2);
    script(tapAt(second) + "wait 0.1");
    d = dump();
    EXPECT_EQ(var_leg_selection, 2);
    EXPECT_EQ(countStarted(d, kClick), 1);
    EXPECT_FALSE(eng::Director::getInstance()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(leg(d, 2)["z"], 5);
    EXPECT_EQ(leg(d, 1)["opacity"], 150);
    EXPECT_EQ(leg(d, 4)["opacity"], 150);
    EXPECT_EQ(countJournal(d, "ZelPromotion_HideMoreButton"), 1);

    // Input is off: another leg and the back key change nothing.
    script(tapAt(pointOnLeg(d, 1)) + "key back\nwait 0.5");
    d = dump();
    EXPECT_EQ(var_leg_selection, 2);
    EXPECT_EQ(leg(d, 2)["x"], 488);
    EXPECT_EQ(leg(d, 2)["y"], 614);
    EXPECT_EQ(d["screen_class"], "Level_Screen");

    // About 0.1 + 0.5 + 1.3 = 1.9 s after the pick the screen is still there; 0.15 s later, at
    // about 2.05 s, the room has taken over.
    script("wait 1.3");
    EXPECT_EQ(dump()["screen_class"], "Level_Screen");
    script("wait 0.15");
    EXPECT_EQ(dump()["screen_class"], "Playarea1");
}

TEST_F(LevelScreenTest, LockedLegAsksForTheVideoAndOpensAfterTheReward) {
    enter();
    script("wait 1.7");
    json d = dump();
    ASSERT_EQ(leg(d, 4)["opacity"], 254);
    const Vec2 fourth = pointOnLeg(d, 4);
    // The desktop's stand-in pays the reward out at once; the poll sees it within a frame.
    script(tapAt(fourth));
    d = dump();
    EXPECT_EQ(countJournal(d, "showVideoAd"), 1);
    // item1 is the key that marks the video as granted; the next test sets it to true by hand.
    EXPECT_EQ(d["store"]["TempItem"], "item1");
    EXPECT_EQ(var_leg_selection, 0);
    EXPECT_EQ(countStarted(d, kClick), 0);
    script("wait 0.04");
    d = dump();
    EXPECT_EQ(leg(d, 4)["opacity"], 255);
    EXPECT_GE(nodeWithPicture(d, "LS_WatchAd.png")["y"].get<float>(), 10000);

    script(tapAt(fourth) + "wait 0.1");
    EXPECT_EQ(var_leg_selection, 4);
    EXPECT_EQ(countStarted(dump(), kClick), 1);
}

TEST_F(LevelScreenTest, VideoGrantedEarlierUnlocksFromTheStart) {
    // Set before enter(), so that the screen finds the leg unlocked when it is built.
    eng::KeyValueStore::getInstance().setBoolForKey("item1", true);
    enter();
    json d = dump();
    EXPECT_EQ(leg(d, 4)["opacity"], 255);
    EXPECT_GE(nodeWithPicture(d, "LS_WatchAd.png")["y"].get<float>(), 10000);
}

TEST_F(LevelScreenTest, BackButtonJigglesSilentlyEveryTenSeconds) {
    enter();
    const auto scale = [&](const json& d) {
        const json& button = nodeWithPicture(d, "level_back_btn.png");
        return Vec2(button["scaleX"].get<float>(), button["scaleY"].get<float>());
    };
    // 5.25 + 4.65 = 9.9 s at rest; 0.15 s more reaches 10.05 s, inside the jiggle, and another 0.5
    // s is past its end.
    for (const char* resting : {"wait 5.25", "wait 4.65"}) {
        script(resting);
        EXPECT_EQ(scale(dump()), Vec2(1, 1));
    }
    // Into the first squash: wider and lower.
    script("wait 0.15");
    json d = dump();
    EXPECT_GT(scale(d).x, 1.f);
    EXPECT_LT(scale(d).y, 1.f);
    script("wait 0.5");
    d = dump();
    EXPECT_EQ(scale(d), Vec2(1, 1));
    EXPECT_EQ(countStarted(d, kClick), 0);
    EXPECT_EQ(d["screen_class"], "Level_Screen");
}

// The back button's press builds the main screen when its jiggle ends, which switches input on a
// frame before the main screen takes over. A leg picked meanwhile must neither be picked again in that
// frame nor leave the main screen deaf.
TEST_F(LevelScreenTest, LegPickedWhileTheBackButtonLeavesLeavesTheMainScreenPlayable) {
    enter();
    script("wait 1.7");
    const json d = dump();
    script(tapAt(box(nodeWithPicture(d, "level_back_btn.png"))) + "wait 0.1\n" + tapAt(pointOnLeg(d, 2)));
    eng::Director* director = eng::Director::getInstance();
    // Steps about a frame at a time, for a second at most, to stop in the short gap where the main
    // screen is queued but not yet running; a longer wait would jump over it.
    for (int frame = 0; frame < 60 && !director->getNextScene(); ++frame) script("wait 0.016");
    ASSERT_NE(director->getNextScene(), nullptr) << "the back button's press never left";
    script(tapAt(pointOnLeg(d, 1)) + "wait 0.1");
    EXPECT_EQ(var_leg_selection, 2);
    ASSERT_EQ(dump()["screen_class"], "MainScreen");
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    // An enabled dispatcher alone does not prove that the screen answers, so a tap must lead from
    // the main screen back to patient selection.
    script("wait 3\ntap 168 240\nwait 2");
    EXPECT_EQ(dump()["screen_class"], "Level_Screen");
}

TEST_F(LevelScreenTest, BackButtonAndBackKeyReturnToTheMainScreen) {
    enter();
    script("wait 1.7");
    script(tapAt(box(nodeWithPicture(dump(), "level_back_btn.png"))) + "wait 0.4");
    EXPECT_EQ(dump()["screen_class"], "Level_Screen");
    EXPECT_EQ(countStarted(dump(), kClick), 1);
    // The press leaves between 0.4 and 0.6 s after the tap, once the jiggle is over; the back key
    // below needs only 0.05 s.
    script("wait 0.2");
    json d = dump();
    EXPECT_EQ(d["screen_class"], "MainScreen");
    EXPECT_EQ(d["scene_class"], "Scene");  // no transition

    enter();
    script("wait 1.1\nkey back\nwait 0.05");
    d = dump();
    EXPECT_EQ(d["screen_class"], "MainScreen");
    EXPECT_EQ(d["scene_class"], "Scene");
}

}  // namespace
}  // namespace screens_test
