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
    .ringScale = 0.8f,
    .pus = {532, 649},
    .redInjury = {587, 585},
    .swelling = {617, 652},
    .swellingRotation = -7,
    .swellingScale = 0.9f,
    .splinters = {{{521, 636}, {564, 613}, {605, 638}}},
    .splinterRotations = {-32, -12, 13},
    .germs = {{{590, 691}, {604, 747}, {563, 778}, {539, 778}}},
    .germScale = 0.6f,
    .bloodStart = {{{548, 583}, {607, 594}}},
    .bloodDrop = {{{551, 527}, {618, 539}}},
    .painMark = {482, 695},
    .painRotation = -40,
    .blueGerms = {{{510, 659}, {609, 606}, {623, 693}}},
    .blueGermBase = 0.45f,
    .dustPlateY = 379,
    .xrayPlace = {384, 512},
    .xrayAnchor = {0.67f, 0.65f},
    .xrayScale = 1.3f,
    .xrayFocus = {462, 409},
};

const ToeLayout kToe2{
    .zoomAnchor = 0.6f,
    .zoomScale = 1.7f,
    .zoomRelative = false,
    .zoomShift = {50, -300},
    .nail = {391, 739},
    .ring = {398, 628},
    .ringRotation = -5,
    .ringScale = 0.65f,
    .pus = {371, 684},
    .redInjury = {398, 628},
    .swelling = {431, 683},
    .swellingRotation = -5,
    .swellingScale = 0.6f,
    .splinters = {{{363, 675}, {392, 658}, {422, 674}}},
    .splinterRotations = {-30, -10, 15},
    .germs = {{{388, 704}, {361, 757}, {409, 769}, {423, 724}}},
    .germScale = 0.45f,
    .bloodStart = {{{380, 637}, {422, 643}}},
    .bloodDrop = {{{381, 598}, {428, 605}}},
    .painMark = {337, 717},
    .painRotation = -40,
    .blueGerms = {{{356, 691}, {424, 652}, {436, 712}}},
    .blueGermBase = 0.35f,
    .dustPlateY = 549,
    .xrayPlace = {448, 223},
    .xrayAnchor = {0.55f, 0.55f},
    .xrayScale = 1.7f,
    .xrayFocus = {327, 253},
};

const ToeLayout kToe3{
    .zoomAnchor = 0.5f,
    .zoomScale = 1.9f,
    .zoomRelative = false,
    .zoomShift = {200, -200},
    .nail = {267, 645},
    .ring = {281, 537},
    .ringRotation = -9,
    .ringScale = 0.65f,
    .pus = {252, 593},
    .redInjury = {281, 537},
    .swelling = {307, 596},
    .swellingRotation = -9,
    .swellingScale = 0.55f,
    .splinters = {{{245, 584}, {274, 570}, {300, 587}}},
    .splinterRotations = {-34, -14, 11},
    .germs = {{{299, 651}, {291, 666}, {235, 648}, {235, 637}}},
    .germScale = 0.45f,
    .bloodStart = {{{264, 550}, {302, 558}}},
    .bloodDrop = {{{267, 513}, {310, 523}}},
    .painMark = {218, 621},
    .painRotation = -30,
    .blueGerms = {{{238, 598}, {303, 566}, {310, 623}}},
    .blueGermBase = 0.35f,
    .dustPlateY = 408,
    .xrayPlace = {648, 405},
    .xrayAnchor = {0.55f, 0.55f},
    .xrayScale = 1.9f,
    .xrayFocus = {419, 401},
};

const ToeLayout kToe4{
    .zoomAnchor = 0.4f,
    .zoomScale = 1.9f,
    .zoomRelative = false,
    .zoomShift = {300, -150},
    .nail = {151, 547},
    .ring = {182, 477},
    .ringRotation = -17,
    .ringScale = 0.5f,
    .pus = {144, 497},
    .redInjury = {182, 477},
    .swelling = {194, 508},
    .swellingRotation = -17,
    .swellingScale = 0.5f,
    .splinters = {{{139, 488}, {167, 479}, {188, 498}}},
    .splinterRotations = {-42, -22, 3},
    .germs = {{{147, 517}, {144, 576}, {180, 541}, {171, 569}}},
    .germScale = 0.4f,
    .bloodStart = {{{160, 459}, {194, 472}}},
    .bloodDrop = {{{168, 427}, {206, 441}}},
    .painMark = {109, 519},
    .painRotation = -30,
    .blueGerms = {{{130, 500}, {194, 480}, {193, 532}}},
    .blueGermBase = 0.3f,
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
    .ringScale = 0.45f,
    .pus = {66, 409},
    .redInjury = {70, 382},
    .swelling = {111, 422},
    .swellingRotation = -22,
    .swellingScale = 0.45f,
    .splinters = {{{63, 400}, {88, 395}, {106, 413}}},
    .splinterRotations = {-47, -27, -2},
    .germs = {{{56, 477}, {57, 430}, {43, 458}, {45, 442}}},
    .germScale = 0.4f,
    .bloodStart = {{{84, 377}, {113, 391}}},
    .bloodDrop = {{{93, 348}, {126, 364}}},
    .painMark = {34, 426},
    .painRotation = -30,
    .blueGerms = {{{54, 411}, {113, 397}, {108, 444}}},
    .blueGermBase = 0.3f,
    .dustPlateY = 408,
    .xrayPlace = {671, 255},
    .xrayAnchor = {0.3f, 0.3f},
    .xrayScale = 1.9f,
    .xrayFocus = {349, 405},
};

}  // namespace

const ToeLayout& toeLayout(int toe) {
    static const ToeLayout* const kToes[] = {&kToe1, &kToe2, &kToe3, &kToe4, &kToe5};
    return *kToes[(toe >= 1 && toe <= 5) ? toe - 1 : 0];
}

void Playarea1::placeChosenToe() {
    const int toe = var_common;
    const ToeLayout& t = toeLayout(toe);
    const float S = meanScale();
    auto place = [this](Node* node, const Vec2& p) { node->setPosition(at(p.x, p.y)); };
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
    placeOnScreen(swelling_marks[toe], t.swelling);
    swelling_marks[toe]->setRotation(t.swellingRotation);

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
        const float scale = drop->getScale();
        drop->setPosition(start);
        // The drip: down to the drop point, swell, shrink at once and jump back to the start.
        drop->runAction(RepeatForever::create(Sequence::create(
            MoveTo::create(1.2f, at(t.bloodDrop[i].x, t.bloodDrop[i].y)), ScaleTo::create(0.1f, scale * 1.4f),
            ScaleTo::create(0.0001f, scale), MoveTo::create(0, start))));
    }
    place(pain_mark, t.painMark);
    pain_mark->setRotation(t.painRotation);

    blue_germ_base = t.blueGermBase;
    for (size_t i = 0; i < blue_germs.size(); ++i) {
        place(blue_germs[i], t.blueGerms[i]);
        blue_germs[i]->setScale(t.blueGermBase * S);
    }

    dust_plate->setPosition(at(1200, t.dustPlateY));
    // The wet skin covers the toe between its nail and its wound.
    if (wet_skin) placeOnScreen(wet_skin, (t.nail + t.redInjury) * 0.5f);
    if (pus_mark) placeOnScreen(pus_mark, t.pus);
    if (wound_mark) placeOnScreen(wound_mark, t.redInjury);

    if (toe_xray) {
        place(toe_xray, t.xrayPlace);
        toe_xray->setAnchorPoint(t.xrayAnchor);
        toe_xray->setScale(t.xrayScale * S);
    }
    xray_focus = t.xrayFocus;
}
