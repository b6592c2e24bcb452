/*
 * Bends the progress of another interval action through a curve, so that it pulls back, overshoots
 * or bounces without knowing of it. The wrapper lasts as long as the inner action and passes start
 * and stop on to it. On each update the subclass's ease() maps t, and the result goes to the inner
 * update. The back curves leave 0..1 on the way, so inner actions must cope with such values.
 */
#include "engine/actions/Actions.h"

namespace eng {

namespace easing {

namespace {
constexpr float kOvershoot = 1.70158f;
}

// Both ends are exact, so an eased action lands on its end value.
float backIn(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // Dips below 0 before it rises: t = 0.5 gives about -0.088.
    return t * t * ((kOvershoot + 1.f) * t - kOvershoot);
}

// The mirror image of backIn, 1 - backIn(1 - t): t = 0.5 gives about 1.088.
float backOut(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float u = t - 1.f;
    return u * u * ((kOvershoot + 1.f) * u + kOvershoot) + 1.f;
}

float bounceOut(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float k = 7.5625f, w = 2.75f;
    // Four arcs meet at the value 1, because w * w equals k. Between the meeting points the curve
    // falls to 0.75, then 0.9375, then 0.984375, each at the middle of its arc.
    if (t < 1.f / w) return k * t * t;
    if (t < 2.f / w) {
        t -= 1.5f / w;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / w) {
        t -= 2.25f / w;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}

}  // namespace easing

// The reference taken here is given back in the destructor.
bool ActionEase::initWithAction(ActionInterval* inner) {
    inner->retain();
    _inner = inner;
    return initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    _inner->update(ease(t));
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* e = new EaseBackIn();
    e->initWithAction(action);
    return autoreleased(e);
}
EaseBackIn* EaseBackIn::clone() const {
    // The inner action is cloned too, since a shared one would mix the start values of two runs.
    return create(_inner->clone());
}
float EaseBackIn::ease(float t) const {
    return easing::backIn(t);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* e = new EaseBackOut();
    e->initWithAction(action);
    return autoreleased(e);
}
EaseBackOut* EaseBackOut::clone() const {
    return create(_inner->clone());
}
float EaseBackOut::ease(float t) const {
    return easing::backOut(t);
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* e = new EaseBounceOut();
    e->initWithAction(action);
    return autoreleased(e);
}
EaseBounceOut* EaseBounceOut::clone() const {
    return create(_inner->clone());
}
float EaseBounceOut::ease(float t) const {
    return easing::bounceOut(t);
}

}  // namespace eng
