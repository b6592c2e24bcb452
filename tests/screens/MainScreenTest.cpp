// The main screen and its settings panel, driven by runner scripts through the headless host.
#include <cstdlib>
#include <fstream>

#include "ScreensFixture.h"
#include "game/app/GameState.h"
#include "game/screens/TransitionRoundFade.h"
#include "game/ui/ParentalGate.h"

namespace screens_test {
namespace {

using eng::Vec2;

constexpr const char* kClick = "button_pressed.mp3";
constexpr const char* kPanelClick = "other button.mp3";
constexpr Vec2 kGear{90, 970};
constexpr int kSoundTag = 1002;

const json& menuItem(const json& d, int tag) {
    const json* node =
        findNode(d["scene"], [&](const json& n) { return n["class"] == "MenuItemImage" && n["tag"] == tag; });
    if (!node) throw std::runtime_error("no menu item " + std::to_string(tag));
    return *node;
}

TEST_F(ScreensTest, MainScreenAssemblesFromOffScreen) {
    json d = dump();
    // One frame in: everything still off screen, waiting to come in.
    EXPECT_NEAR(nodeWithPicture(d, "main_screen_leg.png")["y"].get<float>(), -300, 30);
    EXPECT_EQ(nodeWithPicture(d, "main_screen_game_name.png")["y"], 1250);
    EXPECT_EQ(nodeWithPicture(d, "main_screen_game_name.png")["rotation"], 50);
    EXPECT_EQ(nodeWithPicture(d, "G1.png")["scaleX"], 0);
    EXPECT_EQ(nodeWithPicture(d, "main_play_btn.png")["x"], -50);
    EXPECT_EQ(nodeWithPicture(d, "main_screen_btn_panel.png")["y"], -250);
    EXPECT_EQ(nodeOfClass(d, "Label")["text"], "Privacy Policy");
    EXPECT_EQ(nodeOfClass(d, "Label")["x"], 768 - 150);
    EXPECT_EQ(nodeOfClass(d, "Label")["y"], 1024 - 70);
    EXPECT_FALSE(d["audio"]["music"]["playing"]);
    bool homeTrue = false;
    for (const json& e : d["journal"])
        homeTrue |=
            e["operation"] == "ZelPromotion_ShowHomeScreenPopup" && e["args"] == json::array({"true"});
    EXPECT_TRUE(homeTrue);

    // The leg has risen, the music has started.
    script("wait 1.2");
    d = dump();
    EXPECT_EQ(nodeWithPicture(d, "main_screen_leg.png")["y"], 300);
    EXPECT_EQ(d["audio"]["music"]["file"], "background.mp3");
    EXPECT_TRUE(d["audio"]["music"]["looping"]);
    EXPECT_TRUE(d["audio"]["music"]["playing"]);

    // At rest after 4 s: the name one degree off level, the button in, the panel up.
    script("wait 3.5");
    d = dump();
    const json& name = nodeWithPicture(d, "main_screen_game_name.png");
    EXPECT_EQ(name["x"], 650);
    EXPECT_EQ(name["y"], 860);
    EXPECT_EQ(name["rotation"], 1);
    EXPECT_EQ(nodeWithPicture(d, "G1.png")["scaleX"], 1);
    EXPECT_EQ(nodeWithPicture(d, "main_play_btn.png")["x"], 240);
    EXPECT_EQ(nodeWithPicture(d, "main_play_btn.png")["y"], 239);
    EXPECT_EQ(nodeWithPicture(d, "main_screen_btn_panel.png")["y"], 250);
}

TEST_F(ScreensTest, PlayButtonClicksOnceAndLeavesThroughTheRoundFade) {
    script("wait 4.5");
    const int clicks = countStarted(dump(), kClick);
    script(tapAt(Vec2(240, 239)) + "wait 0.4");
    json d = dump();
    EXPECT_EQ(countStarted(d, kClick), clicks + 1);
    EXPECT_EQ(d["scene_class"], "Scene");  // still jiggling
    script("wait 0.2");
    d = dump();
    ASSERT_EQ(d["scene_class"], "TransitionRoundFade");
    EXPECT_EQ(countJournal(d, "ShowFullScreenAd"), 0);
    EXPECT_NO_THROW(nodeWithPicture(d, "round_fade_mask.png"));
    waitForScreen("Level_Screen");
    EXPECT_EQ(dump()["scene_class"], "Scene");
}

// While the round fade closes, everything outside its opening is the fade's colour, the privacy
// label at the top right too (it is part of the outgoing screen, not drawn over the fade).
TEST_F(ScreensTest, TheRoundFadeCoversThePrivacyLabelOutsideItsOpening) {
    script("wait 4.5");
    const eng::Rect label = box(nodeOfClass(dump(), "Label"));
    // Pixels in the label's box that are not black.
    auto litInLabel = [&](const std::string& name) {
        const std::string shot = host.options().dataDir + name + ".png";
        EXPECT_TRUE(host.screenshot(shot));
        eng::Image screen;
        EXPECT_TRUE(screen.initWithImageFile(shot));
        const float kx = screen.getWidth() / 768.f, ky = screen.getHeight() / 1024.f;
        int lit = 0;
        for (float y = label.getMinY(); y < label.getMaxY(); y += 1)
            for (float x = label.getMinX(); x < label.getMaxX(); x += 1) {
                const eng::Color4B c = screen.pixelAt(int(x * kx), screen.getHeight() - 1 - int(y * ky));
                lit += c.r + c.g + c.b > 0;
            }
        return lit;
    };
    ASSERT_GT(litInLabel("main"), 0);

    script(tapAt(Vec2(240, 239)));
    eng::Node* picture = nullptr;
    for (int frame = 0; frame < 120 && !(picture && picture->getScale() < 3); ++frame) {
        host.step();
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        picture = scene ? scene->getChildByTag(TransitionRoundFade::kPictureTag) : nullptr;
    }
    ASSERT_NE(picture, nullptr);
    ASSERT_LT(picture->getScale(), 3);  // the opening well inside the window
    EXPECT_EQ(litInLabel("fade"), 0);
}

TEST_F(ScreensTest, RequestedInterstitialIsShownOnceThenAShortFade) {
    isshowFullAdAtLevelScreenFromService = true;
    script("wait 3.2\n" + tapAt(Vec2(240, 239)) + "wait 0.55");
    json d = dump();
    EXPECT_EQ(countJournal(d, "ShowFullScreenAd"), 1);
    EXPECT_FALSE(isshowFullAdAtLevelScreenFromService);
    ASSERT_EQ(d["scene_class"], "TransitionFade");
    script("wait 0.15");
    EXPECT_EQ(dump()["screen_class"], "Level_Screen");

    // The request is used up: the next way to patient selection is the round fade again.
    script("wait 1.1\nkey back");
    waitForScreen("MainScreen");
    script("wait 3.2\n" + tapAt(Vec2(240, 239)) + "wait 0.55");
    EXPECT_EQ(dump()["scene_class"], "TransitionRoundFade");
    EXPECT_EQ(countJournal(dump(), "ShowFullScreenAd"), 1);
}

TEST_F(ScreensTest, GameNameClicksAndNothingElse) {
    script("wait 4.5");
    json d = dump();
    const int clicks = countStarted(d, kClick);
    const eng::Rect name = box(nodeWithPicture(d, "main_screen_game_name.png"));
    script(tapAt(Vec2(name.getMidX(), name.getMaxY() - 20)) + "wait 1");
    d = dump();
    EXPECT_EQ(countStarted(d, kClick), clicks + 1);
    EXPECT_EQ(d["screen_class"], "MainScreen");
    EXPECT_FALSE(d["next_scene"]);
    // Empty background is silent.
    script(tapAt(Vec2(700, 150)) + "wait 0.2");
    EXPECT_EQ(countStarted(dump(), kClick), clicks + 1);
}

// The link goes to the browser through xdg-open; a stand-in on the PATH writes down each URL it was
// given, one a line. In a build with the grown-ups' gate, the tap shows the gate first and the link
// opens once its question is answered.
TEST_F(ScreensTest, PrivacyLabelOpensThePrivacyDocumentAndNothingElse) {
    fakeBrowser();

    script("wait 4.5");
    json d = dump();
    const int clicks = countStarted(d, kClick);
    const eng::Rect label = box(nodeOfClass(d, "Label"));
    script(tapAt(label) + "wait 0.5");
    d = dump();
    if (game::ParentalGate::isEnabled()) {
        ASSERT_NE(gate(d), nullptr);
        EXPECT_EQ(countJournal(d, "openURL"), 0);
        EXPECT_EQ(countStarted(d, kClick), clicks);
        script(tapAnswer(*gate(d)) + "wait 0.2");
    }
    // The browser is started on its own; give it a few seconds of real time to write its note.
    for (int i = 0; i < 500 && browserNotes().empty(); ++i) usleep(10000);
    EXPECT_EQ(browserNotes(), std::string(KORVALIN_PRIVACY_URL) + "\n");
    d = dump();
    EXPECT_EQ(countJournal(d, "openURL"), 1);
    EXPECT_EQ(countStarted(d, kClick), clicks + (game::ParentalGate::isEnabled() ? 1 : 0));
    EXPECT_EQ(gate(d), nullptr);
    EXPECT_EQ(d["screen_class"], "MainScreen");
    EXPECT_FALSE(d["next_scene"]);
}

TEST_F(ScreensTest, GearTwiceWithinASecondLeavesTheSoundButtonTuckedAway) {
    script("wait 1\n" + tapAt(kGear) + "wait 0.3\n" + tapAt(kGear) + "wait 1.5");
    json d = dump();
    const json& sound = menuItem(d, kSoundTag);
    EXPECT_EQ(sound["x"], 90);
    EXPECT_EQ(sound["y"], 970);
    EXPECT_EQ(sound["scaleY"], 0.8);
    EXPECT_EQ(countStarted(d, kPanelClick), 2);
    // Still disabled: the gear takes the third tap and opens the panel again.
    script(tapAt(kGear) + "wait 1.5");
    d = dump();
    EXPECT_GT(menuItem(d, kSoundTag)["x"].get<float>(), 90 + 40);
    EXPECT_EQ(sound_On_Off, 1);
}

TEST_F(ScreensTest, SoundSwitchSetsBothVolumes) {
    // Still sliding out: the switch takes no tap before it has arrived.
    script("wait 1\n" + tapAt(kGear) + "wait 0.6");
    script(tapAt(box(menuItem(dump(), kSoundTag))) + "wait 0.1");
    EXPECT_EQ(sound_On_Off, 1);
    script("wait 0.5");
    const eng::Rect sound = box(menuItem(dump(), kSoundTag));
    script(tapAt(sound) + "wait 0.1");
    json d = dump();
    EXPECT_EQ(d["state"]["sound_On_Off"], 0);
    EXPECT_EQ(d["audio"]["music"]["volume"], 0);
    EXPECT_EQ(d["audio"]["effectsVolume"], 0);
    EXPECT_NO_THROW(nodeWithPicture(d, "soundoff.png"));

    // Off outlives the screen: a new main screen starts the music silently and shows the switch off.
    script("wait 2.5\n" + tapAt(Vec2(240, 239)));
    waitForScreen("Level_Screen");
    script("wait 1.1\nkey back");
    waitForScreen("MainScreen");
    script("wait 1.2");
    d = dump();
    EXPECT_TRUE(d["audio"]["music"]["playing"]);
    EXPECT_EQ(d["audio"]["music"]["volume"], 0);
    EXPECT_NO_THROW(nodeWithPicture(d, "soundoff.png"));

    script(tapAt(kGear) + "wait 1.2\n" + tapAt(sound) + "wait 0.1");
    d = dump();
    EXPECT_EQ(d["state"]["sound_On_Off"], 1);
    EXPECT_EQ(d["audio"]["music"]["volume"], 1);
    EXPECT_EQ(d["audio"]["effectsVolume"], 1);
    EXPECT_NO_THROW(nodeWithPicture(d, "soundon.png"));
}

// The screen keeps running under the round fade: a second tap's jiggle must not start a second change.
TEST_F(ScreensTest, DoubleTapOnPlayLeavesOnce) {
    script("wait 3.2\n" + tapAt(Vec2(240, 239)) + "wait 0.2\n" + tapAt(Vec2(240, 239)) + "wait 2.5");
    json d = dump();
    EXPECT_EQ(d["screen_class"], "Level_Screen");
    int levelScreens = 0;
    for (const json& e : d["journal"])
        levelScreens +=
            e["operation"] == "sendScreen" && e["args"] == json::array({"Korvalin : LevelScreen"});
    EXPECT_EQ(levelScreens, 1);
}

}  // namespace
}  // namespace screens_test
