// The second room as it opens, for each toe: the zoom onto the toe, where the toe's props sit, the
// tool buttons bouncing in, and the back button leaving the screen while a tool is dragged.
#include <atomic>
#include <cstdio>
#include <ostream>

#include "RoomFixture.h"
#include "game/second_room/ToeSpots.h"

using namespace eng;
using room_test::RoomTest;

namespace {

// Opens the room through the fixture's openRoom and checks its public members against expected
// numbers. kToes holds one row per toe, and the parameterized ToeTest runs once for each row. The
// other tests use the plain fixture: one steps frame by frame to time the buttons, one sends
// touches, and one counts allocations over idle frames. Checks that need the settled scene first
// advance the host past the opening animation.
struct ToeCase {
    // Counted from 1, and used directly as the index into the room's wounds, nails and rings.
    int toe;
    // One anchor number serves both axes: 0.7 is checked as Vec2(0.7, 0.7).
    float anchor, scale;
    Vec2 shift, wound, brokenNail, ring;
    float ringRotation, ringScale;
    Vec2 cream;
    float creamRotation, creamScale;
    Vec2 toeCast;
    // Only the end of the picture's path, as endsWith compares it, so the folder in front does not
    // matter.
    const char* cast;
    const char* thumbnail;
};

// clang-format off
const ToeCase kToes[] = {
    {1, 0.7f, 1.3f, {-100, -150}, {582, 731}, {558, 729}, {591, 505}, 0, 1, {511, 590}, -20, 1, {568, 674},
     "Plaster.png", "Thumb_Plaster.png"},
    {2, 0.6f, 1.7f, {50, -300}, {390, 735}, {391, 739}, {408, 491}, 0, 0.65f, {392, 523}, -20, 1, {398, 620},
     "Plaster_2.png", "Thumb_Plaster_2.png"},
    {3, 0.5f, 1.9f, {200, -200}, {267, 645}, {267, 645}, {294, 460}, -5, 0.5f, {366, 581}, 90, 1, {279, 564},
     "Plaster_3.png", "Thumb_Plaster_3.png"},
    {4, 0.4f, 1.9f, {300, -150}, {157, 547}, {151, 547}, {199, 412}, -25, 0.55f, {327, 529}, -30, 0.6f, {182, 471},
     "Plaster_4.png", "Thumb_Plaster_4.png"},
    {5, 0.3f, 1.9f, {450, -50}, {69, 454}, {69, 454}, {99, 332}, -25, 0.6f, {349, 532}, 0, 0.6f, {94, 392},
     "Plaster_5.png", "Thumb_Plaster_5.png"},
};
// clang-format on

void PrintTo(const ToeCase& c, std::ostream* out) {
    *out << "toe " << c.toe;
}

// The length test must come first: with a shorter text the unsigned subtraction would wrap and
// compare would throw out_of_range.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// One axis far out is enough, as the room puts unused nodes away by position.
bool parked(const Node* node) {
    return node->getPositionX() >= 10000 || node->getPositionY() >= 10000;
}

class ToeTest : public RoomTest, public ::testing::WithParamInterface<ToeCase> {};

TEST_P(ToeTest, ZoomsOntoTheToeAndPlacesItsProps) {
    const ToeCase& c = GetParam();
    // Varies the patient along with the toe: toes 1 to 5 get patients 2, 3, 4, 1, 2, so each of
    // the four leg pictures is checked.
    const int patient = c.toe % 4 + 1;
    Playarea2* r = openRoom(c.toe, patient);
    ASSERT_NE(r, nullptr);

    EXPECT_EQ(select_finger, 10 * c.toe);
    EXPECT_EQ(r->leg_layer->getAnchorPoint(), Vec2(c.anchor, c.anchor));
    EXPECT_FLOAT_EQ(r->leg_layer->getScaleX(), c.scale);
    EXPECT_EQ(r->leg_layer->getPosition(), c.shift);
    char legPicture[16];
    std::snprintf(legPicture, sizeof legPicture, "leg_%d.png", patient);
    EXPECT_TRUE(endsWith(r->leg->getPictureName(), legPicture));

    const size_t t = size_t(c.toe);
    EXPECT_EQ(r->wounds[t]->getPosition(), c.wound);
    EXPECT_EQ(r->broken_nails[t]->getPosition(), c.brokenNail);
    EXPECT_EQ(r->broken_nails[t]->getLocalZOrder(), 2);
    EXPECT_EQ(r->rings[t]->getPosition(), c.ring);
    EXPECT_FLOAT_EQ(r->rings[t]->getRotation(), c.ringRotation);
    EXPECT_FLOAT_EQ(r->rings[t]->getScaleX(), c.ringScale);
    EXPECT_EQ(r->cream->getPosition(), c.cream);
    EXPECT_FLOAT_EQ(r->cream->getRotation(), c.creamRotation);
    EXPECT_FLOAT_EQ(r->cream->getScaleX(), c.creamScale);
    EXPECT_FALSE(r->cream->isVisible());
    // The cotton is turned only for toe 3; it does not follow the cream's other angles, such as
    // -20 for toe 1.
    EXPECT_FLOAT_EQ(r->cream_cotton->getRotation(), c.toe == 3 ? 90.f : 0.f);
    EXPECT_EQ(r->toe_cast->getPosition(), c.toeCast);
    EXPECT_TRUE(endsWith(r->toe_cast->getPictureName(), c.cast));
    EXPECT_FALSE(r->toe_cast->isVisible());
    EXPECT_TRUE(endsWith(r->cast_thumbnail->getPictureName(), c.thumbnail));

    // All five wounds carry the treated toe's picture, even the four that are parked.
    char woundPicture[24];
    std::snprintf(woundPicture, sizeof woundPicture, "injury_%d_1.png", c.toe);
    for (size_t toe = 1; toe <= 5; ++toe) {
        EXPECT_TRUE(endsWith(r->wounds[toe]->getPictureName(), woundPicture));
        if (toe == t) continue;
        EXPECT_TRUE(parked(r->wounds[toe]) && parked(r->broken_nails[toe]) && parked(r->rings[toe])) << toe;
        EXPECT_EQ(r->nails[toe]->getPosition(), second_room::nailPlace(int(toe)));
    }
    // The treated toe's healthy nail is out of sight: the broken one shows.
    const Vec2 nail = r->nails[t]->convertToWorldSpace(Vec2::ZERO);
    // Compared in world space, because the zoom and shift of the leg decide what is on screen.
    // Only past the right or top edge of the 768 x 1024 screen counts.
    EXPECT_TRUE(nail.x > 768 || nail.y > 1024);

    // The later button starts after 1.0 s and moves for 1.0 s, so at 2.2 s the screenshot shows
    // both in place.
    host.advance(2.2f);
    char shotName[32];
    std::snprintf(shotName, sizeof shotName, "/toe%d.png", c.toe);
    EXPECT_TRUE(host.screenshot(std::string(ROOM_SHOTS_DIR) + shotName));
}

INSTANTIATE_TEST_SUITE_P(EachToe, ToeTest, ::testing::ValuesIn(kToes),
                         [](const ::testing::TestParamInfo<ToeCase>& info) {
                             // Names the runs Toe1 to Toe5. The suffix must be unique and
                             // alphanumeric, so two rows for one toe would clash.
                             return "Toe" + std::to_string(info.param.toe);
                         });

TEST_F(RoomTest, ToolButtonsBounceInFromBelowTheScreen) {
    Playarea2* r = openRoom(2);
    EXPECT_EQ(r->cream_button->getPosition(), Vec2(264, -118));
    EXPECT_EQ(r->cast_button->getPosition(), Vec2(464, -118));
    EXPECT_EQ(r->cream_button->getTag(), 5008);
    EXPECT_EQ(r->cast_button->getTag(), 5012);
    // The frames at which each button leaves its start and reaches its place.
    int creamStart = -1, creamEnd = -1, castStart = -1, castEnd = -1;
    // 180 frames are 3 s at 60 frames a second, well past the end of the later move.
    for (int frame = 1; frame <= 180; ++frame) {
        host.step();
        const float cream = r->cream_button->getPositionY(), cast = r->cast_button->getPositionY();
        // -1 means not seen yet, so each variable keeps the first matching frame. The exact
        // comparison relies on the buttons resting at precisely -118 and 82.
        if (creamStart < 0 && cream != -118) creamStart = frame;
        if (creamEnd < 0 && cream == 82) creamEnd = frame;
        if (castStart < 0 && cast != -118) castStart = frame;
        if (castEnd < 0 && cast == 82) castEnd = frame;
    }
    // 0.8 s is 48 frames; the window up to 56 leaves room for a few frames around the opening.
    EXPECT_GE(creamStart, 44);  // the cream waits 0.8 s
    EXPECT_LE(creamStart, 56);
    EXPECT_NEAR(castStart - creamStart, 12, 1);  // the cast 0.2 s longer
    // A 60-frame move shows its first change one frame in, so start and end lie 59 frames apart.
    EXPECT_NEAR(creamEnd - creamStart, 59, 1);   // each move takes 1.0 s
    EXPECT_NEAR(castEnd - castStart, 59, 1);
    EXPECT_EQ(r->cream_button->getPosition(), Vec2(264, 82));
    EXPECT_EQ(r->cast_button->getPosition(), Vec2(464, 82));
}

TEST_F(RoomTest, TheBackButtonLeavesWhileAToolIsDragged) {
    Playarea2* r = openRoom(1);
    // The buttons must have arrived first, or centreOf would give a point below the screen.
    host.advance(2.2f);
    EXPECT_EQ(r->back_menu->getPosition(), Vec2(70, 954));
    host.down(0, centreOf(r->cream_button));
    host.step();
    host.move({{0, Vec2(300, 300)}});
    host.step();
    // The menu is moved far away, and the touch end below must bring it back to exactly its old
    // place.
    EXPECT_GE(r->back_menu->getPositionX(), 1e7f);
    EXPECT_EQ(r->last_touch, Vec2(300, 300));
    host.up(0, Vec2(300, 300));
    host.step();
    EXPECT_EQ(r->back_menu->getPosition(), Vec2(70, 954));
}

}  // namespace

// CountingAllocator.cpp (the render tests'): global operator new counts while counting is on.
extern std::atomic<bool> g_countAllocations;
// Declared outside the unnamed namespaces: inside one, the names would have internal linkage and
// not reach the definitions.
extern std::atomic<size_t> g_allocations;
extern const bool g_allocationsCounted;

namespace {

TEST_F(RoomTest, AnIdleFrameAllocatesNothing) {
    // Without a counting operator new the total would stay 0 and the test would pass without
    // checking anything.
    if (!g_allocationsCounted) GTEST_SKIP() << "the sanitizer owns operator new";
    Playarea2* r = openRoom(4);
    ASSERT_NE(r, nullptr);
    host.advance(3.0f);  // the buttons are in; the hint pulses, the knife and the sparkle keep running
    // Reset after the warm-up, so allocations from opening the room are left out.
    g_allocations = 0;
    g_countAllocations = true;
    host.step(30);
    // Switched off before the check, so that only the 30 steps are counted and not the test
    // framework's own work.
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0u);
}

}  // namespace
