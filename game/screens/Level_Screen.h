// Patient selection: four legs slide in; a tap picks one, brings it forward, pulses it and opens the
// treatment room. The fourth leg is locked (opacity 254, grey, video badge) until the rewarded video
// for "item1" has paid out. The back button and the back key return to the main screen.
#pragma once

#include "game/app/ScreenLayer.h"

namespace eng {
class Sprite;
}

class Level_Screen : public game::Screen<Level_Screen> {
public:
    const char* className() const override { return "Level_Screen"; }
    bool init() override;

    /// The treatment room, without a transition.
    void goto_play_area();
    /// The main screen, without a transition.
    void Replace_scene();
    /// Every 10 s: the back button jiggles, silently.
    void idle_effect(float dt);
    /// The unlock poll, every frame from the first tap on the locked leg.
    void update(float dt) override;

    /// Leg n (1..4), for tests and the runner.
    eng::Sprite* getLeg(int n) const { return legs[n - 1]; }
    eng::Sprite* getBackButton() const { return back_btn; }
    eng::Sprite* getBadge() const { return badge; }
    bool isLegFourLocked() const;

    static constexpr const char* kUnlockItem = "item1";
    /// How long the background's guard action refuses touches.
    static constexpr float kTouchGuard = 1.6f;

protected:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

private:
    /// Input off, the choice stored, then the pick animation towards the design point (px, py).
    void pickLeg(int number, float px, float py);
    void unlockLegFour();

    float W, H, sx, sy;
    eng::Sprite* bg;  // its running delay is the touch guard
    eng::Sprite* legs[4];
    eng::Sprite* back_btn;
    eng::Sprite* badge;  // child of leg 4
};
