// The ways out of the second room: the back button (once, with one interstitial) and the paint
// button, whose saved picture shows the room as it is, an open board included, without the back and
// paint buttons.
#include <filesystem>
#include <string>
#include <vector>

#include "RoomFixture.h"

using namespace eng;
using room_test::RoomTest;

namespace {

class ExitsTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        r = openRoom(1);
        host.advance(2.5f);
    }

    /// The saved picture, with a copy beside the other screenshots to be looked at.
    std::string savedPicturePath(const std::string& copyName) const {
        const std::string path = FileUtils::getInstance().getWritablePath() + Playarea2::kRoomPictureFile;
        std::filesystem::copy_file(path, std::string(ROOM_SHOTS_DIR) + "/" + copyName,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    /// The share of pixels inside `box` whose colour differs between the two pictures.
    static float differing(const Image* a, const Image* b, const Rect& box) {
        int differ = 0, all = 0;
        for (float y = box.getMinY() + 2; y < box.getMaxY() - 2; y += 2) {
            for (float x = box.getMinX() + 2; x < box.getMaxX() - 2; x += 2) {
                const Color4B p = pixelAtPoint(a, {x, y}), q = pixelAtPoint(b, {x, y});
                differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
                ++all;
            }
        }
        return all ? float(differ) / float(all) : 0.f;
    }

    Playarea2* r = nullptr;
};

TEST_F(ExitsTest, TheBackButtonPressedTwiceLeavesOnceWithOneInterstitial) {
    const Vec2 back = centreOf(r->back_button);
    EXPECT_EQ(back, Vec2(70, 954));
    host.tap(back);
    host.tap(back);
    EXPECT_FALSE(r->back_button->isEnabled());
    ASSERT_TRUE(waitForScreen("Level_Screen", 1.0f));
    host.advance(1.0f);
    const room_test::json d = dump();
    EXPECT_EQ(countJournal(d, "ShowFullScreenAd"), 1);
    EXPECT_EQ(countStarted(d, "other button.mp3"), 1);
}

TEST_F(ExitsTest, ThePaintButtonSavesTheRoomWithoutItsButtonsAndOpensTheStudio) {
    RefPtr<Image> screen(screenPixels(host.options().dataDir + "room.png"));
    const Rect backBox = screenBox(r->back_button), paintBox = screenBox(r->paint_button);
    host.tap(centreOf(r->paint_button));
    ASSERT_TRUE(waitForScreen("Design", 0.5f));

    RefPtr<Image> saved(new Image());
    saved->release();
    ASSERT_TRUE(saved->initWithImageFile(savedPicturePath("saved_room.png")));
    EXPECT_EQ(saved->getWidth(), 768);
    EXPECT_EQ(saved->getHeight(), 1024);
    EXPECT_GT(differing(screen.get(), saved.get(), backBox), 0.5f);
    EXPECT_GT(differing(screen.get(), saved.get(), paintBox), 0.5f);
    // Everything else is the room as it was on screen.
    EXPECT_LT(differing(screen.get(), saved.get(), Rect(0, 0, 768, 780)), 0.01f);
}

TEST_F(ExitsTest, TheSavedPictureShowsAnOpenBoard) {
    host.tap(centreOf(r->board().openButton()));
    host.advance(1.5f);
    RefPtr<Image> screen(screenPixels(host.options().dataDir + "board.png"));
    const Rect pad = screenBox(r->board().pad());
    const Rect backBox = screenBox(r->back_button);
    // The open board takes every touch, so the button is not reachable by a finger now.
    r->method_paint_menu(r->paint_button);
    ASSERT_TRUE(waitForScreen("Design", 0.5f));

    RefPtr<Image> saved(new Image());
    saved->release();
    ASSERT_TRUE(saved->initWithImageFile(savedPicturePath("saved_room_with_board.png")));
    EXPECT_LT(differing(screen.get(), saved.get(), pad), 0.01f);
    EXPECT_GT(differing(screen.get(), saved.get(), backBox), 0.5f);
}

TEST_F(ExitsTest, APictureThatCannotBeSavedIsLoggedAndTheStudioOpensAllTheSame) {
    // A folder where the picture should go: the file cannot be written.
    std::filesystem::create_directories(FileUtils::getInstance().getWritablePath() +
                                        Playarea2::kRoomPictureFile);
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    host.tap(centreOf(r->paint_button));
    setLogSink(nullptr);
    bool logged = false;
    for (const std::string& line : lines)
        logged |= line.rfind("SECOND ROOM: could not save the room's picture", 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(waitForScreen("Design", 0.5f));
}

}  // namespace
