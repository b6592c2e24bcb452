// The press jiggle of the front screens' buttons: squash and stretch around the button's normal
// scale, then an optional follow-up (the button's action).
#pragma once

#include <functional>

namespace eng {
class Sequence;
}

namespace game {

/// Five scale steps of `step` seconds to (1.1·sx, 0.9·sy), (0.9·sx, 1.1·sy), twice, then (sx, sy);
/// then `then`, when given.
eng::Sequence* pressJiggle(float sx, float sy, std::function<void()> then = nullptr, float step = 0.1f);

}  // namespace game
