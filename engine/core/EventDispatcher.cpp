/*
 * Turns the host's touch points and key codes into calls on listener callbacks. Touches that are
 * down live in a list by id, from handleTouchesBegin until finish takes them out on end or cancel;
 * each batch goes through deliver, which asks deliveryOrder who is reached and in what order.
 * One-touch listeners record their claims in claimedTouches, which later phases use to route moves
 * and lifts. Nodes take part through the running scene's tree and through the paused flag, which
 * the pause and resume calls set on their listeners.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// Asked again just before each call, not when the order is built, because an earlier handler in
// the same event may have removed, disabled or paused this listener.
bool live(const EventListener* l) {
    return l->isRegistered() && l->isEnabled() && !l->isPaused();
}

void forTarget(Node* target, bool recursive, const std::function<void(Node*)>& apply) {
    apply(target);
    if (recursive)
        for (Node* child : target->getChildren()) forTarget(child, true, apply);
}

// Selects the callback in deliver. Ended and Cancelled also drop the listener's claim on the
// touch.
enum class Phase { Began, Moved, Ended, Cancelled };

}  // namespace

// Listeners are kept in order of registration. Each event builds its delivery order afresh and holds a
// reference to every listener in it, so handlers may add or remove listeners (their own included),
// remove nodes or replace the scene; a listener removed on the way gets nothing more.
struct EventDispatcher::Impl {
    explicit Impl(const bool& on) : enabled(on) {}
    const bool& enabled;                    // the dispatcher's switch: a handler may turn it off mid-event
    std::vector<EventListener*> listeners;  // retained
    std::vector<std::pair<int, Touch*>> touches;  // down now, by id; retained

    Touch* touchById(int id) const {
        for (const auto& [touchId, touch] : touches)
            if (touchId == id) return touch;
        return nullptr;
    }

    // Fixed priorities below zero, then the scene graph topmost first, then fixed priorities from zero up.
    std::vector<RefPtr<EventListener>> deliveryOrder(EventListener::Type type) const {
        // A listener bound to a node is skipped here, whatever its priority number, and is found
        // by the scene walk instead. With fixed priorities 3, -1, 0 and -5 and one node listener,
        // the order is -5, -1, node, 0, 3.
        std::vector<EventListener*> low, high, graph;
        for (EventListener* l : listeners) {
            if (l->getType() != type) continue;
            if (l->getSceneGraphNode()) continue;
            (l->getFixedPriority() < 0 ? low : high).push_back(l);
        }
        auto byPriority = [](EventListener* a, EventListener* b) {
            return a->getFixedPriority() < b->getFixedPriority();
        };
        // The input is in registration order, so a stable sort keeps that order among equal
        // priorities.
        std::stable_sort(low.begin(), low.end(), byPriority);
        std::stable_sort(high.begin(), high.end(), byPriority);

        // Only nodes under the running scene are reached: a listener on a detached node, or with
        // no scene running, is left out even if it is not paused.
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            // Walk the running scene in drawing order, collecting each node's listeners as one group.
            std::vector<std::vector<EventListener*>> groups;
            collectInDrawingOrder(scene, type, groups);
            // Groups are reversed but the listeners inside one are not, so of two listeners on the
            // same node the one registered first is reached first.
            for (auto it = groups.rbegin(); it != groups.rend(); ++it)
                graph.insert(graph.end(), it->begin(), it->end());
        }

        std::vector<RefPtr<EventListener>> order;
        order.reserve(low.size() + graph.size() + high.size());
        for (auto* list : {&low, &graph, &high})
            for (EventListener* l : *list) order.emplace_back(l);
        return order;
    }

    // Appends the listeners of node's subtree, children with negative z first, then the node, then
    // the rest. The first loop stops at the first child with z of zero or more, so it relies on
    // children being sorted by z. Children at -1, 0 and 2 give -1, node, 0, 2, which deliveryOrder
    // reverses to 2, 0, node, -1.
    void collectInDrawingOrder(Node* node, EventListener::Type type,
                               std::vector<std::vector<EventListener*>>& groups) const {
        const auto& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            collectInDrawingOrder(children[i], type, groups);
        std::vector<EventListener*> own;
        for (EventListener* l : listeners)
            if (l->getSceneGraphNode() == node && l->getType() == type) own.push_back(l);
        if (!own.empty()) groups.push_back(std::move(own));
        for (; i < children.size(); ++i) collectInDrawingOrder(children[i], type, groups);
    }

    // One phase of one batch of touches: one-touch listeners first, touch by touch; then the touches no
    // one swallowed go, all together, to the all-touches listeners.
    void deliver(Phase phase, const std::vector<Touch*>& batch) {
        Event event(Event::Type::TOUCH);
        std::vector<Touch*> unswallowed;
        // Built once for the batch: a one-touch listener added by a handler has to wait for the
        // next event.
        const auto oneByOne = deliveryOrder(EventListener::Type::TOUCH_ONE_BY_ONE);
        for (Touch* touch : batch) {
            bool swallowed = false;
            for (const auto& ref : oneByOne) {
                // Switching the dispatcher off in a handler ends the whole phase, including the
                // all-touches listeners below.
                if (!enabled) return;
                auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
                if (!live(l)) continue;
                auto& claimed = l->claimedTouches;
                const auto held = std::find(claimed.begin(), claimed.end(), touch);
                event.setCurrentTarget(l->getSceneGraphNode());
                if (phase == Phase::Began) {
                    // One touch at a time: a listener holding a touch is offered no other.
                    if (!claimed.empty() || !l->onTouchBegan) continue;
                    // A listener that removed itself inside the handler has already had its claims
                    // cleared, so it must not gain a new one, even if it returned true.
                    if (l->onTouchBegan(touch, &event) && l->isRegistered()) {
                        l->claimedTouches.push_back(touch);
                        if (l->isSwallowTouches()) swallowed = true;
                    }
                } else {
                    // Having claimed the touch at its start is the only way to get its later
                    // phases.
                    if (held == claimed.end()) continue;
                    // Erased before the handler runs, because the handler may remove its own
                    // listener, which clears this vector and would leave the iterator invalid.
                    if (phase == Phase::Ended || phase == Phase::Cancelled) claimed.erase(held);
                    const auto& handler = phase == Phase::Moved   ? l->onTouchMoved
                                          : phase == Phase::Ended ? l->onTouchEnded
                                                                  : l->onTouchCancelled;
                    if (handler) handler(touch, &event);
                    if (l->isSwallowTouches()) swallowed = true;
                }
                if (swallowed || event.isStopped()) break;
            }
            // Say touches A and B begin together and a swallowing listener claims A. It is not
            // offered B, since it already holds a touch, so if no one else swallows B, the
            // all-touches listeners get a batch of B alone.
            if (!swallowed && !event.isStopped()) unswallowed.push_back(touch);
        }
        if (unswallowed.empty() || event.isStopped()) return;

        // This order is built after the one-touch handlers ran, so it reflects listeners they
        // added or removed and a tree they changed.
        for (const auto& ref : deliveryOrder(EventListener::Type::TOUCH_ALL_AT_ONCE)) {
            if (!enabled) return;
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(ref.get());
            if (!live(l)) continue;
            event.setCurrentTarget(l->getSceneGraphNode());
            const auto& handler = phase == Phase::Began   ? l->onTouchesBegan
                                  : phase == Phase::Moved ? l->onTouchesMoved
                                  : phase == Phase::Ended ? l->onTouchesEnded
                                                          : l->onTouchesCancelled;
            if (handler) handler(unswallowed, &event);
            if (event.isStopped()) break;
        }
    }

    // Common path for ended and cancelled touches. With ids 1 and 2 down and points for 2 and 7, 7
    // is ignored, 2 is delivered and released, and 1 stays down.
    void finish(Phase phase, const std::vector<TouchPoint>& points) {
        Director* director = Director::getInstance();
        std::vector<Touch*> lifted;
        for (const auto& p : points) {
            auto it =
                std::find_if(touches.begin(), touches.end(), [&](const auto& e) { return e.first == p.id; });
            if (it == touches.end()) continue;
            Touch* touch = it->second;
            // Taken off the list before delivery, so handlers no longer see it in
            // activeTouchCount. The list's reference passes to lifted and is given up at the end.
            touches.erase(it);
            touch->setTouchInfo(p.id, p.viewPoint, director->convertToGL(p.viewPoint), false);
            lifted.push_back(touch);
        }
        if (enabled && !lifted.empty()) deliver(phase, lifted);
        // Whoever still holds a lifted touch lets go of it (a paused or switched-off listener, or input
        // switched off on the way).
        for (Touch* touch : lifted) {
            // A claim left behind would point to a released touch and, being non-empty, make the
            // listener refuse every new one.
            for (EventListener* l : listeners)
                if (auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l))
                    std::erase(one->claimedTouches, touch);
            touch->release();
        }
    }
};

// Impl only binds a reference to _enabled, which is initialised after _impl, so Impl's constructor
// must not read it.
EventDispatcher::EventDispatcher() : _impl(new Impl(_enabled)) {}

// Listeners and touches are released while _impl still exists, since both lists live in it.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    for (auto& [id, touch] : _impl->touches) touch->release();
    delete _impl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && !listener->isRegistered());
    if (!listener || !node || listener->isRegistered()) return;
    // Keeps a listener fresh from create() alive past the next pool drain.
    listener->retain();
    listener->setSceneGraphNode(node);
    listener->setFixedPriority(0);
    listener->setRegistered(true);
    // A listener added before its node runs starts paused and gets nothing until
    // resumeEventListenersForTarget is called for that node.
    listener->setPaused(!node->isRunning());
    _impl->listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && !listener->isRegistered());
    if (!listener || listener->isRegistered()) return;
    listener->retain();
    // The null node is what marks the listener as fixed-priority for deliveryOrder. It has no node
    // to follow, so it starts unpaused.
    listener->setSceneGraphNode(nullptr);
    listener->setFixedPriority(priority);
    listener->setRegistered(true);
    listener->setPaused(false);
    _impl->listeners.push_back(listener);
}

// Does nothing for a listener that is not in the list. Clearing the registered flag also stops a
// delivery already under way from calling it.
void EventDispatcher::removeEventListener(EventListener* listener) {
    auto& list = _impl->listeners;
    auto it = std::find(list.begin(), list.end(), listener);
    if (it == list.end()) return;
    list.erase(it);
    listener->setRegistered(false);
    if (auto* one = dynamic_cast<EventListenerTouchOneByOne*>(listener)) one->claimedTouches.clear();
    // Last, because this may delete the listener. During a delivery the order's own reference
    // keeps it alive until the event is done.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forTarget(target, recursive, [this](Node* node) {
        // Collected first, because removeEventListener erases from the list being walked.
        std::vector<EventListener*> doomed;
        for (EventListener* l : _impl->listeners)
            if (l->getSceneGraphNode() == node) doomed.push_back(l);
        for (EventListener* l : doomed) removeEventListener(l);
    });
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    // The list is already empty when the releases start, so anything they set off cannot disturb
    // this loop.
    all.swap(_impl->listeners);
    for (EventListener* l : all) {
        l->setRegistered(false);
        l->release();
    }
}

// Affects only listeners registered now. Claimed touches are kept, so after a resume the listener
// goes on receiving a touch that is still down.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forTarget(target, recursive, [this](Node* node) {
        for (EventListener* l : _impl->listeners)
            if (l->getSceneGraphNode() == node) l->setPaused(true);
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forTarget(target, recursive, [this](Node* node) {
        for (EventListener* l : _impl->listeners)
            if (l->getSceneGraphNode() == node) l->setPaused(false);
    });
}

size_t EventDispatcher::activeTouchCount() const {
    return _impl->touches.size();
}

void EventDispatcher::handleTouchesBegin(const std::vector<TouchPoint>& points) {
    Director* director = Director::getInstance();
    std::vector<Touch*> began;
    for (const TouchPoint& p : points) {
        if (_impl->touchById(p.id)) continue;  // already down: a repeated press
        auto* touch = new Touch();
        touch->setTouchInfo(p.id, p.viewPoint, director->convertToGL(p.viewPoint), true);
        // Recorded even while the dispatcher is off, so the later lift finds it. One-touch
        // listeners never get to claim such a touch, but all-touches listeners receive its moves
        // once delivery is on again.
        _impl->touches.emplace_back(p.id, touch);
        began.push_back(touch);
    }
    if (_enabled && !began.empty()) _impl->deliver(Phase::Began, began);
}

void EventDispatcher::handleTouchesMove(const std::vector<TouchPoint>& points) {
    Director* director = Director::getInstance();
    std::vector<Touch*> moved;
    for (const TouchPoint& p : points) {
        // Points whose id is not down are dropped. Known touches get their new position even when
        // nothing is delivered.
        if (Touch* touch = _impl->touchById(p.id)) {
            touch->setTouchInfo(p.id, p.viewPoint, director->convertToGL(p.viewPoint), false);
            moved.push_back(touch);
        }
    }
    if (_enabled && !moved.empty()) _impl->deliver(Phase::Moved, moved);
}

void EventDispatcher::handleTouchesEnd(const std::vector<TouchPoint>& points) {
    _impl->finish(Phase::Ended, points);
}

void EventDispatcher::handleTouchesCancel(const std::vector<TouchPoint>& points) {
    _impl->finish(Phase::Cancelled, points);
}

// Keys have no claims or swallowing: each live listener in order gets the key until one stops the
// event or switches the dispatcher off.
void EventDispatcher::handleKey(KeyCode code, bool pressed) {
    if (!_enabled) return;
    Event event(Event::Type::KEYBOARD);
    for (const auto& ref : _impl->deliveryOrder(EventListener::Type::KEYBOARD)) {
        if (!_enabled) return;
        auto* l = static_cast<EventListenerKeyboard*>(ref.get());
        if (!live(l)) continue;
        event.setCurrentTarget(l->getSceneGraphNode());
        const auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(code, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace eng
