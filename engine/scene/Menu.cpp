/*
 * Lays out menu items and turns one touch at a time into a selection and, at release, a call-back.
 * A touch is claimed in onTouchBegan only if it lands on an item; moves then shift the selection
 * to whatever item is under the finger, or to none, and the end fires the one still selected. The
 * state and the selected item carry this from handler to handler, and removing children resets
 * them so that no handler uses a removed item.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/MenuItem.h"

namespace eng {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return autoreleasedIfInitialized(menu, menu->initWithArray(items));
}

bool Menu::initItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _enabled = true;
    // Window-sized, anchor ignored, lower left corner at the centre: item positions are from the centre.
    const Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setPosition(Vec2(win.width / 2, win.height / 2));
    // Rising z keeps the children in list order, which the hit test follows: where two items
    // overlap, the earlier one in the list gets the touch.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    _selectedItem = nullptr;
    _state = State::WAITING;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!initItems(items)) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The handlers are virtual, so a derived menu's overrides are reached through this same
    // listener.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _touchListener = listener;
    return true;
}

void Menu::addChild(Node* child) {
    Layer::addChild(child);
}

void Menu::addChild(Node* child, int localZOrder) {
    Layer::addChild(child, localZOrder);
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
    Layer::addChild(child, localZOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Let go before the removal, which may free the item. The touch may go on: a later move can
    // select another item, and a release with none selected fires nothing.
    if (child == _selectedItem) {
        _selectedItem = nullptr;
        _state = State::WAITING;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    _selectedItem = nullptr;
    _state = State::WAITING;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& children = getChildren();
    // Starting at minus one padding cancels the extra one the loop adds after the last child.
    // Heights 40 and 60 with padding 10 make 110: the top edge is at 55, the centres at 35 and
    // -25, and the bottom edge at -55.
    float height = -padding;
    for (Node* child : children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : children) {
        const float h = child->getContentSize().height * child->getScaleY();
        // Places the child's centre, which assumes a middle anchor, as menu items have.
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& children = getChildren();
    float width = -padding;
    for (Node* child : children) width += child->getContentSize().width * child->getScaleX() + padding;
    // The same sum from left to right: widths 40 and 60 with padding 10 start at -55 and put the
    // centres at -35 and 25.
    float x = -width / 2;
    for (Node* child : children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const AffineTransform toWorld = item->getNodeToWorldTransform();
        if (!toWorld.isInvertible()) continue;  // scaled to nothing: no area to hit
        const Size size = item->getContentSize();
        // The point is taken back into the item's own space, so a scaled or rotated item is tested
        // against its plain content size.
        if (Rect(0, 0, size.width, size.height).containsPoint(toWorld.invert().apply(location))) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While a touch is tracked the state is not WAITING, so a second finger is turned down.
    if (_state != State::WAITING || !_visible || !_enabled) return false;
    // The menu's own flag says nothing of a hidden ancestor, so the whole parent chain is checked.
    for (Node* n = _parent; n; n = n->getParent())
        if (!n->isVisible()) return false;
    _selectedItem = getItemForTouch(touch);
    if (!_selectedItem) return false;
    _state = State::TRACKING_TOUCH;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    MenuItem* item = getItemForTouch(touch);
    // Staying on the same item, or on none, changes nothing, so selected() and unselected() run
    // only when the finger crosses an edge.
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = item;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    // The item's call-back may remove the menu or replace the scene.
    RefPtr<Menu> keep(this);
    // Set before the call-back runs, so the menu is already free for a new touch, whatever the
    // call-back does.
    _state = State::WAITING;
    if (MenuItem* item = _selectedItem) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    // Undoes the highlight without activating the item.
    if (_selectedItem) _selectedItem->unselected();
    _state = State::WAITING;
}

}  // namespace eng
