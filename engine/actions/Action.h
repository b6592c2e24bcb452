// Actions: timed changes of a node, run by the director's action manager.
//
// An interval action of duration d is stepped every frame with the elapsed time; update(t) receives
// t = min(1, elapsed / d), and the last step is always update(1), so every action reaches its exact end
// value. A zero-length action completes on its first step. Actions are created autoreleased and
// retained while they run; one action instance runs on one node (use clone() to run it on another).
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    virtual Action* clone() const = 0;
    /// Called when the action starts on `target`.
    virtual void startWithTarget(Node* target);
    /// Called when the action is stopped or finished.
    virtual void stop();
    virtual bool isDone() const;
    /// dt: seconds since the last frame.
    virtual void step(float dt) = 0;
    /// t: 0..1 progress.
    virtual void update(float t) {}

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;
    /// For create(): hands a new action to the autorelease pool.
    template <class T>
    static T* autoreleased(T* action) {
        action->autorelease();
        return action;
    }
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float _duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    /// Elapsed times this close to the end count as the end, so sums of frame steps (30 × 1/60 s in
    /// float) finish on the frame they should.
    static constexpr float TIME_EPSILON = 1e-4f;
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    float getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override = 0;

protected:
    bool initWithDuration(float d);
    float _elapsed = 0;
    bool _firstTick = true;
    bool _done = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;

protected:
    bool _done = false;
};

}  // namespace eng
