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

// Taking the touch and following it over the items are the engine menu's; only the points differ.
bool ZelScrollingMenu::onTouchBegan(Touch* touch, Event* event) {
    _touchPoint = touch->getLocation();
    _beganX = _touchPoint.x;
    return Menu::onTouchBegan(touch, event);
}

void ZelScrollingMenu::onTouchMoved(Touch* touch, Event* event) {
    _touchPoint = touch->getLocation();
    _movedX = _touchPoint.x;
    Menu::onTouchMoved(touch, event);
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
