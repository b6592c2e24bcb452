// The actions that change one property of the target over time.
#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Exactly `to` on the last step (t is exactly 1 there), whatever the float rounding; eases may take t
// past 1 on the way.
float mix(float from, float to, float t) {
    // The sum alone could miss the end by a rounding error, since (to - from) is itself rounded.
    return t == 1.f ? to : from + (to - from) * t;
}
Vec2 mix(const Vec2& from, const Vec2& to, float t) {
    return {mix(from.x, to.x, t), mix(from.y, to.y, t)};
}

}  // namespace

// ---- Move ----

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->_end = position;
    return autoreleased(a);
}

MoveTo* MoveTo::clone() const {
    // Only the parameters are copied. The start position belongs to a run and is read again by
    // startWithTarget().
    return create(_duration, _end);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start of the run and not at creation, so in a sequence the move begins where the
    // action before it left the node.
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (_target) _target->setPosition(mix(_start, _end, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    return autoreleased(a);
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveBy::update(float t) {
    // The position is computed from the start each time, not added to the current one, so rounding
    // does not build up. It also means that two moves running on one node overwrite each other.
    if (_target) _target->setPosition(mix(_start, _start + _delta, t));
}

// ---- Scale ----

ScaleTo* ScaleTo::create(float duration, float s) {
    return create(duration, s, s);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->_endX = sx;
    a->_endY = sy;
    return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endX, _endY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target) _target->setScale(mix(_startX, _endX, t), mix(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float duration, float s) {
    return create(duration, s, s);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->_byX = sx;
    a->_byY = sy;
    return autoreleased(a);
}

ScaleBy* ScaleBy::clone() const {
    // Passes the factors, not the end scales, which depend on the target of the run.
    return create(_duration, _byX, _byY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow ScaleTo's start, which reads the current scale. A start of 2 with a factor of
    // 1.5 ends at 3, and a second run under Repeat goes on from 3 to 4.5. ScaleTo's update() then
    // does the mixing.
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

// ---- Rotate ----

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->_to = degrees;
    return autoreleased(a);
}

RotateTo* RotateTo::clone() const {
    return create(_duration, _to);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = std::fmod(target->getRotation(), 360.f);
    // Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node turns forward and ends at 370, the same angle as 10. A difference of exactly 180
    // keeps its sign.
    _diff = std::fmod(_to - _start, 360.f);
    if (_diff > 180.f) _diff -= 360.f;
    if (_diff < -180.f) _diff += 360.f;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(mix(_start, _start + _diff, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->_by = degrees;
    return autoreleased(a);
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _by);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Nothing is wrapped here, unlike in RotateTo, so 720 degrees means two full turns.
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(mix(_start, _start + _by, t));
}

// ---- Jump ----

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration);
    a->_delta = delta;
    a->_height = height;
    a->_jumps = jumps;
    return autoreleased(a);
}

JumpBy* JumpBy::clone() const {
    return create(_duration, _delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    if (t == 1.f) {
        _target->setPosition(_start + _delta);
        return;
    }
    // Each jump is a parabola of the given height above the straight line.
    const float frac = std::fmod(t * float(_jumps), 1.f);
    const float lift = _height * 4.f * frac * (1.f - frac);
    _target->setPosition(_start + Vec2(_delta.x * t, _delta.y * t + lift));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration);
    a->_end = position;
    a->_height = height;
    a->_jumps = jumps;
    return autoreleased(a);
}

JumpTo* JumpTo::clone() const {
    // Passes the end position, since _delta holds only what the last start worked out.
    return create(_duration, _end, _height, _jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The base start has to come first, as it reads _start. From then on JumpBy's update() works
    // with this offset, and a restart from another place still ends at _end.
    _delta = _end - _start;
}

// ---- Fade ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->_to = opacity;
    return autoreleased(a);
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _to);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

// The clamp must come before the cast, because converting an out-of-range float to uint8_t is
// undefined. The cast drops the fraction: halfway from 0 to 255 is 127.5 and gives 127.
void FadeTo::update(float t) {
    // An ease may overshoot: opacity stays within 0..255 on the way.
    if (_target) _target->setOpacity(uint8_t(std::clamp(mix(float(_from), float(_to), t), 0.f, 255.f)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    // Only the end is fixed. The fade begins at the opacity the target has when it starts, so a
    // node already at 255 shows no change.
    a->_to = 255;
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const {
    return create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    // As in FadeIn, the start is the target's current opacity, not a fixed 255.
    a->_to = 0;
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const {
    return create(_duration);
}

// ---- Delay ----

DelayTime* DelayTime::create(float duration) {
    // Sets nothing but a duration. In a sequence this puts off the start of the actions after it.
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

}  // namespace eng
