/*
 * Compares each mouse state with the one before and reports the difference as touches, taking a
 * press, a release or a drag in turn.
 */
#include "platform/desktop/MouseTwoFinger.h"

namespace eng::desktop {

MouseTwoFinger::Touches MouseTwoFinger::update(const MouseState& state) {
    Touches out;
    const Vec2 mouse(state.x, state.y);
    _state = state;

    if (!_down) {
        if (state.buttonDown) {
            _down = true;
            // Must precede mirrored(), which reflects about it: from an origin at x 100, a mouse
            // at 130 mirrors to 70.
            _origin = mouse;
            out.began.push_back({kMouseFinger, mouse});
            if (state.modifierDown) {
                _second = true;
                out.began.push_back({kMirroredFinger, mirrored(mouse)});
            }
        }
        _last = mouse;
        return out;
    }

    if (!state.buttonDown) {
        // The release carries the final position itself, so a jump since the last update yields no
        // move.
        out.ended.push_back({kMouseFinger, mouse});
        if (_second) out.ended.push_back({kMirroredFinger, mirrored(mouse)});
        _down = _second = false;
        _last = mouse;
        return out;
    }

    // The second finger comes down where it mirrors the mouse now, and lifts where it last was.
    const bool secondWasDown = _second;
    if (state.modifierDown && !_second) {
        _second = true;
        out.began.push_back({kMirroredFinger, mirrored(mouse)});
    } else if (!state.modifierDown && _second) {
        _second = false;
        out.ended.push_back({kMirroredFinger, mirrored(_last)});
    }
    if (mouse != _last) {
        out.moved.push_back({kMouseFinger, mouse});
        // A second finger that began in this update is already at its mirrored point.
        if (_second && secondWasDown) out.moved.push_back({kMirroredFinger, mirrored(mouse)});
    }
    _last = mouse;
    return out;
}

}  // namespace eng::desktop
