// The room as it is built: the injured toe, the pictures that follow the shared state, the germs.
#include <set>

#include "RoomFixture.h"

namespace treatment_room_test {
namespace {

TEST_F(RoomTest, TheFirstTreatmentAfterStartUpInjuresToeOneOrTwo) {
    std::set<int> firstToes, laterToes;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        eng::randomSeed(seed);
        var_first_visit = 1;
        Playarea1* r = enter();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(var_first_visit, 0);
        EXPECT_EQ(select_finger, var_common);
        firstToes.insert(var_common);
        for (int visit = 0; visit < 4; ++visit) {
            enter();
            laterToes.insert(var_common);
        }
    }
    EXPECT_EQ(firstToes, (std::set<int>{1, 2}));
    EXPECT_EQ(laterToes, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(RoomTest, PicturesFollowThePatientTheBandageColourAndTheToe) {
    var_leg_selection = 3;
    Bandaid_Color_Tag = 4;
    Playarea1* r = enter();
    EXPECT_TRUE(endsWith(r->leg->getPictureName(), "leg_3.png"));
    EXPECT_TRUE(endsWith(r->bandage_on_toe->getPictureName(), "bandage_on_leg_4.png"));
    EXPECT_FALSE(r->bandage_on_toe->isVisible());
    const std::string injury = "injury_" + std::to_string(var_common) + ".png";
    for (int toe = 1; toe <= 5; ++toe) {
        EXPECT_TRUE(endsWith(r->injuries[size_t(toe)]->getPictureName(), injury)) << "slot " << toe;
    }
    // Only the chosen toe's props are on the foot.
    for (int toe = 1; toe <= 5; ++toe) {
        const bool parked = r->nails[size_t(toe)]->getPositionX() >= 10000;
        EXPECT_EQ(parked, toe != var_common) << "nail " << toe;
    }
    Bandaid_Color_Tag = 1;
}

TEST_F(RoomTest, TheGermPicturesAreFourDifferentNumbers) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        eng::randomSeed(seed);
        Playarea1* r = enter();
        std::set<int> all(r->germ_numbers.begin(), r->germ_numbers.end());
        EXPECT_EQ(all, (std::set<int>{1, 2, 3, 4, 5, 6}));
        std::set<std::string> shown;
        for (int k = 0; k < 4; ++k) {
            const std::string expected = "gume_" + std::to_string(r->germ_numbers[size_t(k + 1)]) + ".png";
            EXPECT_TRUE(endsWith(r->germs[size_t(k)]->getPictureName(), expected));
            shown.insert(r->germs[size_t(k)]->getPictureName());
        }
        EXPECT_EQ(shown.size(), 4u);
    }
}

TEST_F(RoomTest, BothBloodDropsDripFromTheStart) {
    Playarea1* r = enter();
    const Vec2 first = r->blood_drops[0]->getPosition(), second = r->blood_drops[1]->getPosition();
    host.advance(0.3f);
    // Each drop runs down towards its drop point below it from the room's first frame.
    EXPECT_LT(r->blood_drops[0]->getPositionY(), first.y - 1);
    EXPECT_LT(r->blood_drops[1]->getPositionY(), second.y - 1);
}

}  // namespace
}  // namespace treatment_room_test
