/*
 * Keeps one table of places, angles and sizes for each of the five toes and moves the parked props
 * of the chosen toe onto it. The toe number picks the table, and the same number picks that toe's
 * sprite out of each per-toe array, so the other toes' sprites stay parked. Children of the leg
 * layer take their table point directly, while marks on the room layer have it carried through the
 * zoom first. The props must be built before they are placed: only the germ bursts, the wet skin,
 * the pus and wound marks and the x-ray picture may still be null.
 */
#include "game/treatment_room/ToePlacement.h"

#include "engine/Engine.h"
#include "game/app/GameState.h"
#include "game/treatment_room/Playarea1.h"

using namespace eng;

namespace {

// The big toe.
const ToeLayout kToe1{
    .zoomAnchor = 0.7f,
    .zoomScale = 1.3f,
    .zoomRelative = true,
    .zoomShift = {-100, -150},
    .nail = {558, 729},
    .ring = {587, 585},
    .ringRotation = -7,
    .ringScale = 0.4f,
    .pus = {530, 633},
    .redInjury = {587, 585},
    .swelling = {613, 639},
    .swellingRotation = -7,
    .swellingScale = 0.49f,
    .splinters = {{{611, 534}, {628, 536}, {646, 538}}},
    .splinterRotations = {-12, -4, 4},
    .germs = {{{590, 668}, {542, 663}, {615, 726}, {504, 713}}},
    .germScale = 0.4f,
    .bloodStart = {{{582, 574}, {596, 576}}},
    .bloodDrop = {{{586, 540}, {600, 541}}},
    .painMark = {520, 674},
    .painRotation = -7,
    .blueGerms = {{{525, 523}, {545, 536}, {566, 529}}},
    .blueGermBase = 0.36f,
    .dustPlateY = 379,
    .xrayPlace = {384, 512},
    .xrayAnchor = {0.67f, 0.65f},
    .xrayScale = 1.3f,
    .xrayFocus = {462, 409},
};

// The ring and the red wound share one point, here (398, 628), in all five tables. kBandage in
// ToolBandage.cpp repeats that point as the place where the bandage sticks, so a change to one has
// to be made in the other.
const ToeLayout kToe2{
    .zoomAnchor = 0.6f,
    .zoomScale = 1.7f,
    .zoomRelative = false,
    .zoomShift = {50, -300},
    .nail = {391, 739},
    .ring = {398, 628},
    .ringRotation = -5,
    .ringScale = 0.4f,
    .pus = {370, 670},
    .redInjury = {398, 628},
    .swelling = {425, 672},
    .swellingRotation = -5,
    .swellingScale = 0.34f,
    .splinters = {{{421, 587}, {433, 588}, {446, 589}}},
    .splinterRotations = {-10, -2, 6},
    .germs = {{{378, 693}, {353, 729}, {431, 736}, {412, 696}}},
    .germScale = 0.28f,
    .bloodStart = {{{394, 617}, {404, 618}}},
    .bloodDrop = {{{397, 591}, {407, 592}}},
    .painMark = {363, 702},
    .painRotation = -5,
    .blueGerms = {{{364, 582}, {378, 591}, {393, 585}}},
    .blueGermBase = 0.25f,
    .dustPlateY = 549,
    .xrayPlace = {448, 223},
    .xrayAnchor = {0.55f, 0.55f},
    .xrayScale = 1.7f,
    .xrayFocus = {327, 253},
};

// Both blood drops start just below the wound: its height is 537 and theirs are 526 and 528. From
// there the first runs to (282, 502), 24 units down and 4 to the right, along the tilt of the toe.
const ToeLayout kToe3{
    .zoomAnchor = 0.5f,
    .zoomScale = 1.9f,
    .zoomRelative = false,
    .zoomShift = {200, -200},
    .nail = {267, 645},
    .ring = {281, 537},
    .ringRotation = -9,
    .ringScale = 0.4f,
    .pus = {252, 579},
    .redInjury = {281, 537},
    .swelling = {303, 585},
    .swellingRotation = -9,
    .swellingScale = 0.32f,
    .splinters = {{{306, 501}, {317, 503}, {328, 505}}},
    .splinterRotations = {-12, -4, 4},
    .germs = {{{304, 645}, {289, 606}, {258, 601}, {232, 633}}},
    .germScale = 0.26f,
    .bloodStart = {{{278, 526}, {288, 528}}},
    .bloodDrop = {{{282, 502}, {292, 503}}},
    .painMark = {242, 604},
    .painRotation = -9,
    .blueGerms = {{{253, 493}, {266, 502}, {280, 497}}},
    .blueGermBase = 0.23f,
    .dustPlateY = 408,
    .xrayPlace = {648, 405},
    .xrayAnchor = {0.55f, 0.55f},
    .xrayScale = 1.9f,
    .xrayFocus = {419, 401},
};

// Ring, swelling and pain mark lean with the toe, here all by -17. The three splinters fan out in
// steps of 8 degrees: -16, -8, 0.
const ToeLayout kToe4{
    .zoomAnchor = 0.4f,
    .zoomScale = 1.9f,
    .zoomRelative = false,
    .zoomShift = {300, -150},
    .nail = {151, 547},
    .ring = {182, 477},
    .ringRotation = -17,
    .ringScale = 0.4f,
    .pus = {140, 491},
    .redInjury = {182, 477},
    .swelling = {194, 508},
    .swellingRotation = -17,
    .swellingScale = 0.29f,
    .splinters = {{{203, 432}, {213, 436}, {223, 439}}},
    .splinterRotations = {-16, -8, 0},
    .germs = {{{148, 506}, {121, 532}, {176, 514}, {185, 551}}},
    .germScale = 0.24f,
    .bloodStart = {{{181, 466}, {189, 469}}},
    .bloodDrop = {{{188, 444}, {196, 446}}},
    .painMark = {134, 511},
    .painRotation = -17,
    .blueGerms = {{{158, 421}, {168, 431}, {182, 429}}},
    .blueGermBase = 0.22f,
    .dustPlateY = 408,
    .xrayPlace = {596, 261},
    .xrayAnchor = {0.4f, 0.4f},
    .xrayScale = 1.9f,
    .xrayFocus = {396, 431},
};

// The little toe.
const ToeLayout kToe5{
    .zoomAnchor = 0.3f,
    .zoomScale = 1.9f,
    .zoomRelative = false,
    .zoomShift = {450, -50},
    .nail = {69, 454},
    .ring = {70, 382},
    .ringRotation = -22,
    .ringScale = 0.4f,
    .pus = {104, 408},
    .redInjury = {70, 382},
    .swelling = {119, 379},
    .swellingRotation = -22,
    .swellingScale = 0.26f,
    .splinters = {{{117, 334}, {131, 340}, {145, 346}}},
    .splinterRotations = {-19, -11, -3},
    .germs = {{{99, 460}, {94, 427}, {43, 438}, {70, 417}}},
    .germScale = 0.21f,
    .bloodStart = {{{70, 371}, {78, 374}}},
    .bloodDrop = {{{79, 351}, {86, 354}}},
    .painMark = {99, 437},
    .painRotation = -112,
    .blueGerms = {{{76, 332}, {84, 341}, {97, 340}}},
    .blueGermBase = 0.19f,
    .dustPlateY = 408,
    .xrayPlace = {671, 255},
    .xrayAnchor = {0.3f, 0.3f},
    .xrayScale = 1.9f,
    .xrayFocus = {349, 405},
};

}  // namespace

// Toe n has index n - 1, so toe 3 reads kToes[2]; 0 or 6 falls back to index 0, and the reference
// returned is valid for every input.
const ToeLayout& toeLayout(int toe) {
    // The order must stay that of the toe numbers, since the index is computed from them.
    static const ToeLayout* const kToes[] = {&kToe1, &kToe2, &kToe3, &kToe4, &kToe5};
    return *kToes[(toe >= 1 && toe <= 5) ? toe - 1 : 0];
}

// Needs var_common from 1 to 5: it indexes the prop arrays directly, and the fallback in toeLayout
// covers the table alone. Call it once for each set of blood drops, because their endless drip is
// added here without stopping an earlier one.
void Playarea1::placeChosenToe() {
    const int toe = var_common;
    const ToeLayout& t = toeLayout(toe);
    const float S = meanScale();
    auto place = [this](Node* node, const Vec2& p) { node->setPosition(at(p.x, p.y)); };
    // For nodes outside the leg layer, which its zoom does not move: the leg point is first mapped
    // to where the zoom onto this toe brings it.
    auto placeOnScreen = [this, toe](Node* node, const Vec2& legPoint) {
        const Vec2 p = zoomedLegToScreen(toe, legPoint);
        node->setPosition(at(p.x, p.y));
    };

    place(nails[toe], t.nail);
    place(broken_nails[toe], t.nail);
    place(injuries[toe], t.nail);
    place(dusts[toe], t.nail);
    place(rings[toe], t.ring);
    rings[toe]->setRotation(t.ringRotation);
    rings[toe]->setScale(t.ringScale * S);
    place(pus[toe], t.pus);
    place(red_injuries[toe], t.redInjury);

    place(swellings[toe], t.swelling);
    swellings[toe]->setRotation(t.swellingRotation);
    swellings[toe]->setScale(t.swellingScale * S);
    // The mark is a child of the room, so it needs the zoomed place and its own copy of the
    // rotation to lie on the swelling.
    placeOnScreen(swelling_marks[toe], t.swelling);
    swelling_marks[toe]->setRotation(t.swellingRotation);

    // Splinter and skin bulge are both anchored at the middle of their lower edge, so the same
    // point and angle keep the splinter standing in its bulge.
    for (size_t i = 0; i < splinters.size(); ++i) {
        place(splinters[i], t.splinters[i]);
        place(splinter_skins[i], t.splinters[i]);
        splinters[i]->setRotation(t.splinterRotations[i]);
        splinter_skins[i]->setRotation(t.splinterRotations[i]);
    }
    for (size_t i = 0; i < germs.size(); ++i) {
        place(germs[i], t.germs[i]);
        germs[i]->setScale(t.germScale * S);
        if (germ_bursts[i]) placeOnScreen(germ_bursts[i], t.germs[i]);
    }
    for (size_t i = 0; i < blood_drops.size(); ++i) {
        Sprite* drop = blood_drops[i];
        const Vec2 start = at(t.bloodStart[i].x, t.bloodStart[i].y);
        // Read before the drip starts, as the swelling is relative to it: built at 0.5 of the mean
        // scale, a drop swells to 0.7 and returns to 0.5.
        const float scale = drop->getScale();
        drop->setPosition(start);
        // The drip: down to the drop point, swell, shrink at once and jump back to the start.
        drop->runAction(RepeatForever::create(Sequence::create(
            MoveTo::create(1.2f, at(t.bloodDrop[i].x, t.bloodDrop[i].y)), ScaleTo::create(0.1f, scale * 1.4f),
            ScaleTo::create(0.0001f, scale), MoveTo::create(0, start))));
    }
    // No scale is set here, because the pulse started in buildToeProps keeps changing it.
    place(pain_mark, t.painMark);
    pain_mark->setRotation(t.painRotation);

    // Stored without the mean scale, unlike the size given to the sprites below.
    blue_germ_base = t.blueGermBase;
    for (size_t i = 0; i < blue_germs.size(); ++i) {
        place(blue_germs[i], t.blueGerms[i]);
        blue_germs[i]->setScale(t.blueGermBase * S);
    }

    // Only the height depends on the toe; 1200 is the x the plate was built with.
    dust_plate->setPosition(at(1200, t.dustPlateY));
    // The wet skin covers the toe between its nail and its wound.
    if (wet_skin) placeOnScreen(wet_skin, (t.nail + t.redInjury) * 0.5f);
    if (pus_mark) placeOnScreen(pus_mark, t.pus);
    // bandageMoved tests the bandage's mark against this one, so it must lie where the wound
    // appears after the zoom.
    if (wound_mark) placeOnScreen(wound_mark, t.redInjury);

    if (toe_xray) {
        // The table gives this place in room units already, so it does not go through the zoom.
        place(toe_xray, t.xrayPlace);
        toe_xray->setAnchorPoint(t.xrayAnchor);
        toe_xray->setScale(t.xrayScale * S);
    }
    // Set even when there is no x-ray picture yet, and left in design units.
    xray_focus = t.xrayFocus;
}
