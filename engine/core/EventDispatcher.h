// Delivers touches and keys to listeners.
//
// Scene-graph listeners are bound to a node and reached in the reverse of drawing order (topmost
// first), before fixed-priority listeners with priority >= 0 and after those with priority < 0
// (lower first; equal priorities in order of registration). A node's listeners are paused while it is not running and removed when it is cleaned
// up. The dispatcher as a whole can be switched off (nothing is delivered) and on again.
// Adding or removing listeners from inside a handler is safe.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/core/EventListener.h"

namespace eng {

class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    /// Retains the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    /// From the host, in window pixels (origin top left); the view converts to design points.
    struct TouchPoint {
        int id;
        Vec2 viewPoint;
    };
    void handleTouchesBegin(const std::vector<TouchPoint>& points);
    void handleTouchesMove(const std::vector<TouchPoint>& points);
    void handleTouchesEnd(const std::vector<TouchPoint>& points);
    void handleTouchesCancel(const std::vector<TouchPoint>& points);
    void handleKey(KeyCode code, bool pressed);
    /// Touches currently down (for the runner's dump and tests).
    size_t activeTouchCount() const;

private:
    struct Impl;
    Impl* _impl;
    bool _enabled = true;
};

}  // namespace eng
