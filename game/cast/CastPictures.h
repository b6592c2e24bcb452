// The cast designer's tables: each toe's cast pictures and where its cast sits on the foot, and the
// colour each palette bottle gives the brush.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace cast_designer {

/// The plain cast of toe 1..5 ("Plaster.png", "Plaster_2.png", ...); toe 1 for anything else.
std::string castPicture(int toe);
/// The cast thumbnail the child drags onto the toe.
std::string thumbnailPicture(int toe);
/// Where the toe's cast sits on the leg layer, in design units.
eng::Vec2 toeCastPlace(int toe);

/// The bottles' tags are kFirstBottleTag .. kFirstBottleTag + 9.
constexpr int kFirstBottleTag = 1000;
constexpr int kBottleCount = 10;
constexpr int kScissorTag = 1300;
/// The brush colour of the bottle with this tag; false for any other tag.
bool paletteColour(int tag, eng::Color3B* colour);

/// Toe 1..5 from `select_finger` (10..50) or `var_common` (1..5).
int toeOf(int selectFinger);

}  // namespace cast_designer
