// The round fade between screens: a picture with a round opening shrinks from scale 17 (opening wider
// than the window) to 1 over the outgoing scene, the scenes swap behind it, and it grows back to 17
// over the incoming scene. Input is off for the whole run (the base transition's rule).
#pragma once

#include "engine/scene/Transition.h"

class TransitionRoundFade : public eng::TransitionScene {
public:
    /// The picture is tinted with `color` (black unless given).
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
