// The second play area from its opening to the balloon round, the studio on its picture, and the
// way home.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "Playthrough.h"

namespace playthrough {

namespace fs = std::filesystem;

namespace {

// The screen's own layer (the room, the studio).
const json& screen(const json& dump) {
    return dump["scene"]["children"][0];
}

// Nodes showing `picture` that are drawn (they and all their parents visible).
int shownCount(const json& dump, const std::string& picture) {
    int n = 0;
    walk(dump["scene"], true, [&](const json& node, const json*, bool shown) {
        n += shown && node.value("picture", json()) == picture;
    });
    return n;
}

// The first node, depth first, that `match` takes (given the node and its parent); throws naming
// `what` if there is none.
json firstNode(const json& dump, const std::string& what,
               const std::function<bool(const json& node, const json* parent)>& match) {
    const json* found = nullptr;
    walk(dump["scene"], true, [&](const json& node, const json* parent, bool) {
        if (!found && match(node, parent)) found = &node;
    });
    if (!found) throw std::runtime_error("no " + what + " on the screen");
    return *found;
}

bool holds(const json& node, const std::string& picture) {
    for (const json& child : node["children"])
        if (child.value("picture", json()) == picture) return true;
    return false;
}

// The menu item showing `picture`.
json item(const json& dump, const std::string& picture) {
    return firstNode(dump, "button " + picture, [&](const json& node, const json*) {
        return node["class"].get<std::string>().rfind("MenuItem", 0) == 0 && holds(node, picture);
    });
}

// The node holding the first node that shows `picture`.
json parentOf(const json& dump, const std::string& picture) {
    return firstNode(dump, "holder of " + picture,
                     [&](const json& node, const json*) { return holds(node, picture); });
}

json withTag(const json& dump, int tag) {
    return firstNode(dump, "node tagged " + std::to_string(tag),
                     [&](const json& node, const json*) { return node["tag"] == tag; });
}

int classCount(const json& dump, const std::string& className) {
    int n = 0;
    walk(dump["scene"], true, [&](const json& node, const json*, bool) { n += node["class"] == className; });
    return n;
}

// The screen layer's children of a class at a z order, in drawing order.
std::vector<json> layerChildren(const json& dump, const std::string& className, int z) {
    std::vector<json> found;
    for (const json& child : screen(dump)["children"])
        if (child["class"] == className && child["z"] == z) found.push_back(child);
    return found;
}

// The cast on the toe: on the leg layer at z 100, the one that is not the thumbnail.
json toeCast(const json& dump) {
    return firstNode(dump, "cast on the toe", [](const json& node, const json* parent) {
        const json picture = node.value("picture", json());
        return parent && (*parent)["class"] == "Layer" && node["class"] == "Sprite" && node["z"] == 100 &&
               !(picture.is_string() && picture.get<std::string>().rfind("Thumb_", 0) == 0);
    });
}

// The screen name most recently reported to the analytics.
std::string lastScreenSent(const json& dump) {
    std::string name;
    for (const json& entry : dump["journal"])
        if (entry["operation"] == "sendScreen" && !entry["args"].empty()) name = entry["args"][0];
    return name;
}

int startedCount(const json& dump, const std::string& effect) {
    int n = 0;
    for (const json& file : dump["audio"]["started"]) n += file == effect;
    return n;
}

bool playing(const json& dump, const std::string& effect) {
    for (const json& e : dump["audio"]["effects"])
        if (e["file"] == effect) return true;
    return false;
}

// Where the healthy nail of each toe comes back at the finish (on the leg layer).
constexpr float kNailBack[5][2] = {{558, 729}, {390, 739}, {266, 645}, {152, 547}, {68, 453}};

// The designer's green bottle (the second), and two points of the first stroke drawn with it: one on
// the large cast, one beyond its edge where the board covers the paint.
const Rgb kGreen = {56, 212, 21};
constexpr float kOnCast[2] = {420, 356.6f};
constexpr float kOffCast[2] = {620, 394.3f};

// The prompt's words.
const Rgb kPromptInk = {92, 52, 160};

const std::map<std::string, int> kAskedColour = {{"Tap on orange balloons", 1},
                                                 {"Tap on sky blue balloons", 2},
                                                 {"Tap on blue balloons", 3},
                                                 {"Tap on pink balloons", 4}};

struct Balloons {
    int launched = 0;
    std::vector<int> popped;  // the colours of the hidden ones
    std::string prompt;
};

Balloons balloons(const json& dump) {
    Balloons b;
    for (const json& child : screen(dump)["children"]) {
        const int tag = child["tag"];
        if (child["class"] == "Label") b.prompt = child.value("text", "");
        if (tag < 10000 || tag >= 50000 || child.value("picture", json()).is_null()) continue;
        ++b.launched;
        if (!child["visible"].get<bool>()) b.popped.push_back(tag / 10000);
    }
    return b;
}

}  // namespace

void checkSecondRoom(const Case& c, const PlayedRun& run) {
    // The kit's fourth press after the zoom: the second play area on the same toe.
    const json second = run.dump("second_room");
    ASSERT_EQ(second["screen_class"], "Playarea2");
    EXPECT_EQ(second["state"]["select_finger"], 10 * c.toe);
    EXPECT_EQ(second["state"]["var_common"], c.toe);
    EXPECT_EQ(second["state"]["var_leg_selection"], c.patient);
    EXPECT_EQ(lastScreenSent(second), "Korvalin : Playarea2");

    // The cream, spread by the cotton, is booked (as done in this room), and so is the cast on the
    // broken nail; the board ticks both beside what the treatment room booked.
    EXPECT_EQ(run.dump("cream")["state"]["var_CB_cream"], 2);
    const json cast = run.dump("cast");
    EXPECT_EQ(cast["state"]["var_CB_plaster"], 1);
    const json board = run.dump("second_room_board");
    EXPECT_EQ(board["state"]["var_CB_cream"], 2);
    EXPECT_EQ(board["state"]["var_CB_plaster"], 1);
    std::set<std::string> every;
    for (const BoardRow& row : kBoardRows) every.insert(row.flag);
    expectBoard(board, every);

    // A tap on the cast opens the designer: its board over the room, the ten bottles in two rows,
    // the three buttons risen; the paint button and the board's pad are out of use.
    const json designer = run.dump("designer_painted");
    EXPECT_EQ(designer["state"]["Crop_Bg_Belt"], true);
    const std::vector<json> boards = layerChildren(designer, "Sprite", 1003);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_NEAR(box(boards[0]).getMidX(), 384, 1);
    EXPECT_NEAR(box(boards[0]).getMidY(), 512, 1);
    for (int k = 1; k <= 10; ++k) {
        const json bottle = item(designer, "Color" + std::to_string(k) + "_Bottle.png");
        EXPECT_NEAR(box(bottle).getMidX(), 180 + 105 * ((k - 1) % 5), 1) << "bottle " << k;
        EXPECT_NEAR(box(bottle).getMidY(), k <= 5 ? 775 : 650, 1) << "bottle " << k;
    }
    for (const auto& [picture, x, y] :
         {std::tuple{"BTN_Plaster_Eraser.png", 200, 165}, std::tuple{"BTN_Plaster_Secer.png", 568, 150},
          std::tuple{"BTN_Plaster_Right.png", 384, 150}}) {
        EXPECT_NEAR(box(item(designer, picture)).getMidX(), x, 1) << picture;
        EXPECT_NEAR(box(item(designer, picture)).getMidY(), y, 1) << picture;
    }
    EXPECT_FALSE(item(designer, "gopaint_new.png")["enabled"].get<bool>());
    for (const char* putAway : {"NB_pad_button.png", "cream.png", "cream_cutton.png"})
        EXPECT_EQ(shownCount(designer, putAway), 0) << putAway;

    // The green bottle and a stroke: green on the cast, nothing beyond its edge.
    const Shot open(run, "designer"), painted(run, "designer_painted");
    EXPECT_TRUE(looksLike(painted, kOnCast[0], kOnCast[1], kGreen));
    EXPECT_FALSE(looksLike(open, kOnCast[0], kOnCast[1], kGreen));
    EXPECT_TRUE(looksLike(painted, kOffCast[0], kOffCast[1], open.at(kOffCast[0], kOffCast[1]), 2));

    // The tick bakes the design onto the cast on the toe and folds the designer away: the green
    // shows on the toe's cast and nowhere else in the room.
    const json baked = run.dump("designer_baked");
    EXPECT_EQ(baked["screen_class"], "Playarea2");
    EXPECT_EQ(baked["state"]["Crop_Bg_Belt"], false);
    EXPECT_GE(box(layerChildren(baked, "Sprite", 1003).at(0)).getMidX(), 5000);
    EXPECT_TRUE(item(baked, "gopaint_new.png")["enabled"].get<bool>());
    const json bakedCast = toeCast(baked);
    EXPECT_TRUE(bakedCast["picture"].is_null()) << "the toe's cast still shows its plain picture";
    EXPECT_TRUE(bakedCast["visible"].get<bool>());
    const auto [onToe, elsewhere] = Shot(run, "designer_baked").countNear(kGreen, bakedCast["box"], 40);
    EXPECT_GE(onToe, 50);
    EXPECT_EQ(elsewhere, 0);

    // Opened again, the large cast carries the design.
    const json reopened = run.dump("designer_reopened");
    EXPECT_NEAR(box(layerChildren(reopened, "Sprite", 1003).at(0)).getMidX(), 384, 1);
    EXPECT_TRUE(looksLike(Shot(run, "designer_reopened"), kOnCast[0], kOnCast[1], kGreen));

    // The eraser: a plain cast again, without the design.
    const json erased = run.dump("designer_erased");
    const std::string plainCast = c.toe == 1 ? "Plaster.png" : "Plaster_" + std::to_string(c.toe) + ".png";
    bool plain = false;
    for (const json& designerCast : layerChildren(erased, "Sprite", 1004))
        plain |= designerCast["picture"] == plainCast;
    EXPECT_TRUE(plain) << "the large cast is not " << plainCast;
    EXPECT_TRUE(
        looksLike(Shot(run, "designer_erased"), kOnCast[0], kOnCast[1], open.at(kOnCast[0], kOnCast[1]), 2));

    // The knife, in one drag from the scissor, cuts the cast off: both casts hidden, the mask gone,
    // its looping sound stopped, a burst of stars.
    const json cut = run.dump("knife_cut");
    EXPECT_EQ(cut["state"]["Crop_Bg_Belt"], false);
    EXPECT_EQ(classCount(cut, "MaskNode"), 0);
    EXPECT_FALSE(toeCast(cut)["visible"].get<bool>());
    for (const json& designerCast : layerChildren(cut, "Sprite", 1004))
        EXPECT_FALSE(designerCast["visible"].get<bool>());
    EXPECT_EQ(startedCount(cut, "Scissor.m4a"), 1);
    EXPECT_FALSE(playing(cut, "Scissor.m4a"));
    EXPECT_EQ(layerChildren(cut, "ParticleSystemQuad", 11000).size(), 1u);

    // The tick after the cut: thanks and applause, the healthy nail back in its place on the foot
    // zoomed out, the ring and the tool buttons gone, the hand risen.
    const json finish = run.dump("finish");
    for (const char* effect : {"Thank_You.mp3", "clapping sound.mp3"})
        EXPECT_EQ(startedCount(finish, effect), startedCount(cut, effect) + 1) << effect;
    const json nail = nodeWithPicture(finish, "nail_" + std::to_string(c.toe) + ".png");
    EXPECT_TRUE(nail["visible"].get<bool>());
    EXPECT_NEAR(nail["x"].get<float>(), kNailBack[c.toe - 1][0] + 10, 1);
    EXPECT_NEAR(nail["y"].get<float>(), kNailBack[c.toe - 1][1], 1);
    const std::string leg = "leg_" + std::to_string(c.patient) + ".png";
    EXPECT_GT(parentOf(second, leg)["scaleX"].get<float>(), 1.f);
    EXPECT_FLOAT_EQ(parentOf(finish, leg)["scaleX"].get<float>(), 1.f) << "the foot is not zoomed out";
    for (const json& ring : nodesWithPicture(finish, "cloting_ring.png"))
        EXPECT_GE(box(ring).getMidX(), 5000);
    for (const int tag : {5008, 5012})
        EXPECT_GE(box(withTag(finish, tag)).getMidX(), 5000) << "tool button " << tag;
    const json hand = nodeWithPicture(finish, "playarea_giveme_hand.png");
    EXPECT_NEAR(hand["x"].get<float>(), 352, 1);
    EXPECT_NEAR(hand["y"].get<float>(), 200, 1);

    // The hand starts the balloon game: a prompt asks for one colour and balloons keep rising; two
    // of the asked colour are popped one after the other, and the game goes on.
    const Balloons first = balloons(run.dump("balloons_first"));
    ASSERT_EQ(kAskedColour.count(first.prompt), 1u) << "prompt '" << first.prompt << "'";
    const int asked = kAskedColour.at(first.prompt);
    EXPECT_GE(first.launched, 2);
    EXPECT_TRUE(first.popped.empty());
    EXPECT_EQ(balloons(run.dump("balloons_second")).popped, std::vector<int>{asked});
    const json round = run.dump("balloons");
    const Balloons last = balloons(round);
    EXPECT_EQ(last.prompt, first.prompt) << "the round was lost";
    EXPECT_EQ(last.popped, std::vector<int>(2, asked));
    EXPECT_GT(last.launched, first.launched);
    EXPECT_EQ(startedCount(round, "Balloon_Popping.mp3"), startedCount(finish, "Balloon_Popping.mp3") + 2);
    EXPECT_EQ(round["screen_class"], "Playarea2");
    EXPECT_EQ(round["state"]["var_CB_cream"], 2);
    EXPECT_EQ(round["state"]["var_CB_plaster"], 1);
    EXPECT_EQ(round["next_scene"], false);
    EXPECT_EQ(countJournal(round, "ShowFullScreenAd"), countJournal(second, "ShowFullScreenAd"));
    EXPECT_GE(box(nodeWithPicture(round, "playarea_giveme_hand.png")).getMidX(), 10000);
}

void checkStudioAndHome(const Case&, const PlayedRun& run) {
    // The paint button saved the room's picture, without the back and paint buttons, and opened the
    // studio on it, 55 points higher than the room stood.
    const json studio = run.dump("studio");
    ASSERT_EQ(studio["screen_class"], "Design");
    EXPECT_EQ(lastScreenSent(studio), "Korvalin : Design");
    EXPECT_EQ(countJournal(studio, "ShowFullScreenAd"),
              countJournal(run.dump("balloons"), "ShowFullScreenAd"))
        << "the paint button asks for no advertisement";
    const fs::path saved = run.dir / "data" / "Image_Save1.png";
    ASSERT_TRUE(fs::is_regular_file(saved));
    const Shot picture(saved), opened(run, "studio"), room(run, "balloons");
    for (const auto& [x, y] : {std::pair{200.f, 600.f}, std::pair{384.f, 700.f}, std::pair{600.f, 900.f}})
        EXPECT_TRUE(looksLike(opened, x, y, picture.at(x, y - 55)));
    for (const auto& [x, y] : {std::pair{70.f, 954.f}, std::pair{250.f, 850.f}})
        EXPECT_FALSE(looksLike(picture, x, y, room.at(x, y), 30)) << "a button in the saved picture";
    // Nor the balloon game's prompt: none of its purple ink, which the room's screenshot shows.
    const json everywhere = json::array({0, 0, 768, 1024});
    EXPECT_GT(room.countNear(kPromptInk, everywhere, 24).first, 100);
    EXPECT_EQ(picture.countNear(kPromptInk, everywhere, 24).first, 0) << "the prompt in the saved picture";

    // Two strokes: the colour the studio opens with, then the red pencil's.
    const Shot painted(run, "studio_painted");
    EXPECT_TRUE(looksLike(painted, 200, 545.5f, {38, 43, 26}));
    EXPECT_TRUE(looksLike(painted, 200, 704.5f, {235, 0, 0}));

    // A sticker placed on the picture, then cleared away (moved far off, not removed) with the paint.
    const auto stickers = [](const json& d) {
        std::vector<json> placed;
        walk(d["scene"], true, [&](const json& node, const json*, bool) {
            if (node["tag"] >= 999999) placed.push_back(node);
        });
        return placed;
    };
    const auto placed = stickers(run.dump("studio_sticker"));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_LT(box(placed[0]).getMidX(), 768);
    const auto cleared = stickers(run.dump("studio_cleared"));
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_GT(box(cleared[0]).getMidX(), 1e7);
    const Shot clean(run, "studio_cleared");
    for (const auto& [x, y] : {std::pair{200.f, 545.5f}, std::pair{200.f, 704.5f}})
        EXPECT_TRUE(looksLike(clean, x, y, opened.at(x, y), 2));

    const json home = run.dump("home");
    EXPECT_EQ(home["screen_class"], "MainScreen");
    EXPECT_EQ(lastScreenSent(home), "Korvalin : Mainscreen");
}

}  // namespace playthrough
