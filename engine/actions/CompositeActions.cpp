// Actions made of actions: sequence, spawn, repeat and repeat forever.
//
// A call-back inside may stop the whole action (stop() clears the target): every loop below checks the
// target after each inner update and returns at once when it is gone.
#include <algorithm>

#include "engine/actions/Actions.h"

namespace eng {

namespace {
// A composite owns one reference to each child, taken here and given back by releaseAll in its
// destructor.
void retainAll(const std::vector<FiniteTimeAction*>& actions) {
    for (auto* a : actions) a->retain();
}
void releaseAll(const std::vector<FiniteTimeAction*>& actions) {
    for (auto* a : actions) a->release();
}
// A null ends the list: {a, null, b} gives just {a}.
std::vector<FiniteTimeAction*> untilFirstNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    for (auto* a : actions) {
        if (!a) break;
        list.push_back(a);
    }
    return list;
}
// Children carry running state such as start values, so a cloned composite gets copies instead of
// sharing them.
std::vector<FiniteTimeAction*> clones(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    for (auto* a : actions) list.push_back(a->clone());
    return list;
}
}  // namespace

// ---- Sequence ----

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->_actions = untilFirstNull(actions);
    retainAll(s->_actions);
    float total = 0;
    // Durations 1, 2 and 0.5 give starts 0, 1 and 3 and a total of 3.5.
    for (auto* a : s->_actions) {
        s->_starts.push_back(total);
        total += a->getDuration();
    }
    s->initWithDuration(total);
    return autoreleased(s);
}

Sequence::~Sequence() {
    releaseAll(_actions);
}

Sequence* Sequence::clone() const {
    return createWithVector(clones(_actions));
}

// Only the cursor is reset. update() starts each child when its turn comes, so a child that reads
// the target's position or scale at its start sees what the one before it left.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the running child needs stopping: update() has already stopped the ones before it, and
    // those after it have not started.
    if (_current >= 0 && size_t(_current) < _actions.size() && _currentStarted)
        _actions[size_t(_current)]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Finish every action whose end has passed (zero-length ones included, several in one step if need
    // be), then advance the one now running.
    const float now = t * _duration;
    while (_current >= 0 && size_t(_current) < _actions.size()) {
        FiniteTimeAction* a = _actions[size_t(_current)];
        if (!_currentStarted) {
            a->startWithTarget(_target);
            _currentStarted = true;
        }
        const float begin = _starts[size_t(_current)], d = a->getDuration();
        // The epsilon lets a child end despite rounding in the sums, and at t = 1 all that remain
        // are finished whatever the sums say. With durations 1 and 2, t = 0.5 makes now 1.5, so
        // the second child gets (1.5 - 1) / 2 = 0.25.
        if (t < 1.f && now + TIME_EPSILON < begin + d) {
            a->update(std::clamp((now - begin) / d, 0.f, 1.f));
            return;
        }
        a->update(1.f);
        if (!_target) return;
        a->stop();
        ++_current;
        _currentStarted = false;
    }
}

// ---- Spawn ----

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->_actions = untilFirstNull(actions);
    retainAll(s->_actions);
    float longest = 0;
    for (auto* a : s->_actions) longest = std::max(longest, a->getDuration());
    // One flag per child, set once it has had its last update and its stop().
    s->_finished.assign(s->_actions.size(), 0);
    s->initWithDuration(longest);
    return autoreleased(s);
}

Spawn::~Spawn() {
    releaseAll(_actions);
}

Spawn* Spawn::clone() const {
    return createWithVector(clones(_actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(_finished.begin(), _finished.end(), 0);
    // All children start together, so each reads the target as it is before any of them has
    // changed it in this run.
    for (auto* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    // Children that ended early were stopped by update(), so they are passed over.
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i];
        const float d = a->getDuration();
        // With children of 1 and 4 seconds, t = 0.5 makes now 2: the first gets 1 and is stopped,
        // the second gets 2 / 4 = 0.5. The division is not reached with d = 0 while now is 0 or
        // more.
        const bool ends = t >= 1.f || now + TIME_EPSILON >= d;
        a->update(ends ? 1.f : std::clamp(now / d, 0.f, 1.f));
        // If the whole spawn was stopped from within, stop() has already reached this child, whose
        // flag was still 0. Going on would stop it twice.
        if (!_target) return;
        if (ends) {
            _finished[i] = 1;
            a->stop();
        }
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    action->retain();
    r->_inner = action;
    r->_times = times;
    r->initWithDuration(action->getDuration() * float(times));
    return autoreleased(r);
}

Repeat::~Repeat() {
    _inner->release();
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _total = 0;
    // With 0 times the inner action is neither started here nor stopped in stop(), where _total <
    // _times is false too.
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round _total equals _times and update() has already stopped the inner action.
    if (_total < _times) _inner->stop();
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    return ActionInterval::isDone();
}

void Repeat::update(float t) {
    const float d = _inner->getDuration();
    const float now = t * _duration;
    // Several rounds can end in one step. With d = 2 and 3 times, t = 0.75 makes now 4.5: two
    // rounds are finished, and the third gets (4.5 - 4) / 2 = 0.25 below. Each round restarts the
    // inner action, so a relative move goes on from where the last one ended.
    while (_total < _times && (t >= 1.f || now + TIME_EPSILON >= float(_total + 1) * d)) {
        _inner->update(1.f);
        if (!_target) return;
        _inner->stop();
        if (++_total < _times) _inner->startWithTarget(_target);
    }
    // A zero-length inner action has no part-way progress, and the check keeps d out of the
    // division.
    if (_total < _times && d > 0) _inner->update(std::clamp((now - float(_total) * d) / d, 0.f, 1.f));
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    action->retain();
    r->_inner = action;
    r->initWithDuration(action->getDuration());
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    _inner->release();
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// The inner action is stepped with real time and keeps its own clock. The duration set in create()
// is that of one round.
void RepeatForever::step(float dt) {
    _firstTick = false;
    _elapsed += dt;
    _inner->step(dt);
    if (!_target || !_inner->isDone()) return;
    // The time past the end of a round goes into the next one.
    const float over = _inner->getElapsed() - _inner->getDuration();
    // The restart makes the inner action read its start values afresh. If a round of 1 second
    // stands at 1.1, the remaining 0.1 is stepped into the new round. A zero-length inner action
    // restarts but waits for the next call to be stepped.
    _inner->startWithTarget(_target);
    if (over > 0 && _inner->getDuration() > 0) _inner->step(over);
}

}  // namespace eng
