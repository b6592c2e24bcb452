// A finger (or the mouse) on the screen. Locations are world (design) points, y up; the view location
// is in window pixels, origin at the top left.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class Touch : public Ref {
public:
    Touch() = default;
    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return _point - _prevPoint; }
    Vec2 getLocationInView() const { return _viewPoint; }
    Vec2 getPreviousLocationInView() const { return _prevViewPoint; }

    /// Set by the dispatcher.
    void setTouchInfo(int id, const Vec2& viewPoint, const Vec2& worldPoint, bool isStart);

private:
    int _id = 0;
    Vec2 _point, _prevPoint, _startPoint;
    Vec2 _viewPoint, _prevViewPoint;
};

}  // namespace eng
