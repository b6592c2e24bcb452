// The first scene: the maker's splash picture for half a second, then the main screen. It takes no
// touches and no keys.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class SplashScreen : public eng::Layer {
public:
    const char* className() const override { return "SplashScreen"; }
    bool isScreen() const override { return true; }
    /// A new scene holding a new splash layer.
    static eng::Scene* createScene();
    bool init() override;
    /// The hand-over to the main screen, run once 0.5 s after the splash starts.
    void RunMyScene(float dt);

    static constexpr float kShowSeconds = 0.5f;
};
