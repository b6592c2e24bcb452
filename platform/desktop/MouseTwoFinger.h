// The two-finger gesture with a mouse: while Ctrl or Shift is held during a drag, a second finger
// moves mirrored about the point where the drag began, so spreading the mouse away from that point
// spreads both fingers (a pinch that grows) and moving back brings them together.
//
// A pure mapping from mouse state to touches, for the host to feed to the event dispatcher; it knows
// no SDL. The mouse is finger 0, the mirrored finger is finger 1. Points are in window pixels.
//
//     MouseTwoFinger fingers;
//     // SDL_MOUSEBUTTONDOWN / UP (left button):  t = fingers.mouseButton(x, y, down);
//     // SDL_MOUSEMOTION:                         t = fingers.mouseMotion(x, y);
//     // SDL_KEYDOWN / UP (Ctrl or Shift):        t = fingers.modifier(mod & (KMOD_CTRL | KMOD_SHIFT));
//     if (!t.began.empty()) dispatcher->handleTouchesBegin(t.began);
//     if (!t.moved.empty()) dispatcher->handleTouchesMove(t.moved);
//     if (!t.ended.empty()) dispatcher->handleTouchesEnd(t.ended);
//
// Pressing the button with the modifier held puts both fingers down at the press point (in one
// event); pressing the modifier during a drag puts the second finger down at the mirrored point;
// letting go of the modifier lifts it; releasing the button lifts both. The mirrored finger is not
// held inside the window.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/core/EventDispatcher.h"

namespace eng::desktop {

class MouseTwoFinger {
public:
    struct MouseState {
        float x = 0, y = 0;  // window pixels, origin top left
        bool buttonDown = false;
        bool modifierDown = false;  // Ctrl or Shift
    };
    /// What changed since the last update, to be delivered in this order: began, moved, ended.
    struct Touches {
        std::vector<EventDispatcher::TouchPoint> began, moved, ended;
    };
    static constexpr int kMouseFinger = 0;
    static constexpr int kMirroredFinger = 1;

    /// The whole state at once; the three below change one part of the last state given.
    Touches update(const MouseState& state);
    Touches mouseButton(float x, float y, bool down) { return update({x, y, down, _state.modifierDown}); }
    Touches mouseMotion(float x, float y) { return update({x, y, _state.buttonDown, _state.modifierDown}); }
    Touches modifier(bool down) { return update({_state.x, _state.y, _state.buttonDown, down}); }

    bool isDown() const { return _down; }
    bool hasSecondFinger() const { return _second; }
    /// The second finger's point for a mouse at `mouse`: mirrored about where the drag began.
    Vec2 mirrored(const Vec2& mouse) const { return _origin * 2.f - mouse; }

private:
    MouseState _state;  // as last given
    bool _down = false, _second = false;
    Vec2 _origin;  // where the drag began
    Vec2 _last;    // the mouse at the last update
};

}  // namespace eng::desktop
