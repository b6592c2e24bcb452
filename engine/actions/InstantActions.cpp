// The actions that happen at once: show, hide, call-backs, removal, laying a sprite one to one.
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    // The progress value is ignored: any update applies the effect, provided the action still has
    // a target.
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    auto* a = new CallFunc();
    a->_callback = std::move(callback);
    return autoreleased(a);
}
CallFunc* CallFunc::clone() const {
    // The function object is copied, so values it captured are duplicated, while anything captured
    // by pointer or reference is shared with the original.
    return create(_callback);
}
void CallFunc::update(float) {
    // An empty std::function would throw when called, so it is skipped. The target is not needed
    // here, unlike in CallFuncN.
    if (_callback) _callback();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    auto* a = new CallFuncN();
    a->_callback = std::move(callback);
    return autoreleased(a);
}
CallFuncN* CallFuncN::clone() const {
    return create(_callback);
}
void CallFuncN::update(float) {
    // Needs a target as well, because the node is handed to the call-back.
    if (_callback && _target) _callback(_target);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}
RemoveSelf* RemoveSelf::clone() const {
    return create();
}
void RemoveSelf::update(float) {
    // If the removal stops this action, _target is cleared, which the composites check after each
    // update.
    if (_target) _target->removeFromParentAndCleanup(true);
}

LayOneToOne* LayOneToOne::create() {
    return autoreleased(new LayOneToOne());
}
LayOneToOne* LayOneToOne::clone() const {
    return create();
}
void LayOneToOne::update(float) {
    // On a node that is not a sprite this does nothing.
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->layOneToOne();
}

}  // namespace eng
