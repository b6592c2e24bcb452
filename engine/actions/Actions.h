// Every action the game uses: move, scale, rotate, jump, fade, show, hide, delay, sequence, spawn,
// repeat, repeat forever, call-backs, frame animation, and the eases back in, back out (overshoot
// 1.70158) and bounce out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace eng {

class Texture2D;

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _start, _end;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _start, _delta;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

/// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    float _byX = 1, _byY = 1;
};

class RotateTo : public ActionInterval {
public:
    /// Turns the shorter way to the angle (degrees).
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _to = 0, _start = 0, _diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _by = 0, _start = 0;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _start, _delta;
    float _height = 0;
    int _jumps = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec2 _end;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _from = 0, _to = 0;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

/// Calls back when stepped. The call-back may stop actions, remove nodes or replace the scene.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    CallFunc* clone() const override;
    void update(float t) override;

protected:
    std::function<void()> _callback;
};

/// Calls back with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    CallFuncN* clone() const override;
    void update(float t) override;

protected:
    std::function<void(Node*)> _callback;
};

/// Removes the target from its parent (with clean-up) when stepped.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;
    void update(float t) override;
};

/// Lays a sprite target one to one (Sprite::layOneToOne) when stepped: after the moves that bring it
/// to rest. Nothing for other nodes.
class LayOneToOne : public ActionInstant {
public:
    static LayOneToOne* create();
    LayOneToOne* clone() const override;
    void update(float t) override;
};

/// The argument list of Sequence::create and Spawn::create (actions, maybe a trailing null; the
/// groups' createWithVector stops at the first null entry).
template <class... A>
std::vector<FiniteTimeAction*> gatherActions(A... actions) {
    return std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...};
}

/// Runs actions one after another; null entries end the list.
class Sequence : public ActionInterval {
public:
    template <class... A>
    static Sequence* create(A... actions) {
        return createWithVector(gatherActions(actions...));
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Sequence() override;

protected:
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<float> _starts;               // start time of each action (seconds)
    int _current = -1;
    bool _currentStarted = false;
};

/// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... A>
    static Spawn* create(A... actions) {
        return createWithVector(gatherActions(actions...));
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Spawn() override;

protected:
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<uint8_t> _finished;           // per action: reached its end in this run
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;
    ~Repeat() override;

protected:
    FiniteTimeAction* _inner = nullptr;  // retained
    unsigned _times = 1, _total = 0;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    ~RepeatForever() override;

protected:
    ActionInterval* _inner = nullptr;  // retained
};

/// Frames of a picture animation: picture file names, the delay per frame and the loop count.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<std::string>& pictureFiles, float delayPerUnit,
                             unsigned loops = 1);
    const std::vector<std::string>& frames() const { return _frames; }
    float getDelayPerUnit() const { return _delay; }
    unsigned getLoops() const { return _loops; }
    void setRestoreOriginalFrame(bool restore) { _restore = restore; }
    bool getRestoreOriginalFrame() const { return _restore; }
    float getDuration() const { return _delay * float(_frames.size()) * float(_loops); }

private:
    std::vector<std::string> _frames;
    float _delay = 0.1f;
    unsigned _loops = 1;
    bool _restore = false;
};

/// Shows an animation's frames on a sprite (like setTexture(file) per frame: the picture rectangle follows
/// each picture). The pictures are looked up once, when the action first starts.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Animate() override;

protected:
    Animation* _animation = nullptr;    // retained
    std::vector<Texture2D*> _textures;  // the frames' pictures, loaded once, retained
    int _lastFrame = -1;
    std::string _originalPicture;
};

/// Wraps an interval action and bends its time.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~ActionEase() override;
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* inner);
    ActionInterval* _inner = nullptr;  // retained
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    float ease(float t) const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    float ease(float t) const override;
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    float ease(float t) const override;
};

namespace easing {
float backIn(float t);   // t·t·((s + 1)·t − s), s = 1.70158
float backOut(float t);  // u = t − 1: u·u·((s + 1)·u + s) + 1
float bounceOut(float t);
}  // namespace easing

}  // namespace eng
