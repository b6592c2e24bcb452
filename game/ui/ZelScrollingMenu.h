// The menu of a paged strip: it tells a tap from a swipe along the strip and fires a button only at
// release, and only when the finger did not travel along the row. The touch is never swallowed, so
// the strip that drags this menu and the screen's own handlers see the same touch.
//
// Release rules (x in world units, "moved x" is the x of the last move this menu ever saw):
//   - moved right (moved x > began x): fires when release x − began x < 15 and 10 < release x < 768;
//   - moved left (moved x < began x): fires when release x = began x or began x − release x < 15,
//     and 10 < release x < 768;
//   - moved x = began x: fires.
// The moved x is only written by moves, so a touch without any move is judged by the last move x of
// an earlier touch (zero before the first move ever).
#pragma once

#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

class ZelScrollingMenu : public eng::Menu {
public:
    /// Items in order, null-terminated or not.
    template <class... Items>
    static ZelScrollingMenu* create(Items... items) {
        std::vector<eng::MenuItem*> list;
        bool ended = false;
        (collect(list, ended, items), ...);
        return createWithArray(list);
    }
    static ZelScrollingMenu* create() { return createWithArray({}); }
    /// The first item and the rest, in order.
    static ZelScrollingMenu* createWithItems(eng::MenuItem* first, const std::vector<eng::MenuItem*>& rest);
    static ZelScrollingMenu* createWithArray(const std::vector<eng::MenuItem*>& items);
    const char* className() const override { return "ZelScrollingMenu"; }

    /// False only when the base layer cannot be initialised.
    bool initWithArray(const std::vector<eng::MenuItem*>& items) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    const eng::Vec2& getTouchPoint() const { return _touchPoint; }
    const eng::Vec2& getReleasePoint() const { return _releasePoint; }
    float getBeganX() const { return _beganX; }
    float getReleaseX() const { return _releaseX; }
    float getMovedX() const { return _movedX; }

protected:
    ZelScrollingMenu() = default;
    /// The release rules above.
    bool releaseIsATap() const;

    eng::Vec2 _touchPoint;
    eng::Vec2 _releasePoint;
    float _beganX = 0, _releaseX = 0, _movedX = 0;
};
