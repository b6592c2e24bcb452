/*
 * Sets up window-sized nodes and draws the coloured kind as a single untextured quad. A colour
 * layer keeps its colour and opacity in the node, and they are read back at each draw, so later
 * changes show without rebuilding anything.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

Layer* Layer::create() {
    auto* layer = new Layer();
    return autoreleasedIfInitialized(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleasedIfInitialized(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Layer::init() has just set the window's size, so the requested one has to come after it.
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    // The colour comes already multiplied by its alpha, which the default blend function expects;
    // one passed to setBlendFunc() has to suit that too.
    const Color4B c = getPremultipliedDisplayedColor();
    const float w = _contentSize.width, h = _contentSize.height;
    Quad q;
    // The corners are transformed here, so the quad reaches the renderer already placed.
    q.bl = {transform.apply(Vec2(0, 0)), c, 0, 1};
    q.br = {transform.apply(Vec2(w, 0)), c, 1, 1};
    q.tl = {transform.apply(Vec2(0, h)), c, 0, 0};
    q.tr = {transform.apply(Vec2(w, h)), c, 1, 0};
    renderer.addQuad(q, nullptr, _blend, ShaderKind::Color);
}

}  // namespace eng
