// The room as it is built: the injured toe, the pictures that follow the shared state, the germs.
#include <map>
#include <memory>
#include <set>

#include "RoomFixture.h"
#include "engine/render/Image.h"
#include "game/treatment_room/ToePlacement.h"

namespace treatment_room_test {
namespace {

// Builds rooms from fixed random seeds and compares their sprites with the shared variables that
// choose toe, patient and bandage colour. Those variables must be set before enter(), because the
// room reads them while it is built, and enter() draws the injured toe into var_common. Each
// enter() replaces the scene, so the tests use only the newest room pointer. One test goes down to
// the pixels of the pictures, and the last one lets time run to see movement.
TEST_F(RoomTest, TheFirstTreatmentAfterStartUpInjuresToeOneOrTwo) {
    std::set<int> firstToes, laterToes;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        eng::randomSeed(seed);
        // Raising the flag makes each seed count as a fresh start; enter() clears it, so the four
        // rooms that follow draw from all five toes.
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
    // Comparing whole sets checks both directions: no other toe came up, and each expected one
    // did, over 12 first and 48 later rooms.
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
    // All five slots carry the chosen toe's picture, parked ones included: with var_common 3, each
    // shows injury_3.png.
    const std::string injury = "injury_" + std::to_string(var_common) + ".png";
    for (int toe = 1; toe <= 5; ++toe) {
        EXPECT_TRUE(endsWith(r->injuries[size_t(toe)]->getPictureName(), injury)) << "slot " << toe;
    }
    // Only the chosen toe's props are on the foot.
    for (int toe = 1; toe <= 5; ++toe) {
        // Props of the other toes are not removed but parked far off the screen, at x 10000 or
        // beyond.
        const bool parked = r->nails[size_t(toe)]->getPositionX() >= 10000;
        EXPECT_EQ(parked, toe != var_common) << "nail " << toe;
    }
    // RoomTest::SetUp sets the patient again but not the colour, so it is put back here for later
    // tests.
    Bandaid_Color_Tag = 1;
}

// Every prop of the chosen toe is drawn on the foot, for every patient's leg: no ink of a prop lies
// where a leg picture is clear (the room's background would show it), whichever toe is injured.
TEST_F(RoomTest, EveryPropOfTheInjuredToeLiesOnEachPatientsFoot) {
    // Each picture is decoded once and kept for all toes and patients. References handed out stay
    // valid while more pictures are added, since a std::map does not move its entries; onFoot
    // relies on this while check loads props.
    std::map<std::string, std::unique_ptr<eng::Image>> pictures;
    auto picture = [&](const std::string& name) -> const eng::Image& {
        auto& image = pictures[name];
        if (!image) {
            image = std::make_unique<eng::Image>();
            EXPECT_TRUE(image->initWithImageFile(name)) << name;
        }
        return *image;
    };
    std::set<int> toes;
    // Runs through the seeds until all five toes have come up, skipping repeats; the limit keeps
    // the loop finite, and the last check fails if a toe was never reached.
    for (uint64_t seed = 1; toes.size() < 5 && seed < 200; ++seed) {
        eng::randomSeed(seed);
        // A first visit would draw only toe 1 or 2.
        var_first_visit = 0;
        Playarea1* r = enter();
        const int toe = var_common;
        if (!toes.insert(toe).second) continue;
        const size_t t = size_t(toe);
        const float S = r->meanScale();
        r->pain_mark->stopAllActions();
        r->pain_mark->setScale(S);  // its pulse at its largest
        std::vector<std::pair<std::string, eng::Sprite*>> props = {
            {"nail", r->nails[t]},         {"broken nail", r->broken_nails[t]}, {"injury", r->injuries[t]},
            {"dirt", r->dusts[t]},         {"clotting ring", r->rings[t]},      {"pus", r->pus[t]},
            {"wound", r->red_injuries[t]}, {"swelling", r->swellings[t]},       {"pain mark", r->pain_mark}};
        for (size_t i = 0; i < 3; ++i) {
            props.push_back({"splinter " + std::to_string(i), r->splinters[i]});
            props.push_back({"splinter skin " + std::to_string(i), r->splinter_skins[i]});
            props.push_back({"blue germ " + std::to_string(i), r->blue_germs[i]});
        }
        for (size_t i = 0; i < 4; ++i) props.push_back({"germ " + std::to_string(i), r->germs[i]});
        // The blood drops where they start and where their drip ends.
        for (size_t i = 0; i < 2; ++i) {
            eng::Sprite* drop = r->blood_drops[i];
            drop->stopAllActions();
            props.push_back({"blood drop " + std::to_string(i), drop});
        }

        // The room is built for one patient only. The other legs are tested by laying their
        // pictures over this sprite's content size, which assumes that they fill the same area.
        const eng::Sprite* leg = r->leg;
        for (int patient = 1; patient <= 4; ++patient) {
            const eng::Image& legPicture = picture("leg_" + std::to_string(patient) + ".png");
            const eng::Size legSize = leg->getContentSize();
            // Node coordinates count up from the bottom and image rows down from the top, so y is
            // flipped: with 100 rows on a height of 100, p.y = 0.5 gives row 99. A point outside
            // the picture counts as off the foot, and the bounds are tested before the pixel is
            // read.
            auto onFoot = [&](eng::Vec2 world) {
                const eng::Vec2 p = leg->convertToNodeSpace(world);
                const int x = int(p.x * legPicture.getWidth() / legSize.width),
                          y = legPicture.getHeight() - 1 - int(p.y * legPicture.getHeight() / legSize.height);
                return x >= 0 && y >= 0 && x < legPicture.getWidth() && y < legPicture.getHeight() &&
                       legPicture.pixelAt(x, y).a >= 128;  // the foot and its outline, not its soft shadow
            };
            auto check = [&](const std::string& what, const eng::Sprite* prop) {
                const eng::Image& ink = picture(prop->getPictureName());
                const eng::Size size = prop->getContentSize();
                int off = 0;
                // Every second pixel in both directions is enough and costs a quarter of the work.
                for (int y = 0; y < ink.getHeight(); y += 2)
                    for (int x = 0; x < ink.getWidth(); x += 2) {
                        if (ink.pixelAt(x, y).a < 128) continue;
                        // Takes the pixel's centre, in the sprite's own units: for a picture 10
                        // pixels wide on a sprite 20 wide, x = 4 gives 4.5 * 20 / 10 = 9.
                        const eng::Vec2 local((x + 0.5f) * size.width / ink.getWidth(),
                                              (ink.getHeight() - y - 0.5f) * size.height / ink.getHeight());
                        off += !onFoot(prop->convertToWorldSpace(local));
                    }
                EXPECT_EQ(off, 0) << what << " on toe " << toe << ", patient " << patient;
            };
            for (const auto& [what, prop] : props) check(what, prop);
            for (size_t i = 0; i < 2; ++i) {
                eng::Sprite* drop = r->blood_drops[i];
                const eng::Vec2 start = drop->getPosition();
                const eng::Vec2 end = toeLayout(toe).bloodDrop[i];
                drop->setPosition(r->at(end.x, end.y));
                check("blood drop " + std::to_string(i) + " at the end of its drip", drop);
                // Back to the start, because the next patient's round checks the drop there first.
                drop->setPosition(start);
            }
        }
    }
    EXPECT_EQ(toes, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(RoomTest, TheGermPicturesAreFourDifferentNumbers) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        eng::randomSeed(seed);
        Playarea1* r = enter();
        // A set drops duplicates, so this proves which numbers occur; that the four pictures
        // differ is checked separately below.
        std::set<int> all(r->germ_numbers.begin(), r->germ_numbers.end());
        EXPECT_EQ(all, (std::set<int>{1, 2, 3, 4, 5, 6}));
        std::set<std::string> shown;
        for (int k = 0; k < 4; ++k) {
            // Germ k takes the number at index k + 1, so the entry at index 0 belongs to none of
            // the four pictures.
            const std::string expected = "gume_" + std::to_string(r->germ_numbers[size_t(k + 1)]) + ".png";
            EXPECT_TRUE(endsWith(r->germs[size_t(k)]->getPictureName(), expected));
            shown.insert(r->germs[size_t(k)]->getPictureName());
        }
        EXPECT_EQ(shown.size(), 4u);
    }
}

TEST_F(RoomTest, BothBloodDropsDripFromTheStart) {
    Playarea1* r = enter();
    // Copied before time runs. Y grows upwards, so a falling drop must end more than one unit
    // below these values.
    const Vec2 first = r->blood_drops[0]->getPosition(), second = r->blood_drops[1]->getPosition();
    host.advance(0.3f);
    // Each drop runs down towards its drop point below it from the room's first frame.
    EXPECT_LT(r->blood_drops[0]->getPositionY(), first.y - 1);
    EXPECT_LT(r->blood_drops[1]->getPositionY(), second.y - 1);
}

}  // namespace
}  // namespace treatment_room_test
