#include "engine/core/Scheduler.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

namespace {
// Elapsed time this close to the due time counts as due (sums of 1/60 s steps in float).
constexpr float kTimeEpsilon = 1e-4f;
}  // namespace

// Timers run in the order they were scheduled, per-frame updates first. Nothing is erased while
// update() runs: unscheduled entries are marked and swept afterwards, so a call-back may unschedule
// anything (itself included), schedule new timers (they start next frame) or free nodes. Each timer
// is a separate allocation, so a running call-back never moves.
struct Scheduler::Impl {
    struct Timer {
        Node* target = nullptr;
        std::string key;
        std::function<void(float)> callback;
        float interval = 0, delay = 0;
        unsigned repeat = 0;
        unsigned runs = 0;
        float elapsed = 0;
        bool waitingForDelay = false;
        bool paused = false;
        bool removed = false;
    };
    struct Update {
        Node* target;
        bool paused;
        bool removed = false;
    };
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<Update> updates;
    bool updating = false;

    Timer* find(const std::string& key, const Node* target) const {
        for (const auto& t : timers)
            if (!t->removed && t->target == target && t->key == key) return t.get();
        return nullptr;
    }
    // A target paused by hand keeps new timers paused too; otherwise the caller's word holds.
    bool pausedFor(const Node* target, bool fallback) const {
        for (const auto& t : timers)
            if (!t->removed && t->target == target) return t->paused;
        for (const auto& u : updates)
            if (!u.removed && u.target == target) return u.paused;
        return fallback;
    }
    Update* findUpdate(const Node* target) {
        for (auto& u : updates)
            if (!u.removed && u.target == target) return &u;
        return nullptr;
    }
    void sweepIfIdle() {
        if (updating) return;
        std::erase_if(timers, [](const std::unique_ptr<Timer>& t) { return t->removed; });
        std::erase_if(updates, [](const Update& u) { return u.removed; });
    }
};

Scheduler::Scheduler() : _impl(new Impl()) {}

Scheduler::~Scheduler() {
    delete _impl;
}

void Scheduler::schedule(std::function<void(float)> callback, Node* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (Impl::Timer* existing = _impl->find(key, target)) {
        existing->interval = std::max(0.f, interval);
        return;
    }
    auto timer = std::make_unique<Impl::Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat;
    timer->waitingForDelay = delay > 0;
    timer->paused = _impl->pausedFor(target, paused);
    _impl->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (Impl::Timer* t = _impl->find(key, target)) {
        t->removed = true;
        _impl->sweepIfIdle();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return _impl->find(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& t : _impl->timers)
        if (t->target == target) t->removed = true;
    for (auto& u : _impl->updates)
        if (u.target == target) u.removed = true;
    _impl->sweepIfIdle();
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (_impl->findUpdate(target)) return;
    _impl->updates.push_back({target, _impl->pausedFor(target, paused)});
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (Impl::Update* u = _impl->findUpdate(target)) {
        u->removed = true;
        _impl->sweepIfIdle();
    }
}

void Scheduler::pauseTarget(Node* target) {
    for (auto& t : _impl->timers)
        if (t->target == target) t->paused = true;
    for (auto& u : _impl->updates)
        if (u.target == target) u.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (auto& t : _impl->timers)
        if (t->target == target) t->paused = false;
    for (auto& u : _impl->updates)
        if (u.target == target) u.paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return _impl->pausedFor(target, false);
}

void Scheduler::update(float dt) {
    Impl& impl = *_impl;
    dt *= _timeScale;
    impl.updating = true;

    // Indexes, not iterators: call-backs may add entries (they wait for the next frame).
    const size_t updateCount = impl.updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        if (impl.updates[i].removed || impl.updates[i].paused) continue;
        Node* target = impl.updates[i].target;
        RefPtr<Node> keep(target);
        target->update(dt);
    }

    const size_t timerCount = impl.timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Impl::Timer& t = *impl.timers[i];
        if (t.removed || t.paused) continue;
        t.elapsed += dt;
        float due = t.waitingForDelay ? t.delay : t.interval;
        if (t.elapsed + kTimeEpsilon < due) continue;
        const float passed = t.elapsed;
        t.elapsed = 0;
        t.waitingForDelay = false;
        ++t.runs;
        const bool last = t.repeat != REPEAT_FOREVER && t.runs > t.repeat;
        if (last) t.removed = true;  // before the call: the call-back may schedule the same key anew
        RefPtr<Node> keep(t.target);
        t.callback(passed);
    }

    impl.updating = false;
    impl.sweepIfIdle();
}

}  // namespace eng
