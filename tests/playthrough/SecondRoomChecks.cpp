// The second play area, the studio on its picture, and the way home.
#include <gtest/gtest.h>

#include <functional>

#include "Playthrough.h"

namespace playthrough {

namespace fs = std::filesystem;

void checkSecondRoom(const Case& c, const PlayedRun& run) {
    // The kit's fourth press after the zoom: the second play area on the same toe.
    const json second = run.dump("second_room");
    ASSERT_EQ(second["screen_class"], "Playarea2");
    EXPECT_EQ(second["state"]["select_finger"], 10 * c.toe);
    EXPECT_EQ(second["state"]["var_common"], c.toe);
    EXPECT_EQ(second["state"]["var_leg_selection"], c.patient);

    // The cream, spread by the cotton, is booked (as done in this room), and so is the cast on the
    // broken nail.
    EXPECT_EQ(run.dump("cream")["state"]["var_CB_cream"], 2);
    const json cast = run.dump("cast");
    EXPECT_EQ(cast["state"]["var_CB_plaster"], 1);
}

void checkStudioAndHome(const Case&, const PlayedRun& run) {
    // The paint button saved the room's picture and opened the studio on it.
    const json studio = run.dump("studio");
    ASSERT_EQ(studio["screen_class"], "Design");
    EXPECT_TRUE(fs::is_regular_file(run.dir / "data" / "Image_Save1.png"));

    // A sticker placed on the picture, then cleared away (moved far off, not removed).
    const auto stickers = [](const json& d) {
        std::vector<json> placed;
        std::function<void(const json&)> walk = [&](const json& node) {
            if (node.value("tag", -1) >= 999999) placed.push_back(node);
            if (node.contains("children"))
                for (const json& child : node["children"]) walk(child);
        };
        walk(d["scene"]);
        return placed;
    };
    const auto placed = stickers(run.dump("studio_sticker"));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_LT(centreX(placed[0]), 768);
    const auto cleared = stickers(run.dump("studio_cleared"));
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_GT(centreX(cleared[0]), 1e7);

    EXPECT_EQ(run.dump("home")["screen_class"], "MainScreen");
}

}  // namespace playthrough
