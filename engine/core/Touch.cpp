/*
 * Records where a touch is, in world and window coordinates; a start sets every point alike, so
 * its delta is zero.
 */
#include "engine/core/Touch.h"

namespace eng {

void Touch::setTouchInfo(int id, const Vec2& viewPoint, const Vec2& worldPoint, bool isStart) {
    _id = id;
    if (isStart) {
        _startPoint = _prevPoint = _point = worldPoint;
        _prevViewPoint = _viewPoint = viewPoint;
        return;
    }
    _prevPoint = _point;
    _point = worldPoint;
    _prevViewPoint = _viewPoint;
    _viewPoint = viewPoint;
}

}  // namespace eng
