/*
 * Implements a tree of nodes that place, tint, draw and time themselves relative to their parents.
 * Setters store local values: the matrix is rebuilt on demand behind a dirty flag, while displayed
 * opacity and colour are pushed down to the children at once. Adding or removing a child drives
 * the enter, exit and clean-up walks, and the running flag they maintain decides whether new
 * actions and timers start paused. visit() sorts the children if needed, combines the parent's
 * matrix with its own and descends in draw order. Actions, timers and listeners are held by
 * managers reached through the director, with the node as their target.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StillBackdrop.h"

namespace eng {

namespace {

// Ties in z-order keep the order of arrival; every insertion or reorder counts as a new arrival.
unsigned g_nextOrderOfArrival = 1;

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actions() {
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& dispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

}  // namespace

Node::Node() = default;

Node* Node::create() {
    auto* node = new Node();
    return autoreleasedIfInitialized(node, node->init());
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // A node freed without clean-up must leave nothing behind that points at it. Actions retain their
    // target, so none can be left here; timers and listeners do not.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // Children can outlive this node if someone else retains them, so their parent pointer is
    // cleared before the reference taken in addChild is given back. No exit or clean-up handlers
    // run on this path.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
}

// ---- Geometry ----

void Node::setPosition(const Vec2& p) {
    _position = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

// The anchor is a fraction of the content size: (0.5, 0.5) on a 100 x 40 node gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// Only this node's own matrix is cached. World matrices are built afresh from the parent chain, so
// descendants need no marking when an ancestor moves.
void Node::markTransformDirty() {
    _transformDirty = true;
}

AffineTransform Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        // translate(position) · rotate · scale · translate(−anchor): the anchor is the pivot. Ignoring the
        // anchor for position moves the pivot along, so the position lands on the lower left corner.
        const Vec2 anchor = getAnchorPointInPoints();
        Vec2 origin = _position;
        // With anchor (50, 20), position (10, 10) and no rotation or scale, the origin becomes
        // (60, 30); subtracting the anchor below gives a translation of (10, 10), the position
        // itself.
        if (_ignoreAnchorPointForPosition) origin += anchor;
        float cs = 1, sn = 0;
        if (_rotation != 0) {
            const float r = degreesToRadians(_rotation);
            cs = std::cos(r);
            sn = std::sin(r);
        }
        AffineTransform& t = _transform;
        t.a = cs * _scaleX;
        // A point maps to (a·x + c·y + tx, b·x + d·y + ty). At 90 degrees (1, 0) goes to (0, -1),
        // which is clockwise with y pointing up; hence the minus sign here and not on c.
        t.b = -sn * _scaleX;
        t.c = sn * _scaleY;
        t.d = cs * _scaleY;
        // Solves for the translation that sends the anchor point exactly to origin, so rotation
        // and scale leave that point in place.
        t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().invert();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is put on the left, so a point passes through this node's matrix first and the
    // root's last.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().invert();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measured from the anchor point: on a 100 x 40 node anchored at its middle, the lower left corner
// comes out as (-50, -20).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// ---- Colour and opacity ----

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    // The node's own value is kept apart from the displayed one, so it survives any change of the
    // parent. A parent that does not cascade counts as fully opaque.
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacity ? _parent->_displayedOpacity : 255);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateDisplayedColor(_parent && _parent->_cascadeColor ? _parent->_displayedColor : Color3B::WHITE);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Widened before multiplying, then rounded down: 128 under a parent at 128 gives 16384 / 255 =
    // 64. A parent at 255 leaves the value unchanged.
    _displayedOpacity = uint8_t(unsigned(_realOpacity) * parentOpacity / 255);
    // The walk stops at a node that does not cascade, so a change above it does not reach its
    // children.
    if (_cascadeOpacity)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = {uint8_t(unsigned(_realColor.r) * parentColor.r / 255),
                       uint8_t(unsigned(_realColor.g) * parentColor.g / 255),
                       uint8_t(unsigned(_realColor.b) * parentColor.b / 255)};
    if (_cascadeColor)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

// Uses the displayed values, so the parents' tint is already included. A channel of 200 at opacity
// 128 becomes 25600 / 255 = 100.
Color4B Node::getPremultipliedDisplayedColor() const {
    const unsigned a = _displayedOpacity;
    return {uint8_t(_displayedColor.r * a / 255), uint8_t(_displayedColor.g * a / 255),
            uint8_t(_displayedColor.b * a / 255), uint8_t(a)};
}

void Node::setCascadeOpacityEnabled(bool on) {
    _cascadeOpacity = on;
    // Switching off must also refresh the children: 255 takes this node's share out of their
    // displayed value, and they pass the result on if they cascade.
    for (Node* child : _children) child->updateDisplayedOpacity(on ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    _cascadeColor = on;
    for (Node* child : _children) child->updateDisplayedColor(on ? _displayedColor : Color3B::WHITE);
}

// ---- Hierarchy ----

void Node::addChild(Node* child) {
    assert(child);
    addChild(child, child->_localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    assert(child);
    addChild(child, localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && "addChild of null");
    assert(!child->_parent && "the child already has a parent");
    assert(child != this);
    // Repeats the assertions as a plain check, because builds with NDEBUG drop them; there a bad
    // call leaves both nodes untouched.
    if (!child || child->_parent || child == this) return;
    child->retain();
    child->_parent = this;
    child->_tag = tag;
    insertChild(child, localZOrder);
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE);
    // Parent, tag, order and displayed colours are set by now, so the enter handlers see a
    // complete child. If this node is not running, the child enters later, with this node's own
    // onEnter.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    child->_orderOfArrival = g_nextOrderOfArrival++;
    _children.push_back(child);
    // Sorting waits until the list is next read in order, so a batch of additions costs one sort.
    _childrenDirty = true;
}

void Node::sortChildrenIfNeeded() const {
    if (!_childrenDirty) return;
    // The order of arrival is unique, so a plain sort is stable here (and needs no buffer).
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        // Children added with z 1, 0, 1 end up as second, first, third: lower z first, then the
        // earlier arrival.
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

// Hands out the live list, not a copy. Adding or removing children can invalidate a loop over it,
// so code that calls handlers should copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return _children;
}

// Looks at direct children only; when several share the tag, the first in draw order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->_name == name) return child;
    return nullptr;
}

// Does nothing without a parent. The parent's release may free this node, so the caller must not
// touch it afterwards unless it holds a reference.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

namespace {
// The child is already off its parent's list (handlers run by onExit may look at the children again)
// but still knows its parent.
void leave(Node* child, bool cleanup) {
    if (child->isRunning()) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Clean-up comes after the exit handlers, so it also removes actions, timers and listeners
    // that those handlers set up on the child.
    if (cleanup) child->cleanup();
}
}  // namespace

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // Erasing keeps the order of the others, so a sorted list stays sorted and the dirty flag
    // needs no change.
    _children.erase(it);
    leave(child, cleanup);
    child->_parent = nullptr;
    // Must come last: this may be the final reference, and the steps above still use the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> removed;
    // The list is empty before the first handler runs. A child that a handler adds goes into the
    // fresh list and is not removed by this loop.
    removed.swap(_children);
    for (Node* child : removed) {
        leave(child, cleanup);
        child->_parent = nullptr;
        child->release();
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    assert(child && child->_parent == this);
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A new arrival number even for an unchanged z moves the child behind its equals: with A and B
    // both at 0, reordering A to 0 gives B, A.
    child->_orderOfArrival = g_nextOrderOfArrival++;
    _childrenDirty = true;
}

// Goes through the parent so that its list is marked for sorting. Without a parent the value is
// just stored, and addChild(child) picks it up later.
void Node::setLocalZOrder(int z) {
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

Scene* Node::getScene() const {
    for (const Node* n = this; n; n = n->_parent)
        if (auto* scene = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(scene);
    return nullptr;
}

// ---- Life cycle ----
// The child lists are copied for these walks: handlers may add or remove children on the way.

void Node::onEnter() {
    // Set before the children are walked: a child added by a handler from here on is entered by
    // addChild, as the walk's copy may not contain it.
    _running = true;
    resume();
    const std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->_parent == this) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added here during the walk is not entered, and
    // timers or actions started on this node begin paused.
    _running = false;
    // Off the stage its picture would only hold a screen of texture memory.
    if (_stillBackdrop) _stillBackdrop->drop();
    const std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->_parent == this) child->onExit();
}

// Works whether or not the node is running and leaves the running flag alone; exiting is a
// separate step, which leave() does first.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    dispatcher().removeEventListenersForTarget(this);
    const std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (child->_parent == this) child->cleanup();
}

// ---- Drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    // Hides the whole subtree, since the children are only reached from here.
    if (!_visible) return;
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // Needed before the walk, which reads the list directly by index and relies on negative z
    // coming first.
    sortChildrenIfNeeded();
    if (_stillBackdrop) {
        // With a backdrop set, it takes over the drawing of this node and its children, so the
        // normal walk is skipped.
        _stillBackdrop->visit(*this, renderer, world, parentDirty);
        return;
    }
    visitInDrawOrder(renderer, world, [&](size_t i) {
        _children[i]->visit(renderer, world, parentDirty);
        return i + 1;
    });
}

void Node::setStillBackdrop(Node* first, Node* last, const std::vector<Node*>& passers) {
    // A new backdrop replaces and destroys the previous one; a null end leaves none, and visit()
    // returns to the normal walk.
    _stillBackdrop = first && last ? std::make_unique<StillBackdrop>(first, last, passers) : nullptr;
}

void Node::visit() {
    Renderer& renderer = *Director::getInstance()->getRenderer();
    // No caller supplies a matrix here, so the parent's is worked out from its ancestors and
    // passed on as changed. The ancestors' visibility is not consulted: a visible node under a
    // hidden parent is still drawn.
    visit(renderer, _parent ? _parent->getNodeToWorldTransform() : AffineTransform::IDENTITY, true);
}

// ---- Actions ----

Action* Node::runAction(Action* action) {
    assert(action);
    if (!action) return nullptr;
    // On a node that is not running the action is added paused; the resume() in onEnter sets it
    // going.
    actions().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // Only the action is passed, not this node, unlike the calls by tag, which are limited to this
    // node's actions.
    actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actions().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return actions().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

// ---- Timers ----

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Interval 0 with repeat 0 means a single run, once the delay has passed.
    scheduler().schedule(std::move(callback), this, 0.f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate(this, !_running);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

// Affects this node only, not its children, and leaves the running flag as it is. Timers and
// actions added afterwards to a running node are therefore not paused, and the next onEnter undoes
// the pause.
void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    dispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    dispatcher().resumeEventListenersForTarget(this);
}

}  // namespace eng
