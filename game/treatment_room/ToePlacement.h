// Where the chosen toe's props sit: one table per toe. Leg-layer props are in the leg layer's design
// units (the foot before the zoom); the pictures of the nail, broken nail, injury and dirt are drawn
// around their toe's nail point, so they all go on the nail. Marks on the room layer that must lie
// on a prop are not in the tables: they follow the prop through Playarea1::zoomedLegToScreen.
//
// Each problem has its own place on the toe, so that a child sees what there is to fix: the germs
// around the cracked nail (where the germ remover's tip lies when it docks on them) and the pain mark
// at its side; below the nail the pus on one side and the swelling on the other; then the wound with
// its ring, where the bandage sticks, the blood dripping from it between the blue germs and the
// splinters below. Sizes follow the toe's width, and every prop stays on each patient's foot.
#pragma once

#include <array>

#include "engine/base/Math.h"

struct ToeLayout {
    // The zoom onto the toe: the leg layer scales about its anchor (toe 1 by its factor, the others
    // to it) and shifts by the given design distance.
    float zoomAnchor, zoomScale;
    bool zoomRelative;
    eng::Vec2 zoomShift;

    eng::Vec2 nail;                 // nail, broken nail, injury and dirt
    eng::Vec2 ring;                 // the clotting ring, around the red wound
    float ringRotation, ringScale;  // scale × mean scale
    eng::Vec2 pus;
    eng::Vec2 redInjury;  // the drug spray's wound, where the bandage sticks
    eng::Vec2 swelling;
    float swellingRotation, swellingScale;
    std::array<eng::Vec2, 3> splinters;
    std::array<float, 3> splinterRotations;
    std::array<eng::Vec2, 4> germs;
    float germScale;
    std::array<eng::Vec2, 2> bloodStart, bloodDrop;
    eng::Vec2 painMark;
    float painRotation;
    std::array<eng::Vec2, 3> blueGerms;
    float blueGermBase;  // the blue germs' size is base × mean scale
    float dustPlateY;
    // The toe's x-ray picture on the room layer, and the point of it the x-ray looks at.
    eng::Vec2 xrayPlace, xrayAnchor;
    float xrayScale;
    eng::Vec2 xrayFocus;
};

/// The layout of toe 1..5 (toe 1 for anything else).
const ToeLayout& toeLayout(int toe);
