// Where the second room puts things for each toe (tables in SceneBuild.cpp). Leg-layer spots are in
// the leg layer's design units (the foot before the zoom); the cream tools' spots are on the room
// layer, in screen design units.
#pragma once

#include "engine/base/Math.h"

namespace second_room {

struct ToeSpots {
    // The zoom onto the toe: the leg layer scales about its anchor (a, a) and then shifts.
    float zoomAnchor, zoomScale;
    eng::Vec2 zoomShift;

    // On the leg layer
    eng::Vec2 wound, brokenNail, ring;
    float ringRotation, ringScale;  // scale × mean scale; 1 keeps the picture's own scale
    eng::Vec2 healthyNail;          // where the toe's nail returns at the finish

    // On the room layer
    eng::Vec2 cream;
    float creamRotation, creamScale;  // as the ring's
    eng::Vec2 tubeOnToe, tubeWayBack, cottonOnCream;
};

/// The spots of toe 1..5 (toe 1 for anything else).
const ToeSpots& toeSpots(int toe);

/// The toe being treated, 1..5 (`var_common`; toe 1 if it holds anything else).
int treatedToe();

/// Where each toe's healthy nail sits on the whole foot (index 1..5).
eng::Vec2 nailPlace(int toe);

}  // namespace second_room
