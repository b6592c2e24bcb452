// A paged strip of picture buttons: a row (or column) of items in a ZelScrollingMenu that the finger
// drags along the strip's axis, that flings on a quick release and snaps back when pulled past either
// end. The strip layer itself never moves; only its menu does.
//
// - Every touch anywhere is claimed (never swallowed). A touch that begins inside the strip's band
//   (anchor ± half an item across the axis) may drag it; each move inside the band moves the menu by
//   the finger's travel, a move outside it moves nothing.
// - At every release, wherever it happens: a menu beyond its start snaps to the start, one beyond its
//   end snaps to the end stop (0.1 s each); otherwise a release inside the band (anchor ± a whole
//   item) after a last move of more than 10 units flings the menu by 3 × that move (0.2 s, ease back
//   out), with no range check: an overshoot stays until the next release snaps it.
// - A strip shorter than the window is always out of one of the two ranges, so every release moves
//   it from one stop to the other. Hidden strips still claim touches and still snap.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Layer.h"

namespace eng {
class MenuItem;
class Touch;
class Event;
}  // namespace eng
class ZelScrollingMenu;

enum SlideDirection : int32_t {
    SlideDirectionVertical = 0,    // a column of buttons
    SlideDirectionHorizontal = 1,  // a row of buttons (the only kind the studio builds)
};

class ZelScroll : public eng::Layer {
public:
    /// An autoreleased strip, or null when the layer cannot be initialised.
    static ZelScroll* create(const std::vector<eng::MenuItem*>& items, int gap, const eng::Vec2& anchor,
                             SlideDirection direction);
    const char* className() const override { return "ZelScroll"; }
    using eng::Layer::init;
    bool init(const std::vector<eng::MenuItem*>& items, int gap, const eng::Vec2& anchor,
              SlideDirection direction);

    /// Shows or hides the strip's buttons (a hidden menu takes no presses).
    void applyHidden(bool hidden);
    /// Switches dragging off or on; the strip stays where it is and its buttons keep working.
    void touchOff(bool off);
    /// Back to the start position in 0.001 s.
    void resetPosition();
    /// To the end stop in 0.1 s (a row's far end flush with the window's right edge; a column's
    /// bottom flush with the window's bottom).
    void moveToNextPage();
    /// To the start position in 0.1 s (a row's near end at the left edge; a column's top at the top).
    void moveToPreviousPage();

    // Lock badges ("lock1.png" over an item), hidden from the start; nothing in the game shows them.
    /// Shows the badges of items first..last, counted from 1.
    void addLock(int first, int last);
    /// Hides the badge of one item, counted from 0.
    void removeLock(int index);
    void removeLocks();
    int fetchCount() const { return static_cast<int>(_count); }
    /// Freezes the strip: no drag, no snap, no fling.
    void offScrolling(bool off) { _scrollingOff = off; }

    ZelScrollingMenu* getStripMenu() const { return _stripMenu; }
    eng::Vec2 getStartPosition() const;
    eng::Vec2 getEndPosition() const;
    float getHalfLength() const { return _halfLength; }
    float getItemWidth() const { return _itemWidth; }
    float getItemHeight() const { return _itemHeight; }
    bool isDragDisabled() const { return _dragDisabled; }
    bool isTouchOnStrip() const { return _touchOnStrip; }
    const eng::Vec2& getLastMoveDelta() const { return _lastMoveDelta; }

    void onExit() override;

protected:
    ZelScroll() = default;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    bool isHorizontal() const { return _direction == SlideDirectionHorizontal; }
    /// The unit vector along the strip, and a point's coordinates along and across it.
    eng::Vec2 axis() const { return isHorizontal() ? eng::Vec2(1, 0) : eng::Vec2(0, 1); }
    float along(const eng::Vec2& p) const { return isHorizontal() ? p.x : p.y; }
    float across(const eng::Vec2& p) const { return isHorizontal() ? p.y : p.x; }
    /// Sets the band to the anchor ± halfWidth across the strip; true when p lies strictly inside.
    bool insideBand(const eng::Vec2& p, float halfWidth);
    /// Half the item's size across the axis.
    float halfAcross() const { return (isHorizontal() ? _itemHeight : _itemWidth) / 2.f; }
    void moveStripMenu(float duration, const eng::Vec2& to);
    void fling(const eng::Vec2& to);

    std::vector<eng::MenuItem*> _locks;  // the badges, children of their items
    eng::Vec2 _lastTouch;
    eng::Vec2 _anchor;
    SlideDirection _direction = SlideDirectionHorizontal;
    ZelScrollingMenu* _stripMenu = nullptr;  // child
    float _itemWidth = 0, _itemHeight = 0;
    float _gap = 0;
    float _count = 0;
    float _halfLength = 0;
    float _bandMin = 0, _bandMax = 0;
    bool _dragDisabled = false;
    bool _touchOnStrip = false;
    bool _scrollingOff = false;
    eng::Vec2 _lastMoveDelta;
};
