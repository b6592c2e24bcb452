#include "game/ui/ZelScrollingMenu.h"

#include "engine/base/Ref.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"

using namespace eng;

namespace {
// A finger that travels this far along the row is swiping the strip, not pressing a button.
constexpr float kSwipeDistance = 15.f;
// Releases this close to the screen's side edges (world units, also in landscape) fire nothing.
constexpr float kEdgeLeft = 10.f, kEdgeRight = 768.f;
}  // namespace

ZelScrollingMenu* ZelScrollingMenu::createWithItems(MenuItem* first, const std::vector<MenuItem*>& rest) {
    std::vector<MenuItem*> list;
    if (first) {
        list.push_back(first);
        for (MenuItem* item : rest) {
            if (!item) break;
            list.push_back(item);
        }
    }
    return createWithArray(list);
}

ZelScrollingMenu* ZelScrollingMenu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new ZelScrollingMenu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool ZelScrollingMenu::initWithArray(const std::vector<MenuItem*>& items) {
    // The engine menu's set-up and listener, bound to the handlers below; only it must not swallow,
    // so the strip that drags this menu and the screen see the same touch.
    if (!Menu::initWithArray(items)) return false;
    _touchListener->setSwallowTouches(false);
    return true;
}

bool ZelScrollingMenu::ancestorsVisible() const {
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool ZelScrollingMenu::onTouchBegan(Touch* touch, Event*) {
    _touchPoint = touch->getLocation();
    _beganX = _touchPoint.x;

    if (_state != State::WAITING || !isVisible() || !_enabled || !ancestorsVisible()) return false;
    _selectedItem = getItemForTouch(touch);
    if (!_selectedItem) return false;

    _state = State::TRACKING_TOUCH;
    _selectedItem->selected();
    return true;
}

void ZelScrollingMenu::onTouchMoved(Touch* touch, Event*) {
    _touchPoint = touch->getLocation();
    _movedX = _touchPoint.x;
    MenuItem* current = getItemForTouch(touch);
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = current;
    if (_selectedItem) _selectedItem->selected();
}

bool ZelScrollingMenu::releaseIsATap() const {
    const bool awayFromEdges = _releaseX > kEdgeLeft && _releaseX < kEdgeRight;
    if (_movedX > _beganX) return _releaseX - _beganX < kSwipeDistance && awayFromEdges;
    if (_movedX < _beganX) {
        return (_releaseX == _beganX || _beganX - _releaseX < kSwipeDistance) && awayFromEdges;
    }
    return true;
}

void ZelScrollingMenu::onTouchEnded(Touch* touch, Event*) {
    _releasePoint = touch->getLocation();
    _releaseX = _releasePoint.x;

    // The button's call-back may replace the screen around us; keep both alive until we return.
    RefPtr<ZelScrollingMenu> self(this);
    if (_selectedItem) {
        RefPtr<MenuItem> item(_selectedItem);
        item->unselected();
        if (releaseIsATap()) item->activate();
    }
    _state = State::WAITING;
}

void ZelScrollingMenu::onTouchCancelled(Touch*, Event*) {
    if (_selectedItem) _selectedItem->unselected();
    _state = State::WAITING;
}
