#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}

void Action::stop() {
    _target = nullptr;
}

bool Action::isDone() const {
    return true;
}

// ---- ActionInterval ----

bool ActionInterval::initWithDuration(float d) {
    _duration = std::max(0.f, d);
    _elapsed = 0;
    _firstTick = true;
    _done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    _done = false;
}

bool ActionInterval::isDone() const {
    return _done;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    // Every step counts its time, the first included: a 1 s action at 60 frames a second ends on the
    // 60th step, and a zero-length one on its first.
    _firstTick = false;
    _elapsed += dt;
    const bool last = _elapsed + TIME_EPSILON >= _duration;
    if (last) _done = true;  // before update: a call-back inside may restart this action
    update(last ? 1.f : std::clamp(_elapsed / _duration, 0.f, 1.f));
}

// ---- ActionInstant ----

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    _done = true;
    update(1.f);
}

}  // namespace eng
