// The touch-down menu of the play areas: a button fires the moment a finger lands on it, so the
// same touch can go on to drag the tool it handed out. The touch is never swallowed: the scene's
// own touch handlers see it too.
//
// One touch activates its item at touch-down, and once more at release when the finger ends close
// to where it started: on exactly the same whole-unit x anywhere, or 1 to 9 units to either side
// inside the central band (strictly between 100/768 and 700/768 of the window width). The item
// activated at release is whichever item the finger is on then.
//
// Adding items, enabling the panel, visibility and layout are the engine menu's.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

class MenuPanel : public eng::Menu {
public:
    /// Items in order, null-terminated or not (a null first item gives an empty panel).
    template <class... Items>
    static MenuPanel* create(Items... items) {
        return createWithItems(items...);
    }
    static MenuPanel* create() { return createWithArray({}); }
    /// Collects the items (holding each while collecting) and builds the panel from them.
    template <class... Items>
    static MenuPanel* createWithItems(Items... items) {
        std::vector<eng::RefPtr<eng::MenuItem>> held;
        std::vector<eng::MenuItem*> list;
        bool ended = false;
        (collect(list, ended, items), ...);
        held.assign(list.begin(), list.end());
        return createWithArray(list);
    }
    static MenuPanel* createWithArray(const std::vector<eng::MenuItem*>& items);
    const char* className() const override { return "MenuPanel"; }

    /// False only when the base layer cannot be initialised.
    bool initWithArray(const std::vector<eng::MenuItem*>& items) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    const eng::Vec2& getTouchPoint() const { return _touchPoint; }
    const eng::Vec2& getReleasePoint() const { return _releasePoint; }
    int32_t getBeganX() const { return _beganX; }
    int32_t getReleaseX() const { return _releaseX; }

protected:
    MenuPanel() = default;
    /// Every ancestor up to the root is visible.
    bool ancestorsVisible() const;

    eng::Vec2 _touchPoint;
    eng::Vec2 _releasePoint;
    int32_t _beganX = 0;
    int32_t _releaseX = 0;
};
