// Scene transitions: a base transition scene (incoming and outgoing scene, duration; input switched off
// while it runs; finish() makes the incoming scene the running one and switches input back on) and a
// fade through a colour (black by default). Game code derives its own transitions from the base.
#pragma once

#include "engine/scene/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* incoming);
    const char* className() const override { return "TransitionScene"; }
    virtual bool initWithDuration(float duration, Scene* incoming);
    ~TransitionScene() override;

    /// Ends the transition: the director runs the incoming scene from the next frame.
    void finish();
    /// Hides the outgoing scene, shows the incoming one (for derived transitions' sequences).
    void hideOutShowIn();
    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

protected:
    TransitionScene() = default;
    /// True while the director is making the incoming scene the running one.
    bool handsOver() const;
    /// Which scene draws on top while both are shown.
    bool _inSceneOnTop = true;
    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained
    float _duration = 0;
};

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* incoming, const Color3B& color = Color3B::BLACK);
    const char* className() const override { return "TransitionFade"; }
    void onEnter() override;
    void onExit() override;

protected:
    Color3B _color = Color3B::BLACK;
};

}  // namespace eng
