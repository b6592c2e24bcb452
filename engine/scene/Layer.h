// A full-window node that screens derive from, and a layer filled with one colour.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* className() const override { return "Layer"; }

    /// Kept for screens that ask for input; listeners do the real work.
    void setKeypadEnabled(bool on) { _keypadEnabled = on; }
    void setTouchEnabled(bool on) { _touchEnabled = on; }
    bool isKeypadEnabled() const { return _keypadEnabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    /// True for the layer of a screen (not for the layers a screen builds inside itself), so that a
    /// tool walking the scene (the runner's monkey) can name the screen that is showing.
    virtual bool isScreen() const { return false; }

private:
    bool _keypadEnabled = false, _touchEnabled = false;
};

class LayerColor : public Layer {
public:
    /// Window-sized unless a size is given.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    const char* className() const override { return "LayerColor"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }

private:
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
