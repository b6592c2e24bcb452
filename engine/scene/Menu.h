// The standard menu: a window-sized node (anchor ignored for position, at the window centre, so item
// positions are relative to the centre) holding menu items.
//
// It tracks one touch, swallows it, and fires the item under the finger at release. Hit test: the first
// child in child order that is a visible, enabled item whose rectangle contains the point (an item
// scaled to nothing has no area and is never hit). Derived
// menus override the four touch handlers; initWithArray registers them on a one-touch listener.
#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

class MenuItem;
class Touch;
class Event;
class EventListenerTouchOneByOne;

class Menu : public Layer {
public:
    /// Items, null-terminated or not (null entries end the list).
    template <class... Items>
    static Menu* create(Items... items) {
        std::vector<MenuItem*> list;
        bool ended = false;
        (collect(list, ended, items), ...);
        return createWithArray(list);
    }
    static Menu* create() { return createWithArray({}); }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    const char* className() const override { return "Menu"; }
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    /// Removing the held item lets go of it.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.f); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.f); }
    void alignItemsHorizontallyWithPadding(float padding);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    enum class State { WAITING, TRACKING_TOUCH };
    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }
    /// The hit test described above; null when nothing qualifies.
    MenuItem* getItemForTouch(Touch* touch);

protected:
    Menu() = default;
    /// Gathers the items of a null-terminated list.
    static void collect(std::vector<MenuItem*>& list, bool& ended, MenuItem* item) {
        if (!item) ended = true;
        if (!ended) list.push_back(item);
    }
    static void collect(std::vector<MenuItem*>&, bool& ended, std::nullptr_t) { ended = true; }
    /// Common set-up without registering the listener (derived menus register their own).
    bool initItems(const std::vector<MenuItem*>& items);

    bool _enabled = true;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;
    EventListenerTouchOneByOne* _touchListener = nullptr;  // owned by the dispatcher
};

}  // namespace eng
