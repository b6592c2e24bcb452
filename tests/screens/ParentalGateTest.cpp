// The grown-ups' gate in front of the privacy link, played through the headless host: read from the
// dump as a grown-up reads the screen, answered by taps, and seen in the pixels.
#include <unistd.h>

#include <set>

#include "ScreensFixture.h"
#include "game/ui/ParentalGate.h"

namespace screens_test {
namespace {

using eng::Vec2;

constexpr const char* kClick = "button_pressed.mp3";

class ParentalGateTest : public ScreensTest {
protected:
    void SetUp() override {
        if (!game::ParentalGate::isEnabled()) GTEST_SKIP() << "built without the grown-ups' gate";
        ScreensTest::SetUp();
        fakeBrowser();
        script("wait 4.5");  // the main screen at rest, its back key listening
    }
    // Taps the privacy link and waits for the card to pop in; the gate as the dump shows it.
    json openGate() {
        script(tapAt(box(nodeOfClass(dump(), "Label"))) + "wait 0.5");
        const json d = dump();
        const json* g = gate(d);
        if (!g) throw std::runtime_error("no gate after a tap on the privacy link");
        return *g;
    }
    eng::Color4B pixel(const std::string& shot, Vec2 p) {
        eng::Image image;
        EXPECT_TRUE(image.initWithImageFile(shot));
        return image.pixelAt(int(p.x), image.getHeight() - 1 - int(p.y));
    }
};

TEST_F(ParentalGateTest, AsksASumInWordsOverThreeBigNumbersAndTakesEveryTouch) {
    const std::string before = host.options().dataDir + "before.png";
    ASSERT_TRUE(host.screenshot(before));
    const json g = openGate();
    json d = dump();
    EXPECT_EQ(countStarted(d, game::ParentalGate::kOpenSound), 1);

    // The question is in words, its answer on exactly one of three large buttons inside the window.
    const std::string question = questionOf(g);
    EXPECT_EQ(question.find_first_of("0123456789"), std::string::npos) << question;
    const int answer = answerOf(question);
    const auto buttons = numberButtons(g);
    ASSERT_EQ(buttons.size(), 3u);
    std::set<int> numbers;
    for (const auto& [number, where] : buttons) {
        numbers.insert(number);
        EXPECT_GE(where.size.width, 120);
        EXPECT_GE(where.size.height, 120);
        EXPECT_TRUE(eng::Rect(0, 0, 768, 1024).containsPoint(Vec2(where.getMinX(), where.getMinY())));
        EXPECT_TRUE(eng::Rect(0, 0, 768, 1024).containsPoint(Vec2(where.getMaxX(), where.getMaxY())));
    }
    EXPECT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers.count(answer), 1u);

    // The card shows over a dimmed screen.
    const std::string shot = std::string(SCREENS_SHOTS_DIR) + "/parental_gate.png";
    ASSERT_TRUE(host.screenshot(shot));
    const eng::Color4B paper = pixel(shot, Vec2(384, 512 + 10));
    EXPECT_GT(paper.r, 230);
    EXPECT_GT(paper.g, 200);
    EXPECT_GT(paper.b, 170);
    const eng::Color4B dimmed = pixel(shot, Vec2(384, 80)), bright = pixel(before, Vec2(384, 80));
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, bright.r + bright.g + bright.b - 150);

    // Nothing under the card is pressed: not the play button, not the settings gear.
    const int clicks = countStarted(d, kClick), panelClicks = countStarted(d, "other button.mp3");
    script(tapAt(Vec2(240, 239)) + tapAt(Vec2(90, 970)) + "wait 1");
    d = dump();
    EXPECT_EQ(countStarted(d, kClick), clicks);
    EXPECT_EQ(countStarted(d, "other button.mp3"), panelClicks);
    EXPECT_FALSE(d["next_scene"]);
    EXPECT_NE(gate(d), nullptr);
    EXPECT_EQ(countJournal(d, "openURL"), 0);
}

TEST_F(ParentalGateTest, AWrongNumberTheCloseButtonOrTheBackKeyReturnWithNothingOpened) {
    struct Way {
        const char* name;
        std::function<std::string(const json&)> act;
        const char* sound;
    };
    const std::vector<Way> ways = {
        {"a wrong number", [](const json& g) { return tapAnswer(g, false); },
         game::ParentalGate::kWrongSound},
        {"the close button",
         [](const json& g) {
             const json* close = findNode(g, [](const json& n) { return n["picture"] == "gate_close.png"; });
             return tapAt(box(*close));
         },
         kClick},
        {"the back key", [](const json&) { return std::string("key back\n"); }, nullptr},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const json g = openGate();
        const int sounds = way.sound ? countStarted(dump(), way.sound) : 0;
        script(way.act(g) + "wait 0.3");
        const json d = dump();
        EXPECT_EQ(gate(d), nullptr);
        if (way.sound) {
            EXPECT_EQ(countStarted(d, way.sound), sounds + 1);
        }
        EXPECT_EQ(countJournal(d, "openURL"), 0);
        EXPECT_EQ(countJournal(d, "getInstance"), 0);  // the back key did not leave the game
        EXPECT_EQ(d["screen_class"], "MainScreen");
        EXPECT_FALSE(d["next_scene"]);
    }
    usleep(200000);
    EXPECT_EQ(browserNotes(), "");

    // The screen is as it was: a new gate can be passed, once, and the back key leaves the game again.
    const json g = openGate();
    script(tapAnswer(g) + "wait 0.3\n" + tapAnswer(g) + "wait 0.3");
    json d = dump();
    EXPECT_EQ(countJournal(d, "openURL"), 1);
    for (int i = 0; i < 500 && browserNotes().empty(); ++i) usleep(10000);
    usleep(200000);
    EXPECT_EQ(browserNotes(), std::string(KORVALIN_PRIVACY_URL) + "\n");
    script("key back\nwait 0.1");
    EXPECT_EQ(countJournal(dump(), "getInstance"), 1);
}

}  // namespace
}  // namespace screens_test
