// The round fade between screens: a round opening in a plain colour (black unless given) closes from
// scale 17 (wider than the window) to 1 over the outgoing scene, the scenes swap behind it, and it
// opens back to 17 over the incoming scene. The opening is the disc picture "round_fade_mask.png",
// drawn as a mask, with the colour all around it. Input is off for the whole run (the base
// transition's rule).
#pragma once

#include "engine/scene/Transition.h"

class TransitionRoundFade : public eng::TransitionScene {
public:
    /// `color` fills everything outside the opening.
    static TransitionRoundFade* create(float duration, eng::Scene* incoming,
                                       const eng::Color3B& color = eng::Color3B::BLACK);
    const char* className() const override { return "TransitionRoundFade"; }

    void onEnter() override;
    void onExit() override;

    /// Tag of the transition's own picture.
    static constexpr int kPictureTag = static_cast<int>(0xFADEFADEu);
    static constexpr const char* kPicture = "round_fade_mask.png";
    /// The picture's scale while the opening is wider than the window.
    static constexpr float kOpenScale = 17.f;

protected:
    TransitionRoundFade() = default;
    eng::Color3B _color = eng::Color3B::BLACK;
};
