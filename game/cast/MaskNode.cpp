#include "game/cast/MaskNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

MaskNode* MaskNode::createMaskForObject(Node* object, Sprite* mask) {
    auto* node = new MaskNode();
    node->initWithObject(object, mask);
    node->autorelease();
    return node;
}

bool MaskNode::initWithObject(Node* object, Sprite* mask) {
    Node::init();
    object->retain();
    _object = object;
    mask->retain();
    _maskSprite = mask;
    // Where the mask is opaque the result's alpha drops to zero; the colour stays.
    _maskSprite->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});

    const Size win = Director::getInstance()->getWinSize();
    _masked = RenderTexture::create(int(win.width), int(win.height));
    _masked->retain();
    _masked->getSprite()->setBlendFunc({blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA});
    _masked->setPosition(win.width / 2, win.height / 2);
    addChild(_masked);
    return true;
}

MaskNode::~MaskNode() {
    if (_maskSprite) _maskSprite->release();
    if (_object) _object->release();
    if (_masked) _masked->release();
}

void MaskNode::mask() {
    maskWithClear(0, 0, 0, 0);
}

void MaskNode::maskWithClear(float r, float g, float b, float a) {
    drawCut(Pass::Clear, r, g, b, a);
}

void MaskNode::maskWithoutClear() {
    drawCut(Pass::Over, 0, 0, 0, 0);
}

void MaskNode::reDrawMask() {
    drawCut(Pass::MaskOnly, 0, 0, 0, 0);
}

void MaskNode::drawCut(Pass pass, float r, float g, float b, float a) {
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    // The object and the mask are drawn where they are in the window, unstretched.
    Scene* scene = director->getRunningScene();
    const float sceneScaleY = scene ? scene->getScaleY() : 1.f;
    if (scene) scene->setScaleY(1.f);

    if (pass == Pass::Clear) {
        _masked->beginWithClear(r, g, b, a);
    } else {
        _masked->begin();
    }
    if (pass != Pass::MaskOnly) _object->visit();
    renderer->setColorMask(false, false, false, true);
    _maskSprite->visit();
    renderer->setColorMask(true, true, true, true);
    _masked->end();

    if (scene) scene->setScaleY(sceneScaleY);
    renderer->render();
}

void showRenderTextureOnly(RenderTexture* texture, const Rect& box) {
    Sprite* shown = texture->getSprite();
    const Size whole = shown->getTexture()->getContentSize();
    // The window's pixels from the bottom left are the texture's rows as stored (bottom up: the
    // sprite is flipped to show them), so a box of the window is the same box of texels.
    Rect part(0, 0, whole.width, whole.height);
    const Vec2 corner = texture->getPosition() - Vec2(whole.width, whole.height) * 0.5f;
    if (box.size.width > 0 && box.size.height > 0) {
        const float x0 = std::max(0.f, std::floor(box.getMinX() - corner.x));
        const float y0 = std::max(0.f, std::floor(box.getMinY() - corner.y));
        const float x1 = std::min(whole.width, std::ceil(box.getMaxX() - corner.x));
        const float y1 = std::min(whole.height, std::ceil(box.getMaxY() - corner.y));
        if (x1 > x0 && y1 > y0) part = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The part keeps its place: the anchor stays on the whole texture's middle.
    shown->setTextureRect(part);
    shown->setAnchorPoint({(whole.width / 2 - part.getMinX()) / part.size.width,
                           (whole.height / 2 - part.getMinY()) / part.size.height});
}

void MaskNode::showOnly(const Rect& box) {
    showRenderTextureOnly(_masked, box);
}

void MaskNode::setMasked(RenderTexture* masked) {
    if (masked == _masked) return;
    if (masked) masked->retain();
    if (_masked) _masked->release();
    _masked = masked;
}
