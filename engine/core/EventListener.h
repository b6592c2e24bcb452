// Touch and keyboard listeners.
//
// One-touch-at-a-time: onTouchBegan returns whether it claims the touch; moved, ended and cancelled go
// only to the listener that claimed it; a swallowing listener hides a claimed touch from later
// listeners. While it holds a claimed touch it is given no other touch.
// All-touches-at-once: every touch of the event.
// Keyboard: pressed and released with the engine's key codes (the back key is code 6).
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Touch;
class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD };
    explicit Event(Type t) : _type(t) {}
    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* n) { _currentTarget = n; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6,
    KEY_ESCAPE = 6,  // the desktop maps Escape and Backspace to the back key
    KEY_MENU = 15,
    KEY_SPACE = 59,
    KEY_ENTER = 35,
};

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD };
    Type getType() const { return _type; }
    /// A switched-off listener stays registered but receives nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// Set by the dispatcher.
    Node* getSceneGraphNode() const { return _node; }
    void setSceneGraphNode(Node* n) { _node = n; }
    int getFixedPriority() const { return _fixedPriority; }
    void setFixedPriority(int p) { _fixedPriority = p; }
    bool isRegistered() const { return _registered; }
    void setRegistered(bool r) { _registered = r; }
    bool isPaused() const { return _paused; }
    void setPaused(bool p) { _paused = p; }

protected:
    explicit EventListener(Type t) : _type(t) {}
    Type _type;
    bool _enabled = true, _registered = false, _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    /// Touches this listener has claimed and still holds.
    std::vector<Touch*> claimedTouches;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool _swallow = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace eng
