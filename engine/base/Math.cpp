/*
 * Holds the constants and the longer operations of the 2D types. Rectangles are handled through
 * their min and max edges, which assumes sizes that are not negative.
 */
#include "engine/base/Math.h"

#include <algorithm>

namespace eng {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const AffineTransform AffineTransform::IDENTITY{};

Vec2 Vec2::getNormalized() const {
    const float len = length();
    // A zero vector comes back unchanged, which avoids dividing by zero.
    return len > 0 ? Vec2(x / len, y / len) : *this;
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // Two rectangles miss each other only if one ends strictly before the other begins, so shared
    // edges count as a hit.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

// An empty rectangle still counts by its origin: Rect::ZERO joined with (10, 10, 5, 5) gives (0,
// 0, 15, 15).
Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const {
    // Rotation or skew can make any corner the outermost one, so all four are mapped before taking
    // the extremes.
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The other's translation passes through this matrix: scaling(2, 2) concat translation(3, 0) has
// tx = 2 * 3 = 6.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    if (det == 0) return IDENTITY;  // a collapsed transform (scale 0) has no inverse
    const float k = 1.f / det;
    // Undoes the translation as well: for scale 2 and tx 6, k is 0.25 and the new tx is (0 - 2 *
    // 6) * 0.25 = -3.
    return {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
}

AffineTransform AffineTransform::rotationDegrees(float degrees) {
    // y points up, so a clockwise turn maps +x towards −y.
    const float r = degreesToRadians(degrees);
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, -sn, sn, cs, 0, 0};
}

}  // namespace eng
