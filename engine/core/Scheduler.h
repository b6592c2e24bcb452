// Timers and per-frame updates. Each frame: timers, then actions (the director calls both).
//
// A timer belongs to a target node and a key; it runs every `interval` seconds (0: every frame),
// repeat + 1 times (REPEAT_FOREVER: without end), the first time after `delay`. Timers of a paused
// target (a node not in the running scene) wait. Unscheduling from inside a call-back is safe.
// Per-frame updates run first, then the timers in the order they were scheduled; a timer scheduled
// during update() starts counting in the next frame. The target is retained while its call-back runs.
#pragma once

#include <functional>
#include <string>

namespace eng {

class Node;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    void schedule(std::function<void(float)> callback, Node* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(Node* target);
    /// target->update(dt) every frame.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    /// Runs due timers. dt is scaled by the time scale.
    void update(float dt);
    void setTimeScale(float s) { _timeScale = s; }
    float getTimeScale() const { return _timeScale; }

private:
    struct Impl;
    Impl* _impl;
    float _timeScale = 1.f;
};

}  // namespace eng
