// Pieces both play areas build the same way, each scaled by the room's own sx and sy.
#pragma once

#include <string>

#include "engine/base/Math.h"

namespace eng {
class Node;
class RepeatForever;
class Sprite;
}  // namespace eng

namespace game {

/// A sprite of `picture` at `place`, scaled to (sx, sy), added to `parent` at z-order `z`.
eng::Sprite* roomSprite(eng::Node* parent, const std::string& picture, int z, const eng::Vec2& place,
                        float sx, float sy);

/// The hint card's pulse while it is shown: to 1.1 × the mean scale in 0.5 s and back, for ever.
eng::RepeatForever* hintPulse(float meanScale);

}  // namespace game
