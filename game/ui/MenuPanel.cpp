#include "game/ui/MenuPanel.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"

using namespace eng;

namespace {
// How far (whole units) the finger may drift sideways and still fire the item again at release.
constexpr int kReleaseSlack = 9;
// The central band, in 768ths of the window width, where a drifted release still counts.
constexpr float kBandLeft = 100.f, kBandRight = 700.f;
}  // namespace

MenuPanel* MenuPanel::createWithArray(const std::vector<MenuItem*>& items) {
    auto* panel = new MenuPanel();
    if (!panel->initWithArray(items)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool MenuPanel::initWithArray(const std::vector<MenuItem*>& items) {
    // The menu's own set-up (window-sized, centred, items at z = their index, cascading colour and
    // opacity, a one-touch listener bound to the handlers below), except that this panel lets the
    // touch go on to the scene's own handlers.
    if (!Menu::initWithArray(items)) return false;
    _touchListener->setSwallowTouches(false);
    return true;
}

bool MenuPanel::ancestorsVisible() const {
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool MenuPanel::onTouchBegan(Touch* touch, Event*) {
    // Recorded before any check, so a refused touch still leaves its point behind.
    _touchPoint = touch->getLocation();
    _beganX = static_cast<int32_t>(_touchPoint.x);

    if (_state != State::WAITING || !isVisible() || !_enabled || !ancestorsVisible()) return false;
    _selectedItem = getItemForTouch(touch);
    if (!_selectedItem) return false;

    _state = State::TRACKING_TOUCH;
    // The item's call-back may tear down the screen around us; keep both alive until we return.
    RefPtr<MenuPanel> self(this);
    RefPtr<MenuItem> item(_selectedItem);
    item->selected();
    item->activate();
    return true;
}

void MenuPanel::onTouchMoved(Touch* touch, Event*) {
    _touchPoint = touch->getLocation();
    MenuItem* current = getItemForTouch(touch);
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = current;
    if (_selectedItem) _selectedItem->selected();
}

void MenuPanel::onTouchEnded(Touch* touch, Event*) {
    const float unit = Director::getInstance()->getWinSize().width / 768.f;
    _releasePoint = touch->getLocation();
    _releaseX = static_cast<int32_t>(_releasePoint.x);

    RefPtr<MenuPanel> self(this);
    if (_selectedItem) {
        RefPtr<MenuItem> item(_selectedItem);
        item->unselected();
        const int drift = _releaseX > _beganX ? _releaseX - _beganX : _beganX - _releaseX;
        const bool inBand = _releasePoint.x > kBandLeft * unit && _releasePoint.x < kBandRight * unit;
        if (drift == 0 || (drift <= kReleaseSlack && inBand)) item->activate();
    }
    _state = State::WAITING;
}

void MenuPanel::onTouchCancelled(Touch*, Event*) {
    if (_selectedItem) _selectedItem->unselected();
    _state = State::WAITING;
}
