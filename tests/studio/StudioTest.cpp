// The design studio through the headless host: the real game launched, the studio opened on a saved
// room picture, fingers and script events on the real scene, pixels read back from the surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/HostServices.h"
#include "game/app/GameState.h"
#include "game/second_room/Playarea2.h"
#include "game/studio/Design.h"
#include "game/ui/ZelImage.h"
#include "game/ui/ZelScroll.h"
#include "game/ui/ZelScrollingMenu.h"
#include "platform/desktop/PicturesFolder.h"
#include "tests/support/DumpQuery.h"
#include "tests/support/GameHost.h"
#include "tests/support/OnScreen.h"
#include "tests/support/ScratchDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using test_support::centreOf;

// A room picture of the window's size: sky, floor and a big pink shape, opaque.
void writeRoomPicture(const std::string& path) {
    // Rows count from the top here: the floor starts below row 700 and the pink disc has its
    // centre at row 420 and a radius of 180. The sky's green rises by one every 16 rows, so a
    // shift of 55 rows changes it by 3 or 4, which the tolerance of 2 in the picture comparisons
    // can tell apart.
    const int w = 768, h = 1024;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const bool floor = y > 700;
            const int dx = x - 384, dy = y - 420;
            const bool shape = dx * dx + dy * dy < 180 * 180;
            p[0] = shape ? 240 : floor ? 150 : 120;
            p[1] = shape ? 170 : floor ? 110 : uint8_t(180 + y / 16);
            p[2] = shape ? 180 : floor ? 70 : 235;
            p[3] = 255;
        }
    }
    Image image;
    image.initWithRawData(std::move(rgba), w, h, false);
    ASSERT_TRUE(image.saveToFile(path));
}

// Builds one script line, for example "down 0 150 700" and a line break. The stream writes six
// significant digits, so computed positions reach the host slightly rounded; the pinch tests allow
// for that with tolerances.
std::string line(const char* command, std::initializer_list<float> numbers) {
    std::ostringstream out;
    out << command;
    for (float n : numbers) out << ' ' << n;
    out << '\n';
    return out.str();
}

// The tests share one running game and one scratch folder, made once for the suite, while each
// test writes the room picture afresh and opens its own studio. Input goes in as script text or
// taps, and results come back from the studio's getters, the drawing surface or screenshots. What
// a test leaves in the folder, the pictures or the host's sound counts is still there for the next
// one, so tests compare differences or clean up first.
class StudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder has to exist before the host, whose options are built from its path.
        dataDir = new test_support::ScratchDir;
        host = new test_support::GameHost(test_support::hostOptions(dataDir->path()));
        ASSERT_TRUE(host->startGame());
        host->step();
    }
    static void TearDownTestSuite() {
        // Taken down in the opposite order of the set-up, so the folder outlives the host that was
        // given it.
        delete host;
        host = nullptr;
        delete dataDir;
        dataDir = nullptr;
    }

    // Written again for each test, because one test deletes the picture and puts garbage in its
    // place.
    void SetUp() override { writeRoomPicture(roomPicturePath()); }

    // The names are joined without a separator, so this relies on the folder's path ending in one.
    static std::string roomPicturePath() { return dataDir->path() + Design::kRoomPictureFile; }

    // A new studio as the running scene, past the first second (the back key's delay).
    Design* openStudio() {
        // The new scene is looked up after two steps rather than straight after the call. The
        // studio is expected as the scene's first child; the result is null when the scene is
        // empty or that child is another type, so callers check it where it matters. The pointer
        // is not owned by the test.
        Director::getInstance()->replaceScene(Design::scene());
        host->step(2);
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<Design*>(scene->getChildren().front());
    }

    // A fatal assertion in a helper ends just the helper: the failure is recorded, but the calling
    // test runs on.
    void script(const std::string& text) { ASSERT_TRUE(host->script(text)); }
    // Finger 0 down at the first point, one move event per further point, up at the last.
    void stroke(const std::vector<Vec2>& points) {
        // Needs at least one point, as it reads the first and the last. With a single point no
        // move is sent, which makes it a tap; with several, the finger lifts exactly where the
        // last move put it.
        std::string text = line("down 0", {points.front().x, points.front().y});
        for (size_t i = 1; i < points.size(); ++i) text += line("move 0", {points[i].x, points[i].y});
        text += line("up 0", {points.back().x, points.back().y});
        script(text);
    }
    // Taps the button's centre on screen, so the button has to be showing and not scrolled away or
    // covered at that moment.
    void press(const Node* button) { host->tap(centreOf(button)); }

    // Points are given as on screen, with y going up, while the image asked for here has its top
    // row first. On a surface 1024 high, y 700 is read from row 1024 - 1 - 700 = 323. The caller
    // owns the image that newImage returns, hence the release after the pixel is copied.
    static Color4B surfacePixel(Design* design, Vec2 p) {
        Image* image = design->getDrawingSurface()->newImage(true);
        const Color4B c = image->pixelAt(int(p.x), image->getHeight() - 1 - int(p.y));
        image->release();
        return c;
    }
    static bool surfaceIsEmpty(Design* design) {
        Image* image = design->getDrawingSurface()->newImage(true);
        bool empty = true;
        // Starts at byte 3 and goes in fours, so it reads just the alpha of each pixel, and stops
        // at the first one that is not zero. Colour left under zero alpha would still count as
        // empty.
        for (size_t i = 3; i < image->getData().size() && empty; i += 4) empty = image->getData()[i] == 0;
        image->release();
        return empty;
    }

    static MenuItem* colourButton(Design* d, int tag) {
        // The cast is unchecked: the tag has to belong to a menu item of the upper strip, the
        // layer that holds the buttons pressed here.
        return static_cast<MenuItem*>(d->getColourStripUpper()->getStripMenu()->getChildByTag(tag));
    }
    static MenuItem* category(Design* d, int tag) {
        return static_cast<MenuItem*>(d->getCategoryMenu()->getChildByTag(tag));
    }
    static MenuItem* stickerButton(Design* d, int tag) {
        // The tag picks the strip: 3002 is looked up in the first sticker strip, 4003 in the
        // second.
        ZelScroll* strip = tag < 4000 ? d->getFirstStickerStrip() : d->getSecondStickerStrip();
        return static_cast<MenuItem*>(strip->getStripMenu()->getChildByTag(tag));
    }
    // Opens the sticker strip of the button tagged `tag` and places its sticker (buttons on screen
    // at the strip's start); it lands at (370, 450).
    Sprite* placeSticker(Design* d, int tag = 3002) {
        // Pressing the category first also puts the strip back to its start, which brings the
        // low-numbered buttons on screen. The wait of 0.6 seconds outlasts the sticker's flight,
        // so callers get it at rest. A tap that misses shows up as an unchanged count, reported
        // with the button's x; the function then still returns the last sticker there is.
        press(category(d, tag < 4000 ? 103 : 104));
        host->advance(0.1f);
        const int before = d->getStickerCount();
        press(stickerButton(d, tag));
        host->advance(0.6f);
        EXPECT_EQ(d->getStickerCount(), before + 1)
            << "sticker button " << tag << " at x " << centreOf(stickerButton(d, tag)).x;
        return d->getSticker(d->getStickerCount() - 1);
    }

    // Static because the suite's set-up and tear-down are static and run without a test object.
    static test_support::ScratchDir* dataDir;
    static test_support::GameHost* host;
};
test_support::ScratchDir* StudioTest::dataDir = nullptr;
test_support::GameHost* StudioTest::host = nullptr;

// Allows a small rounding error in the colour channels but none in alpha: paint has to be fully
// opaque where it is sampled, so points are chosen well inside a stroke.
void expectColour(Color4B c, Color3B expected, int tolerance = 3) {
    EXPECT_NEAR(c.r, expected.r, tolerance);
    EXPECT_NEAR(c.g, expected.g, tolerance);
    EXPECT_NEAR(c.b, expected.b, tolerance);
    EXPECT_EQ(c.a, 255);
}

// The wheel has six legs of 255 steps, and on each leg one channel runs up or down by one per
// step. It starts at red, where blue rises first, so step 255 is magenta and step 1530 is red
// again.
TEST(HueCycle, WalksTheColourWheelIn1530Steps) {
    studio::HueCycle hue;
    const std::vector<std::pair<int, Color3B>> corners = {
        {255, {255, 0, 255}}, {510, {0, 0, 255}},    {765, {0, 255, 255}},
        {1020, {0, 255, 0}},  {1275, {255, 255, 0}}, {1530, {255, 0, 0}},
    };
    // Counts on from corner to corner; it is not reset, as the table gives the total number of
    // steps since the start.
    int steps = 0;
    for (const auto& [at, colour] : corners) {
        while (steps < at) hue.step(), ++steps;
        EXPECT_EQ(hue.colour(), colour) << "after " << at << " steps";
    }
    // After the sixth leg the phase is back at 1 and not at 7, and the next step raises blue
    // again.
    EXPECT_EQ(hue.phase, 1);
    hue.step();
    EXPECT_EQ(hue.colour(), (Color3B{255, 0, 1}));
}

TEST_F(StudioTest, OpensOnTheRoomPictureWithTheColourStripShowing) {
    Design* d = openStudio();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->getRoomPicture()->getTexture()->isPlaceholder());
    // The window's centre is (384, 512); the picture stands 55 units above it. The picture
    // comparisons in this file subtract the same 55.
    EXPECT_EQ(d->getRoomPicture()->getPosition(), Vec2(384, 567));
    EXPECT_TRUE(d->getColourStripLower()->getStripMenu()->isVisible());
    EXPECT_TRUE(d->getColourStripUpper()->getStripMenu()->isVisible());
    EXPECT_FALSE(d->getBrushStrip()->getStripMenu()->isVisible());
    EXPECT_FALSE(d->getFirstStickerStrip()->getStripMenu()->isVisible());
    EXPECT_FALSE(d->getSecondStickerStrip()->getStripMenu()->isVisible());
    // No pencil has been pressed yet, so this is the colour the first stroke paints with.
    EXPECT_EQ(d->getCurrentColour(), (Color3B{38, 43, 26}));
    EXPECT_TRUE(surfaceIsEmpty(d));

    // The strip globals follow the studio on screen, also once the one before it is gone.
    Design* next = openStudio();
    host->step(2);
    EXPECT_EQ(Paint1_Button_Panel_Menu, next->getColourStripLower()->getStripMenu());
    EXPECT_EQ(Paint2_Button_Panel_Menu, next->getColourStripUpper()->getStripMenu());
    EXPECT_EQ(Brush_Button_Panel_Menu, next->getBrushStrip()->getStripMenu());
    EXPECT_EQ(Buttons_Button_Panel_Menu, next->getFirstStickerStrip()->getStripMenu());
    EXPECT_EQ(Stickers_Button_Panel_Menu, next->getSecondStickerStrip()->getStripMenu());
    // With an empty scene running there is no newer studio to take the global over, so it has to
    // be null and not point at a menu that has gone.
    Director::getInstance()->replaceScene(Scene::create());
    host->step(2);
    EXPECT_EQ(Paint2_Button_Panel_Menu, nullptr);
}

TEST_F(StudioTest, ThePaintButtonCarriesTheSecondRoomsPictureIntoTheStudio) {
    var_leg_selection = 2;
    var_common = 3;
    select_finger = 30;
    Director::getInstance()->replaceScene(Playarea2::scene());
    host->step(3);
    auto* room = dynamic_cast<Playarea2*>(Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_NE(room, nullptr);
    // The handler is called directly instead of tapping its button, so this test does not depend
    // on where the button stands. The call both saves the room's picture and leads to the studio,
    // which is the running scene two steps later.
    room->method_paint_menu(nullptr);
    host->step(2);
    Scene* scene = Director::getInstance()->getRunningScene();
    auto* d = dynamic_cast<Design*>(scene->getChildren().front());
    ASSERT_NE(d, nullptr);

    // The studio shows the saved picture 55 units higher than the room stood.
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(roomPicturePath()));
    const std::string shot = std::string(STUDIO_SHOTS_DIR) + "/studio_from_second_room.png";
    ASSERT_TRUE(host->screenshot(shot));
    Image shown;
    ASSERT_TRUE(shown.initWithImageFile(shot));
    // Both images have their top row first. The screen point (200, 600) is row 1023 - 600 = 423 of
    // the screenshot, and the same part of the room is row 1023 - 545 = 478 of the saved picture.
    for (const Vec2 p : {Vec2(200, 600), Vec2(384, 700), Vec2(600, 900)}) {
        const Color4B a = shown.pixelAt(int(p.x), 1023 - int(p.y));
        const Color4B b = saved.pixelAt(int(p.x), 1023 - int(p.y - 55));
        EXPECT_NEAR(a.r, b.r, 2);
        EXPECT_NEAR(a.g, b.g, 2);
        EXPECT_NEAR(a.b, b.b, 2);
    }
}

TEST_F(StudioTest, OpensOnAnEmptyPictureWhenTheRoomPictureIsMissingOrUnreadable) {
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    // First the picture is absent, then it exists but cannot be decoded. Both have to end in a
    // usable studio and a log line that names the file.
    for (const bool garbage : {false, true}) {
        SCOPED_TRACE(garbage ? "unreadable" : "missing");
        fs::remove(roomPicturePath());
        if (garbage) std::ofstream(roomPicturePath()) << "not a picture at all";
        lines.clear();
        Design* d = openStudio();
        ASSERT_NE(d, nullptr);
        bool logged = false;
        // Other parts of the game may log too while the scene changes, so one line that starts
        // with the studio's prefix and names the picture is enough.
        for (const auto& l : lines)
            logged |= l.rfind("STUDIO: ", 0) == 0 && l.find(Design::kRoomPictureFile) != std::string::npos;
        EXPECT_TRUE(logged);
        EXPECT_FALSE(d->getRoomPicture()->getTexture()->isPlaceholder());

        // The empty picture is white paper, and painting on it works.
        const std::string shot = dataDir->path() + "empty.png";
        ASSERT_TRUE(host->screenshot(shot));
        Image image;
        ASSERT_TRUE(image.initWithImageFile(shot));
        // Sampled before the test paints, at the screen point (384, 600), which the room picture
        // would cover with pink.
        const Color4B paper = image.pixelAt(384, 1024 - 1 - 600);
        EXPECT_EQ(paper.r, 255);
        EXPECT_EQ(paper.g, 255);
        EXPECT_EQ(paper.b, 255);
        stroke({{200, 600}, {260, 600}});
        EXPECT_FALSE(surfaceIsEmpty(d));
    }
    setLogSink(nullptr);
}

TEST_F(StudioTest, FindsTheRoomPictureWhenTheDataFolderWasGivenRelatively) {
    // `--data-dir data` names a folder under the working directory: the picture the second room
    // saves there must be found again by the studio.
    const std::string absolute = FileUtils::getInstance().getWritablePath();
    const fs::path relative = fs::relative(absolute, fs::current_path());
    ASSERT_TRUE(relative.is_relative());
    FileUtils::getInstance().setWritablePath(relative.string());
    // Setting a relative folder has to store it as an absolute path; otherwise the picture would
    // be looked up by a path that depends on who resolves it.
    EXPECT_EQ(FileUtils::getInstance().getWritablePath().front(), '/');
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    Design* d = openStudio();
    // The log sink and the writable path are shared by the whole process, and the sink holds a
    // reference to a local vector. Both are put back before the next assertion that could leave
    // the test.
    setLogSink(nullptr);
    FileUtils::getInstance().setWritablePath(absolute);
    ASSERT_NE(d, nullptr);
    for (const auto& l : lines) EXPECT_NE(l.rfind("STUDIO: ", 0), 0u) << l;

    // The pink shape of the saved picture shows, 55 units higher than it was drawn.
    const std::string shot = dataDir->path() + "relative.png";
    ASSERT_TRUE(host->screenshot(shot));
    Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    // Rows are counted from the top on both sides here, so raising the picture is a subtraction:
    // the disc's centre moves from row 420 to row 365.
    const Color4B pink = image.pixelAt(384, 420 - 55);
    EXPECT_NEAR(pink.r, 240, 2);
    EXPECT_NEAR(pink.g, 170, 2);
    EXPECT_NEAR(pink.b, 180, 2);
}

TEST_F(StudioTest, FirstStrokeUsesTheLastPencilsColourAndATapLeavesNoMark) {
    Design* d = openStudio();
    // A tap is a down and an up with no move between them, and it is the move that stamps the
    // brush.
    host->tap(Vec2(300, 800));
    host->step();
    EXPECT_TRUE(surfaceIsEmpty(d));

    stroke({{150, 700}, {250, 700}, {350, 700}});
    expectColour(surfacePixel(d, {250, 700}), {38, 43, 26});
    expectColour(surfacePixel(d, {350, 700}), {38, 43, 26});  // the last stamp lies at the finger
    EXPECT_EQ(surfacePixel(d, {250, 900}).a, 0);
}

TEST_F(StudioTest, EraserRemovesPaintAndKeepsTheColour) {
    Design* d = openStudio();
    // Buttons 2001 and 2002 are the eraser and the multicolour pencil; the plain colours used in
    // these tests have higher tags.
    press(colourButton(d, 2003));  // red
    stroke({{150, 700}, {350, 700}});
    expectColour(surfacePixel(d, {250, 700}), {235, 0, 0});

    press(colourButton(d, 2001));
    stroke({{150, 700}, {350, 700}});
    EXPECT_EQ(surfacePixel(d, {250, 700}).a, 0);
    // The eraser works through its own blend and leaves the chosen colour alone, so painting can
    // resume with red.
    EXPECT_EQ(d->getCurrentColour(), (Color3B{235, 0, 0}));

    // Back to paint through the multicolour pencil: its strokes start in the colour chosen last.
    press(colourButton(d, 2002));
    // The finger is only put down, so the template is read at the start of a stroke, before a move
    // could step the hue. The paint blend must be back by then, or the pencil would go on erasing.
    // The finger is lifted afterwards to end the touch.
    script("down 0 200 500\n");
    EXPECT_EQ(d->getBrushTemplate()->getColor(), (Color3B{235, 0, 0}));
    EXPECT_EQ(d->getBrushTemplate()->getBlendFunc(), studio::kPaintBlend);
    script("up 0 200 500\n");
}

TEST_F(StudioTest, MulticolourStrokeCyclesTheHuesOneStampAtATime) {
    Design* d = openStudio();
    press(colourButton(d, 2002));
    ASSERT_TRUE(d->isMulticolour());
    // One move of 300 units: 301 stamps, 301 hue steps, all in one draw call.
    script("down 0 100 700\n");
    // The counters are compared as differences around the move alone, so the drawing done before
    // it does not count.
    const Renderer::Stats before = Director::getInstance()->getRenderer()->stats();
    script("move 0 400 700\n");
    const Renderer::Stats after = Director::getInstance()->getRenderer()->stats();
    EXPECT_EQ(after.quads - before.quads, 301u);
    EXPECT_EQ(after.drawCalls - before.drawCalls, 1u);
    script("up 0 400 700\n");
    // 301 steps are one full leg of 255, red to magenta, and 46 steps of the second, where red
    // falls: 255 - 46 = 209.
    EXPECT_EQ(d->getHueCycle().colour(), (Color3B{209, 0, 255}));
    EXPECT_EQ(d->getHueCycle().phase, 2);
    // By x 150 the cycle has made about 50 steps, roughly (255, 0, 50); by x 390 about 290 steps,
    // roughly (220, 0, 255). The bounds are wide because stamps one unit apart overlap, and later
    // ones cover earlier ones.
    const Color4B early = surfacePixel(d, {150, 700}), late = surfacePixel(d, {390, 700});
    EXPECT_GT(early.r, 200);
    EXPECT_LT(early.b, 120);  // still red going magenta
    EXPECT_GT(late.b, 200);   // past magenta towards blue
    EXPECT_LT(late.r, 235);

    stroke({{100, 600}, {200, 600}});  // the cycle goes on where it stopped
    // 100 units give 101 stamps, so red falls on from 209 to 108. A cycle that began anew with the
    // stroke would end at (255, 0, 101).
    EXPECT_EQ(d->getHueCycle().colour(), (Color3B{108, 0, 255}));
}

TEST_F(StudioTest, EveryCategoryResetsEveryStrip) {
    Design* d = openStudio();
    ZelScroll* colours = d->getColourStripUpper();
    const Vec2 start = colours->getStartPosition();
    // Pulls the strip 45 units to the left in several moves. It has to be well off its start, or
    // the later check that strips return there would prove nothing.
    script("down 0 400 190\nmove 0 380 190\nmove 0 360 190\nmove 0 355 190\nup 0 355 190\n");
    host->advance(0.3f);
    ASSERT_LT(colours->getStripMenu()->getPositionX(), start.x - 40);
    // One finger drags both layers of the colour strip in step.
    EXPECT_EQ(d->getColourStripLower()->getStripMenu()->getPosition(),
              colours->getStripMenu()->getPosition());

    // Ends with 101, the strip that was dragged, so its return to the start is also checked while
    // it is the one showing.
    const std::vector<std::pair<int, std::vector<ZelScroll*>>> shown = {
        {102, {d->getBrushStrip()}},
        {103, {d->getFirstStickerStrip()}},
        {104, {d->getSecondStickerStrip()}},
        {101, {d->getColourStripLower(), d->getColourStripUpper()}},
    };
    for (const auto& [tag, visible] : shown) {
        SCOPED_TRACE(tag);
        press(category(d, tag));
        host->advance(0.1f);
        // Looks at the hidden strips as well: they have to refuse drags, or a finger on the
        // visible strip would also move the ones behind it, and they have to be back at their
        // start.
        for (ZelScroll* strip : {d->getBrushStrip(), d->getColourStripLower(), d->getColourStripUpper(),
                                 d->getFirstStickerStrip(), d->getSecondStickerStrip()}) {
            const bool shows = std::find(visible.begin(), visible.end(), strip) != visible.end();
            EXPECT_EQ(strip->getStripMenu()->isVisible(), shows);
            EXPECT_EQ(strip->isDragDisabled(), !shows);
            EXPECT_EQ(strip->getStripMenu()->getPosition(), strip->getStartPosition());
        }
    }
}

TEST_F(StudioTest, ClearingTwiceIsHarmlessAndStickerTagsStayUnique) {
    Design* d = openStudio();
    Sprite* first = placeSticker(d, 3002);
    Sprite* second = placeSticker(d, 4003);
    // Runs at y 700, away from both stickers at (370, 450). A stroke that began on a sticker would
    // drag it and paint nothing.
    stroke({{150, 700}, {350, 700}});
    ASSERT_FALSE(surfaceIsEmpty(d));

    // The second press finds an empty surface and stickers that are already parked.
    press(category(d, 105));
    press(category(d, 105));
    host->step();
    EXPECT_TRUE(surfaceIsEmpty(d));
    // Clearing moves the stickers far outside the window and leaves them children of the studio.
    for (Sprite* s : {first, second}) {
        EXPECT_GT(s->getPositionX(), 1e7f);
        EXPECT_GT(s->getPositionY(), 1e7f);
        EXPECT_EQ(s->getParent(), d);  // parked, not removed
    }
    EXPECT_TRUE(d->getSecondStickerStrip()->getStripMenu()->isVisible());  // the strip stays

    Sprite* third = placeSticker(d, 3004);
    // Tags count up from 999999 in order of placing, and a clear does not start the count again.
    // Otherwise the third sticker would share a tag with a parked one.
    EXPECT_EQ(first->getTag(), 999999);
    EXPECT_EQ(second->getTag(), 1000000);
    EXPECT_EQ(third->getTag(), 1000001);
    EXPECT_EQ(third->getPosition(), Vec2(370, 450));
}

TEST_F(StudioTest, ClearDuringAStickersFlightKeepsItParked) {
    Design* d = openStudio();
    press(category(d, 103));
    host->advance(0.1f);
    // No time passes between this tap and the clear, so the sticker is still in flight;
    // placeSticker would wait for the landing. If the clear left the flight running, it would
    // carry the parked sticker back to (370, 450).
    press(stickerButton(d, 3002));
    press(category(d, 105));
    host->advance(0.6f);
    EXPECT_GT(d->getSticker(0)->getPositionX(), 1e7f);
}

TEST_F(StudioTest, NewStickerFliesFromTheFingerAndTheNewestWinsTheHitTest) {
    Design* d = openStudio();
    press(category(d, 103));
    host->advance(0.1f);
    MenuItem* button = stickerButton(d, 3004);
    const Vec2 finger = centreOf(button);
    host->tap(finger);
    Sprite* sticker = d->getSticker(0);
    ASSERT_NE(sticker, nullptr);
    // Checked before time is advanced: the flight starts at the finger that tapped the button.
    EXPECT_EQ(sticker->getPosition(), finger);
    EXPECT_NE(sticker->getPictureName().find("Category1_Clip_Art_4.png"), std::string::npos);
    // The flight is still under way after 0.25 seconds and over by 0.55. Tests that wait 0.6
    // seconds for a landing depend on this.
    host->advance(0.25f);
    EXPECT_NE(sticker->getPosition(), Vec2(370, 450));
    host->advance(0.3f);
    EXPECT_EQ(sticker->getPosition(), Vec2(370, 450));

    press(category(d, 104));
    host->advance(0.1f);
    press(stickerButton(d, 4002));
    host->advance(0.6f);
    Sprite* later = d->getSticker(1);
    EXPECT_NE(later->getPictureName().find("Category2_Clip_Art_2.png"), std::string::npos);
    // Both stickers lie at (370, 450), so the touch hits both and has to select the one placed
    // later. Lifting the finger sets the selected tag back to 0, which means none.
    script("down 0 370 450\n");
    EXPECT_EQ(d->getSelectedStickerTag(), later->getTag());
    script("up 0 370 450\n");
    EXPECT_EQ(d->getSelectedStickerTag(), 0);
}

TEST_F(StudioTest, StickerDraggedIntoThePanelsStaysButTurns) {
    Design* d = openStudio();
    Sprite* sticker = placeSticker(d);
    // A finger at y 300 or 305 is too low for the sticker, and at 311 it is accepted again. The
    // refused moves still turn the picture by their sideways direction: 370 to 380 mirrors it, 380
    // to 375 turns it back.
    script("down 0 370 450\nmove 0 380 300\n");
    EXPECT_EQ(sticker->getPosition(), Vec2(370, 450));
    EXPECT_TRUE(sticker->isFlippedX());  // moving right
    script("move 0 375 305\n");
    EXPECT_FALSE(sticker->isFlippedX());
    script("move 0 375 311\n");
    // The sticker was picked up at its centre, so it rejoins the finger exactly; the refused moves
    // have not left it lagging behind.
    EXPECT_EQ(sticker->getPosition(), Vec2(375, 311));
    EXPECT_FALSE(sticker->isFlippedX());  // straight up
    script("move 0 420 500\nup 0 420 500\n");
    EXPECT_EQ(sticker->getPosition(), Vec2(420, 500));
    EXPECT_TRUE(sticker->isFlippedX());
    EXPECT_TRUE(surfaceIsEmpty(d));  // dragging a sticker paints nothing
}

TEST_F(StudioTest, PinchStaysBetweenOnceAndThreeTimesAndKeepsTheFingersPoints) {
    Design* d = openStudio();
    Sprite* sticker = placeSticker(d);
    // A tenth of the width to either side of the centre keeps both fingers on the sticker at its
    // normal size, and they start 2a apart.
    const float a = sticker->getContentSize().width * 0.1f;  // well inside the sticker
    const float x = 370, y = 450;

    std::string text = line("down 0", {x - a, y}) + line("down 1", {x + a, y});
    text += line("move 0", {x - 2 * a, y, 1, x + 2 * a, y});  // twice as far apart
    script(text);
    EXPECT_NEAR(sticker->getScale(), 2.f, 1e-4f);
    EXPECT_NEAR(sticker->getPositionX(), x, 1e-3f);
    EXPECT_EQ(d->getTouchMode(), 2);

    // Going from 4a to 16a apart would multiply the scale of 2 by four; it stops at 3. The next
    // move brings the fingers to a apart, which would shrink it far below normal size; it stops at
    // 1.
    script(line("move 0", {x - 8 * a, y, 1, x + 8 * a, y}));
    EXPECT_FLOAT_EQ(sticker->getScale(), 3.f);
    EXPECT_NEAR(sticker->getPositionX(), x, 1e-3f);
    script(line("move 0", {x - a / 2, y, 1, x + a / 2, y}));
    EXPECT_FLOAT_EQ(sticker->getScale(), 1.f);
    EXPECT_NEAR(sticker->getPositionX(), x, 1e-3f);

    // One finger moving away from the other: the sticker grows about the still finger.
    script(line("move 0", {x - a, y, 1, x + a / 2, y}));
    const float grown = sticker->getScale();
    EXPECT_NEAR(grown, 1.5f, 1e-4f);
    EXPECT_NEAR(sticker->getPositionX(), x - a / 4, 1e-2f);  // the still finger's point stays under it
    script(line("up 1", {x + a / 2, y}) + line("up 0", {x - a, y}));
    EXPECT_EQ(d->getTouchMode(), 1);

    // A first finger outside the sticker does not resize it.
    const float outside = sticker->getBoundingBox().size.width;
    script(line("down 0", {x - outside, y}) + line("down 1", {x + a, y}) +
           line("move 0", {x - 2 * outside, y, 1, x + 3 * a, y}) + line("up 1", {x + 3 * a, y}) +
           line("up 0", {x - 2 * outside, y}));
    EXPECT_FLOAT_EQ(sticker->getScale(), grown);
}

TEST_F(StudioTest, BackKeyDoesNothingAndHomeReturnsToTheMainScreen) {
    Design* d = openStudio();
    host->advance(1.2f);  // past the back key's first second
    host->keyBack();
    host->step(2);
    // The same studio object still has to be the running scene's first child, so a fresh studio in
    // its place would fail too.
    ASSERT_EQ(Director::getInstance()->getRunningScene()->getChildren().front(), d);

    press(d->getHomeButton());
    host->step(2);
    Scene* scene = Director::getInstance()->getRunningScene();
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_STREQ(scene->getChildren().front()->className(), "MainScreen");
}

// The pictures the studio kept, oldest first.
std::vector<fs::path> keptPictures(const test_support::GameHost& host) {
    std::vector<fs::path> files;
    // Pictures are kept in a folder named after their title. If nothing has been saved yet the
    // folder may not exist, and the list is empty.
    const fs::path folder = fs::path(host.options().picturesDir) / Design::kPictureTitle;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    // Two saves in quick succession can carry the same write time; the shorter path then counts as
    // the older.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return fs::last_write_time(a) < fs::last_write_time(b) ||
               (fs::last_write_time(a) == fs::last_write_time(b) && a.string().size() < b.string().size());
    });
    return files;
}

TEST_F(StudioTest, SaveKeepsThePictureAsTheChildSeesItWithoutButtonsOrPanels) {
    // The pictures folder belongs to the shared host, so pictures kept by earlier tests have to go
    // before the count can start from none.
    fs::remove_all(fs::path(host->options().picturesDir));
    Design* d = openStudio();
    press(colourButton(d, 2003));  // red
    stroke({{150, 700}, {350, 700}});
    Sprite* sticker = placeSticker(d, 3002);
    // The host counts sounds over its whole run, so the check further down looks for one more than
    // this.
    const int shutters = test_support::countStarted(host->dump(), Design::kShutterSound);

    // The save button's own touch paints nothing, even when the finger slides off it.
    const Vec2 save = centreOf(d->getSaveButton());
    EXPECT_FALSE(d->getSaveButton()->getBoundingBox().intersectsRect(d->getHomeButton()->getBoundingBox()));
    // One picture is kept even though the finger lifts 150 units right of the button and 200 below
    // it. The pixel read next lies about two thirds along that path, where a stroke would have
    // left paint.
    script(line("down 0", {save.x, save.y}) + line("move 0", {save.x + 150, save.y - 200}) +
           line("up 0", {save.x + 150, save.y - 200}));
    EXPECT_EQ(surfacePixel(d, {save.x + 100, save.y - 130}).a, 0);

    const std::vector<fs::path> kept = keptPictures(*host);
    ASSERT_EQ(kept.size(), 1u);
    const std::string name = kept[0].filename().string();
    // The time in the name changes from run to run, so the test checks the fixed beginning, the
    // century and the total length.
    EXPECT_EQ(name.rfind("Korvalin 20", 0), 0u) << name;  // "Korvalin 2026-12-30 11-29-45.png"
    EXPECT_EQ(name.size(), std::string("Korvalin 2026-12-30 11-29-45.png").size()) << name;

    // The picture: the room (raised 55 units as the studio shows it), the paint and the sticker,
    // and the room again where the home button, the save button and the panels are on screen.
    Image picture;
    ASSERT_TRUE(picture.initWithImageFile(kept[0].string()));
    ASSERT_EQ(picture.getWidth(), 768);
    ASSERT_EQ(picture.getHeight(), 1024);
    Image room;
    ASSERT_TRUE(room.initWithImageFile(roomPicturePath()));
    const auto at = [](const Image& image, Vec2 p) { return image.pixelAt(int(p.x), 1023 - int(p.y)); };
    expectColour(at(picture, {250, 700}), {235, 0, 0});
    EXPECT_EQ(at(picture, sticker->getPosition()).a, 255);
    // The blue channel has to differ from the room behind the sticker, which shows that the
    // sticker itself was drawn into the picture.
    EXPECT_NE(at(picture, sticker->getPosition()).b, at(room, sticker->getPosition() - Vec2(0, 55)).b);
    // The first four points are covered by buttons and panels on screen, and the last is bare
    // room. In the kept picture each has to show the room, read 55 units lower: (384, 64) is
    // compared with (384, 9).
    for (const Vec2 p : {centreOf(d->getHomeButton()), save, Vec2(384, 64), Vec2(384, 189), Vec2(600, 900)}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        const Color4B a = at(picture, p), b = at(room, p - Vec2(0, 55));
        EXPECT_NEAR(a.r, b.r, 2);
        EXPECT_NEAR(a.g, b.g, 2);
        EXPECT_NEAR(a.b, b.b, 2);
    }

    // The child sees it worked: the shutter, and a white flash that fades.
    EXPECT_EQ(test_support::countStarted(host->dump(), Design::kShutterSound), shutters + 1);
    const std::string shot = std::string(STUDIO_SHOTS_DIR) + "/studio_saved_flash.png";
    ASSERT_TRUE(host->screenshot(shot));
    Image flash;
    ASSERT_TRUE(flash.initWithImageFile(shot));
    // This spot lies in the pink disc, whose green is 170, so white laid over it has room to show.
    // Red is already at 240 and could rise by no more than 15.
    EXPECT_GT(at(flash, {384, 600}).g, at(room, {384, 545}).g + 20);
    host->advance(0.5f);
    // Counts the layers themselves, so the flash has to be removed from the studio when it ends
    // and not merely become transparent.
    int flashes = 0;
    for (Node* child : d->getChildren()) flashes += std::string(child->className()) == "LayerColor";
    EXPECT_EQ(flashes, 0);

    // A second save is a second picture; the first stays as it was.
    const std::string first = kept[0].string();
    const auto firstTime = fs::last_write_time(first);
    press(d->getSaveButton());
    ASSERT_EQ(keptPictures(*host).size(), 2u);
    // An unchanged write time shows that the second save did not write over the first picture.
    EXPECT_EQ(fs::last_write_time(first), firstTime);
}

TEST_F(StudioTest, AFailedSaveIsOneLogLineAndAGentleCardAndTheStudioGoesOn) {
    Design* d = openStudio();
    stroke({{150, 700}, {350, 700}});
    // A file where the pictures folder should be: nothing can be kept there.
    std::ofstream(dataDir->path() + "not-a-folder") << "x";
    eng::desktop::PicturesFolder blocked(dataDir->path() + "not-a-folder");
    const HostServices hostOwn = hostServices();
    // A copy of the real services with one function replaced, so everything but keeping the
    // picture works as usual during the press.
    HostServices failing = hostOwn;
    failing.keepPicture = [&blocked](const std::vector<uint8_t>& png, const std::string& title) {
        return blocked.keep(png, title);
    };
    setHostServices(failing);
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    press(d->getSaveButton());
    // The sink and the services are global and refer to locals of this test, so both are restored
    // right after the press, before an assertion can end the test.
    setLogSink(nullptr);
    setHostServices(hostOwn);

    // Exactly one line for the whole press: the failure may not be logged a second time on its way
    // up. The line also has to name the path that could not be used.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("STUDIO: could not save the picture: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("not-a-folder"), std::string::npos) << lines[0];
    host->advance(0.4f);
    // Holds a reference because the card removes itself from the studio; without it the last check
    // of this test would read a destroyed sprite.
    RefPtr<Sprite> card;
    for (Node* child : d->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getPictureName().find(Design::kNotSavedPicture) != std::string::npos)
            card = sprite;
    }
    ASSERT_TRUE(card.get());
    // After 0.4 seconds the card has grown to nearly its full size, so the screenshot shows it in
    // place.
    EXPECT_GT(card->getScale(), 0.9f);
    ASSERT_TRUE(host->screenshot(std::string(STUDIO_SHOTS_DIR) + "/studio_not_saved.png"));

    // Nothing is lost and the studio goes on: the paint is there, more paint goes on, the card goes.
    expectColour(surfacePixel(d, {250, 700}), {38, 43, 26});
    press(colourButton(d, 2003));
    stroke({{150, 800}, {350, 800}});
    expectColour(surfacePixel(d, {250, 800}), {235, 0, 0});
    host->advance(3.f);
    EXPECT_EQ(card->getParent(), nullptr);
}

// The drawing surface's bytes as stored (premultiplied, bottom row first).
std::vector<uint8_t> surfaceBytes(Design* d) {
    Image* image = d->getDrawingSurface()->newImage(false);
    // The bytes are copied before the image is released, so a snapshot stays valid while the
    // surface is painted on.
    std::vector<uint8_t> bytes = image->getData();
    image->release();
    return bytes;
}

TEST_F(StudioTest, UndoTakesBackStrokesStickersAndAClearStepByStep) {
    Design* d = openStudio();
    // Snapshots are taken after each change to the paint and compared byte for byte later. The
    // strokes cross one another on purpose, so an undo that merely removed or repainted a stroke's
    // own area would not match.
    const std::vector<uint8_t> empty = surfaceBytes(d);
    press(colourButton(d, 2003));  // red
    stroke({{100, 700}, {300, 720}, {500, 690}});
    const std::vector<uint8_t> oneStroke = surfaceBytes(d);
    Sprite* sticker = placeSticker(d, 3002);
    press(category(d, 101));  // the colours again
    host->advance(0.1f);
    press(colourButton(d, 2001));  // the eraser, across the red
    stroke({{200, 600}, {220, 800}});
    const std::vector<uint8_t> erased = surfaceBytes(d);
    ASSERT_NE(erased, oneStroke);
    press(colourButton(d, 2005));  // blue, over the top
    stroke({{150, 650}, {450, 760}});
    const std::vector<uint8_t> twoColours = surfaceBytes(d);
    // Starts on the sticker, so it moves the sticker and leaves the paint as it was in the last
    // snapshot.
    script("drag 370 450 520 620 0.3\n");  // the sticker moved
    ASSERT_EQ(sticker->getPosition(), Vec2(520, 620));
    press(category(d, 105));  // clear
    host->step();
    ASSERT_TRUE(surfaceIsEmpty(d));
    // The six steps are the red stroke, the sticker, the eraser's stroke, the blue stroke, the
    // sticker's move and the clear. Choosing a category or a pencil is not a step.
    EXPECT_EQ(d->getUndoHistory().size(), 6u);

    // Each press takes back one step, newest first, to the very pixels there were.
    struct Back {
        const char* what;
        std::function<void()> check;
    };
    // The checks run in this order, one after each press, so the list has to mirror the actions
    // above from last to first.
    const std::vector<Back> backs = {
        {"the clear",
         [&] {
             // One press restores both what was painted and where the sticker stood, as the clear
             // had emptied the surface and parked the sticker in a single step.
             EXPECT_TRUE(surfaceBytes(d) == twoColours);
             EXPECT_EQ(sticker->getPosition(), Vec2(520, 620));
         }},
        {"the sticker's move", [&] { EXPECT_EQ(sticker->getPosition(), Vec2(370, 450)); }},
        {"the blue stroke", [&] { EXPECT_TRUE(surfaceBytes(d) == erased); }},
        {"the eraser's stroke", [&] { EXPECT_TRUE(surfaceBytes(d) == oneStroke); }},
        {"the sticker",
         [&] {
             EXPECT_EQ(sticker->getParent(), nullptr);
             EXPECT_EQ(d->getSticker(0), nullptr);
         }},
        {"the red stroke", [&] { EXPECT_TRUE(surfaceBytes(d) == empty); }},
    };
    // Taking back the placing removes the sticker from the studio, and the check after it still
    // asks for its parent. This reference keeps it alive until then.
    RefPtr<Sprite> keep(sticker);
    for (const Back& back : backs) {
        SCOPED_TRACE(back.what);
        press(d->getUndoButton());
        back.check();
    }
    EXPECT_TRUE(d->getUndoHistory().empty());
    press(d->getUndoButton());  // nothing left: nothing happens
    EXPECT_TRUE(surfaceIsEmpty(d));

    // The studio goes on as before: the next sticker takes the next tag, paint goes on.
    Sprite* next = placeSticker(d, 3004);
    // The sticker that was undone had tag 999999. Undo does not give its tag back, so the next one
    // gets 1000000.
    EXPECT_EQ(next->getTag(), 1000000);
    press(category(d, 101));
    host->advance(0.1f);
    press(colourButton(d, 2003));
    stroke({{100, 700}, {300, 700}});
    expectColour(surfacePixel(d, {200, 700}), {235, 0, 0});
}

TEST_F(StudioTest, UndoKeepsTwentyFiveStepsAndItsButtonPaintsNothing) {
    Design* d = openStudio();
    // 30 short strokes, each on its own line; the 25 newest can be taken back.
    std::vector<std::vector<uint8_t>> after;
    for (int i = 0; i < 30; ++i) {
        // Stroke i runs from x 100 + 10i to 160 + 10i at height 350 + 20i, so each changes the
        // surface and every snapshot in the list is different.
        stroke({{100.f + 10 * i, 350.f + 20 * i}, {160.f + 10 * i, 350.f + 20 * i}});
        after.push_back(surfaceBytes(d));
    }
    EXPECT_EQ(d->getUndoHistory().size(), studio::kUndoDepth);
    EXPECT_GE(studio::kUndoDepth, 20u);
    // The button's own touch paints nothing, even dragged off it.
    const Vec2 undo = centreOf(d->getUndoButton());
    for (int i = 0; i < 25; ++i)
        script(line("down 0", {undo.x, undo.y}) + line("move 0", {undo.x + 200, undo.y - 300}) +
               line("up 0", {undo.x + 200, undo.y - 300}));
    // Of 30 strokes, 25 are taken back and five remain; the fifth stroke's snapshot has index 4.
    // Had one of the dragged touches painted, the surface would differ or a step would be left
    // over.
    EXPECT_TRUE(surfaceBytes(d) == after[4]);
    EXPECT_TRUE(d->getUndoHistory().empty());

    // In the dump: both buttons in the top left corner, clear of the home button and the panels.
    const nlohmann::json dumped = host->dump();
    const Rect home = test_support::box(test_support::nodeWithPicture(dumped, "Home_More.png"));
    for (const char* picture : {"studio_undo.png", "studio_save.png"}) {
        SCOPED_TRACE(picture);
        // Reads the box from the dump rather than from the node, which also shows that the buttons
        // can be found there by their picture names.
        const Rect button = test_support::box(test_support::nodeWithPicture(dumped, picture));
        EXPECT_FALSE(button.intersectsRect(home));
        EXPECT_GT(button.getMinY(), 300);  // far above the strips and the category menu
        EXPECT_LT(button.getMaxX(), 384);
        EXPECT_LE(button.getMaxY(), 1024);
    }
}

// The pictures to look at: the room picture, strokes in three colours and the rainbow, and three
// stickers (one mirrored, one pinched larger).
TEST_F(StudioTest, AcceptanceScreenshots) {
    // The pictures are for a person to judge; the code itself checks mirroring, the larger
    // sticker's scale and that the files get written.
    Design* d = openStudio();
    // Red, cornflower blue and orange: pencils on screen at the strip's start.
    const std::vector<std::pair<int, float>> colours = {{2003, 760}, {2005, 720}, {2008, 680}};
    for (const auto& [tag, y] : colours) {
        press(colourButton(d, tag));
        // Each stroke zigzags around its own height, 40 units from the next colour's, so
        // neighbouring colours partly cross.
        stroke({{80, y}, {200, y + 40}, {320, y - 20}, {440, y + 30}, {560, y}, {680, y + 20}});
    }
    press(colourButton(d, 2002));
    stroke({{80, 900}, {250, 960}, {420, 880}, {600, 950}, {700, 890}});
    press(colourButton(d, 2006));
    stroke({{100, 340}, {660, 340}});
    host->advance(0.3f);
    ASSERT_TRUE(host->screenshot(std::string(STUDIO_SHOTS_DIR) + "/studio_strokes.png"));

    // Each sticker is dragged away from (370, 450) before the next one lands there, so the next
    // drag takes hold of the new one. The same picture is used twice to show it plain and
    // mirrored.
    Sprite* left = placeSticker(d, 4003);
    host->advance(0.1f);
    script("drag 370 450 180 560 0.3\n");  // ends moving left: not mirrored
    Sprite* right = placeSticker(d, 4003);
    host->advance(0.1f);
    script("drag 370 450 590 560 0.3\n");  // ends moving right: mirrored
    Sprite* big = placeSticker(d, 3004);
    const float a = big->getContentSize().width * 0.1f;
    // The fingers go from 2a to 4a apart around the landing point, which doubles the sticker
    // without moving it.
    script(line("down 0", {370 - a, 450}) + line("down 1", {370 + a, 450}) +
           line("move 0", {370 - 2 * a, 450, 1, 370 + 2 * a, 450}) + line("up 1", {370 + 2 * a, 450}) +
           line("up 0", {370 - 2 * a, 450}));
    host->step();
    EXPECT_FALSE(left->isFlippedX());
    EXPECT_TRUE(right->isFlippedX());
    EXPECT_NEAR(big->getScale(), 2.f, 1e-3f);
    host->advance(0.3f);
    ASSERT_TRUE(host->screenshot(std::string(STUDIO_SHOTS_DIR) + "/studio_stickers.png"));

    // Switches to the brushes for the last picture, with the strokes and stickers still on show.
    press(category(d, 102));
    host->advance(0.2f);
    ASSERT_TRUE(host->screenshot(std::string(STUDIO_SHOTS_DIR) + "/studio_brushes.png"));
}

}  // namespace

// The category buttons stand on their panel in both window shapes: their height scales with the rest of
// the studio (in landscape by 768 / 1024).
TEST(StudioLayout, TheCategoryButtonsStandOnTheirPanelInBothShapes) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        // The shape is a host option fixed at the start, so each turn runs a game of its own
        // instead of the suite's shared one. The folder is declared before the host and so is
        // destroyed after it.
        test_support::ScratchDir dir;
        eng::desktop::HostOptions options = test_support::hostOptions(dir.path());
        options.landscape = landscape;
        test_support::GameHost host(options);
        ASSERT_TRUE(host.startGame());
        Director::getInstance()->replaceScene(Design::scene());
        host.step(2);
        Scene* scene = Director::getInstance()->getRunningScene();
        auto* design = dynamic_cast<Design*>(scene->getChildren().front());
        ASSERT_NE(design, nullptr);
        const Sprite* panel = nullptr;
        // The panel has no getter used here, so it is found among the studio's children by the
        // path of its texture.
        for (const Node* child : design->getChildren())
            if (const auto* s = dynamic_cast<const Sprite*>(child);
                s && s->getTexture() && s->getTexture()->getPath() == "Mainpanel.png")
                panel = s;
        ASSERT_NE(panel, nullptr);
        // Both boxes are taken in screen units, after scaling, so the same comparison holds in
        // both shapes.
        const Rect box = test_support::screenBox(panel);
        // An empty menu would let the loop below pass without checking a single button.
        ASSERT_FALSE(design->getCategoryMenu()->getChildren().empty());
        for (const Node* button : design->getCategoryMenu()->getChildren()) {
            const Rect b = test_support::screenBox(button);
            // Only the heights are compared: a button has to lie wholly between the panel's lower
            // and upper edge, and touching an edge is allowed.
            EXPECT_GE(b.getMinY(), box.getMinY()) << "button " << button->getTag();
            EXPECT_LE(b.getMaxY(), box.getMaxY()) << "button " << button->getTag();
        }
    }
}
