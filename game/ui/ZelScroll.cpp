#include "game/ui/ZelScroll.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/MenuItem.h"
#include "game/ui/ZelScrollingMenu.h"

using namespace eng;

namespace {
// A last move longer than this (world units) flings the strip at release.
constexpr float kFlingThreshold = 10.f;
// A fling carries the strip this many times the last move.
constexpr float kFlingFactor = 3.f;
constexpr float kFlingDuration = 0.2f;
constexpr float kSnapDuration = 0.1f;
constexpr float kResetDuration = 0.001f;
// Every item's width counts this much spacing before the scale factor.
constexpr float kItemPadding = 10.f;
constexpr int kLockZOrder = 10;

// The strip's scale factors: portrait windows are laid out on 768 × 1024, landscape ones on
// 1024 × 768 (a square window counts as portrait across and as landscape along).
float horizontalScale(const Size& win) {
    return win.height > win.width ? win.width / 768.f : win.width / 1024.f;
}
float verticalScale(const Size& win) {
    return win.width > win.height ? win.height / 768.f : win.height / 1024.f;
}
}  // namespace

ZelScroll* ZelScroll::create(const std::vector<MenuItem*>& items, int gap, const Vec2& anchor,
                             SlideDirection direction) {
    auto* strip = new ZelScroll();
    if (!strip->init(items, gap, anchor, direction)) {
        delete strip;
        return nullptr;
    }
    strip->autorelease();
    return strip;
}

bool ZelScroll::init(const std::vector<MenuItem*>& items, int gap, const Vec2& anchor,
                     SlideDirection direction) {
    if (!Layer::init()) return false;
    _gap = static_cast<float>(gap);
    _anchor = anchor;
    _direction = direction;
    _scrollingOff = false;

    const Size win = Director::getInstance()->getWinSize();
    const float sx = horizontalScale(win), sy = verticalScale(win);
    _locks.reserve(items.size());
    for (MenuItem* item : items) {
        const Size& size = item->getContentSize();
        // All items of a strip are meant to be one size; the last one's counts.
        _itemWidth = sx * (size.width + kItemPadding);
        _itemHeight = sy * size.height;

        auto* lock = MenuItemImage::create("lock1.png", "lock1.png", nullptr);
        lock->setPosition(size.width / 2.f, size.height / 2.f);
        lock->setVisible(false);
        item->addChild(lock, kLockZOrder);
        _locks.push_back(lock);
    }
    _count = static_cast<float>(items.size());

    _stripMenu = ZelScrollingMenu::createWithArray(items);
    if (!_stripMenu) return false;
    if (isHorizontal()) {
        _halfLength = (_itemWidth * _count + _count * _gap) / 2.f;
        _stripMenu->alignItemsHorizontallyWithPadding(_gap);
    } else {
        _halfLength = (_itemHeight * _count + _count * _gap) / 2.f;
        _stripMenu->alignItemsVerticallyWithPadding(_gap);
    }
    _stripMenu->setPosition(getStartPosition());
    addChild(_stripMenu);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

Vec2 ZelScroll::getStartPosition() const {
    if (isHorizontal()) return {_halfLength, _anchor.y};
    return {_anchor.x, Director::getInstance()->getWinSize().height - _halfLength};
}

Vec2 ZelScroll::getEndPosition() const {
    if (isHorizontal()) return {Director::getInstance()->getWinSize().width - _halfLength, _anchor.y};
    return {_anchor.x, _halfLength};
}

void ZelScroll::applyHidden(bool hidden) {
    _stripMenu->setVisible(!hidden);
}

void ZelScroll::touchOff(bool off) {
    _dragDisabled = off;
}

void ZelScroll::moveStripMenu(float duration, const Vec2& to) {
    // A new move replaces one still running: a reset must not be undone by the end of a fling.
    _stripMenu->stopAllActions();
    _stripMenu->runAction(MoveTo::create(duration, to));
}

void ZelScroll::resetPosition() {
    moveStripMenu(kResetDuration, getStartPosition());
}

void ZelScroll::moveToNextPage() {
    moveStripMenu(kSnapDuration, getEndPosition());
}

void ZelScroll::moveToPreviousPage() {
    moveStripMenu(kSnapDuration, getStartPosition());
}

void ZelScroll::fling(const Vec2& to) {
    _stripMenu->stopAllActions();
    _stripMenu->runAction(EaseBackOut::create(MoveTo::create(kFlingDuration, to)));
}

void ZelScroll::addLock(int first, int last) {
    for (int i = first - 1; i < last; ++i) {
        if (i >= 0 && i < fetchCount()) _locks[i]->setVisible(true);
    }
}

void ZelScroll::removeLock(int index) {
    if (index >= 0 && index < fetchCount()) _locks[index]->setVisible(false);
}

void ZelScroll::removeLocks() {
    for (MenuItem* lock : _locks) lock->setVisible(false);
}

void ZelScroll::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Layer::onExit();
}

bool ZelScroll::insideBand(const Vec2& p, float halfWidth) {
    _bandMin = across(_anchor) - halfWidth;
    _bandMax = across(_anchor) + halfWidth;
    return across(p) > _bandMin && across(p) < _bandMax;
}

bool ZelScroll::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (insideBand(p, halfAcross())) _touchOnStrip = true;
    _lastTouch = p;
    return true;
}

void ZelScroll::onTouchMoved(Touch* touch, Event*) {
    if (_dragDisabled || !_touchOnStrip || _scrollingOff) return;
    const Vec2 p = touch->getLocation();
    _lastMoveDelta = _lastTouch - p;
    if (!insideBand(p, halfAcross())) return;

    _stripMenu->setPosition(_stripMenu->getPosition() + axis() * (along(p) - along(_lastTouch)));
    _lastTouch = p;
}

void ZelScroll::onTouchEnded(Touch* touch, Event*) {
    if (!_scrollingOff) {
        const Vec2 position = _stripMenu->getPosition();
        const Size win = Director::getInstance()->getWinSize();
        const float windowLength = isHorizontal() ? win.width : win.height;
        const float delta = along(_lastMoveDelta);
        // A row's start is its left end (x too big when pulled past it); a column's is its top
        // (y too small when pulled past it).
        const bool beyondHigh = along(position) > _halfLength;
        const bool beyondLow = along(position) < windowLength - _halfLength;
        // At release the band is a whole item wide on each side of the anchor.
        const bool inBand = insideBand(touch->getLocation(), 2.f * halfAcross());

        if (beyondHigh) {
            isHorizontal() ? moveToPreviousPage() : moveToNextPage();
        } else if (beyondLow) {
            isHorizontal() ? moveToNextPage() : moveToPreviousPage();
        } else if (inBand && (delta > kFlingThreshold || delta < -kFlingThreshold)) {
            fling(position - axis() * (kFlingFactor * delta));
        }
    }
    _lastMoveDelta = Vec2::ZERO;
    _touchOnStrip = false;
}
