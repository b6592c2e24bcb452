// The scene-graph node.
//
// - Node-to-parent transform: translate(position) · rotate · scale · translate(−anchor × content size).
//   With "ignore anchor point for position" the position places the lower left corner.
// - Children are kept sorted by local z-order, ties in order of arrival. visit() draws children with
//   z < 0, then the node itself, then the rest; touches reach nodes in the reverse of that order.
// - addChild retains; removeFromParent (with clean-up) releases and stops the child's actions, timers
//   and listeners. A node's timers, actions and listeners are paused while it is not running (not in
//   the running scene).
// - Opacity and colour channels are 8-bit: setOpacity(int) keeps the low 8 bits (255 + 1 gives 0).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class Scene;
class StillBackdrop;
class Touch;
class Renderer;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    /// Class name for the runner's dump.
    virtual const char* className() const { return "Node"; }
    ~Node() override;

    // Geometry
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, _scaleY); }
    void setScaleY(float sy) { setScale(_scaleX, sy); }
    /// The x scale (nodes scaled unevenly have two; use getScaleX/getScaleY).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Degrees, positive is clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    /// Axis-aligned box, in the parent's space, around (0, 0, width, height) under the node-to-parent
    /// transform.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // Identity
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    static constexpr int INVALID_TAG = -1;

    // Colour and opacity
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    /// The displayed colour and opacity, colour premultiplied by opacity (vertex colour of pictures).
    Color4B getPremultipliedDisplayedColor() const;

    // Hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Sorted by local z-order, ties in order of arrival.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    /// With clean-up.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    /// The scene this node is in (walks up), or null.
    Scene* getScene() const;

    // Life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and timers and removes the listeners, recursively.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // Drawing
    /// Sorts, transforms and queues this node and its children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty);
    /// Visits into the renderer with the parent's world transform (for render-texture drawing).
    void visit();
    /// Queues this node's own drawing; `transform` is its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& transform) {}
    /// visit()'s walk over the sorted children: those below zero, this node's own drawing, then the
    /// rest. `visitFrom(i)` visits the child at `i` (or a run of children from it) and returns the
    /// index to go on from. Indexes, not iterators: a draw may not add children, but a child list
    /// can still grow safely.
    template <class VisitFrom>
    void visitInDrawOrder(Renderer& renderer, const AffineTransform& world, VisitFrom&& visitFrom);
    /// Draws the run from the child `first` to `last` (in draw order, both included; `last` a child
    /// or held by a later child that only places what it holds) as one picture of the screen while
    /// it stands still (StillBackdrop: a screen's background and the pictures resting on it). Null
    /// for either ends it. `passers`, members of the run that are this node's own sprites, may move
    /// over the picture of the rest while they do not meet what comes after them.
    void setStillBackdrop(Node* first, Node* last, const std::vector<Node*>& passers = {});
    StillBackdrop* getStillBackdrop() const { return _stillBackdrop.get(); }

    // Actions (the director's action manager)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    size_t getNumberOfRunningActions() const;

    // Timers (the director's scheduler). A key names a timer of this node; scheduling an existing
    // key again changes its interval instead of adding a second one.
    /// Runs every `interval` seconds (0: every frame), `repeat` + 1 times (REPEAT_FOREVER: without end),
    /// the first time after `delay`.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, REPEAT_FOREVER, 0.f, key);
    }
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    /// Member-function timers, keyed by the member function: node->scheduleOnce(&Splash::RunMyScene, 0.5f).
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0.f, unsigned repeat = REPEAT_FOREVER,
                  float delay = 0.f) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, interval, repeat, delay, keyOf(method));
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce([self, method](float dt) { (self->*method)(dt); }, delay, keyOf(method));
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule(keyOf(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(keyOf(method));
    }
    template <class M>
    static std::string keyOf(M method) {
        std::string key = "member:";
        const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
        static const char* hex = "0123456789abcdef";
        for (size_t i = 0; i < sizeof(M); ++i) {
            key += hex[bytes[i] >> 4];
            key += hex[bytes[i] & 15];
        }
        return key;
    }

    /// Pauses or resumes this node's timers, actions and listeners.
    void pause();
    void resume();

    /// A free-form user pointer (not owned).
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

protected:
    Node();
    void sortChildrenIfNeeded() const;
    void markTransformDirty();
    void insertChild(Node* child, int z);

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1, _rotation = 0;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor, _displayedColor;
    bool _cascadeOpacity = false, _cascadeColor = false;
    mutable std::vector<Node*> _children;
    mutable bool _childrenDirty = false;
    Node* _parent = nullptr;
    bool _running = false;
    void* _userData = nullptr;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    std::unique_ptr<StillBackdrop> _stillBackdrop;
};

template <class VisitFrom>
void Node::visitInDrawOrder(Renderer& renderer, const AffineTransform& world, VisitFrom&& visitFrom) {
    bool drawnItself = false;
    for (size_t i = 0; i < _children.size();) {
        if (!drawnItself && _children[i]->_localZOrder >= 0) {
            draw(renderer, world);
            drawnItself = true;
        }
        i = visitFrom(i);
    }
    if (!drawnItself) draw(renderer, world);
}

}  // namespace eng
