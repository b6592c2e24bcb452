// The kept script: from the treatment room's last kit press through cream, cast, a painted design,
// the tick, a second opening, the knife, the finish and a balloon round, into the studio through the
// paint button. Its screenshots land in this test's build folder, to be looked at.
#include <filesystem>

#include "RoomFixture.h"
#include "game/treatment_room/Playarea1.h"

using namespace eng;
using room_test::RoomTest;

namespace {

class AcceptanceTest : public RoomTest {
protected:
    /// The treatment room on toe 1, zoomed, with its kit at the last bunch: the next kit press leaves.
    void treatmentRoomAtItsLastBunch() {
        var_leg_selection = 2;
        Director::getInstance()->replaceScene(Playarea1::scene());
        ASSERT_TRUE(waitForScreen("Playarea1"));
        auto* room =
            dynamic_cast<Playarea1*>(Director::getInstance()->getRunningScene()->getChildren().front());
        ASSERT_NE(room, nullptr);
        var_common = 1;
        select_finger = 1;
        room->wc_zoom_view();
        host.advance(2.2f);
        for (int press = 0; press < 2; ++press) {
            room->Item_selecton(room->kit_button);
            host.advance(2.8f);
        }
        // The balloons' colours and lanes come from here on.
        randomSeed(2026);
    }
};

TEST_F(AcceptanceTest, FromTheLastKitPressToTheStudio) {
    treatmentRoomAtItsLastBunch();
    std::string error;
    ASSERT_TRUE(host.runScriptFile(std::string(ENG_TEST_DATA_DIR) + "/cast_to_studio.script", &error))
        << error;

    const room_test::json d = dump();
    EXPECT_EQ(d["screen_class"], "Design");
    EXPECT_EQ(var_CB_cream, 2);
    EXPECT_EQ(var_CB_plaster, 1);
    for (const char* effect : {"plaster_voice.mp3", "Scissor.m4a", "Thank_You.mp3", "clapping sound.mp3"})
        EXPECT_EQ(countStarted(d, effect), 1) << effect;
    EXPECT_GE(countStarted(d, "Balloon_Popping.mp3"), 1);  // a pink balloon popped, and nothing lost
    EXPECT_EQ(countJournal(d, "ShowFullScreenAd"), 0);
    EXPECT_TRUE(
        std::filesystem::exists(FileUtils::getInstance().getWritablePath() + Playarea2::kRoomPictureFile));
}

}  // namespace
