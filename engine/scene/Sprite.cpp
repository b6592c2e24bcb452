#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

Sprite* Sprite::create(const std::string& filename) {
    auto* s = new Sprite();
    return autoreleasedIfInitialized(s, s->initWithFile(filename));
}

Sprite* Sprite::create() {
    auto* s = new Sprite();
    return autoreleasedIfInitialized(s, s->initWithTexture(nullptr, Rect::ZERO));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* s = new Sprite();
    return autoreleasedIfInitialized(s, s->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* s = new Sprite();
    return autoreleasedIfInitialized(s, s->initWithTexture(texture, rect));
}

Sprite::~Sprite() {
    dropOneToOne();
    if (_texture) _texture->release();
}

bool Sprite::initWithFile(const std::string& filename) {
    return initWithTexture(TextureCache::getInstance().addImage(filename));
}

bool Sprite::initWithTexture(Texture2D* texture) {
    const Size size = texture ? texture->getContentSize() : Size::ZERO;
    return initWithTexture(texture, Rect(Vec2::ZERO, size));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    setTexture(texture);
    setTextureRect(Rect(Vec2::ZERO, texture ? texture->getContentSize() : Size::ZERO));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    setContentSize(rect.size);
}

void Sprite::setFlippedX(bool flipped) {
    _flippedX = flipped;
}

void Sprite::setFlippedY(bool flipped) {
    _flippedY = flipped;
}

std::string Sprite::getPictureName() const {
    return _texture ? _texture->getPath() : std::string();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_texture) return;
    if (_oneToOne.picture && drawOneToOne(renderer, transform)) return;
    // The picture rectangle is in texture pixels from the top left (pictures are stored top row first).
    const float texW = float(_texture->getPixelsWide()), texH = float(_texture->getPixelsHigh());
    if (texW <= 0 || texH <= 0 || _rect.size.width <= 0 || _rect.size.height <= 0) return;

    // Only the part of the rectangle with visible pixels is drawn, one texel wider on each side so the
    // linear filter's fringe is kept; a side on the texture's edge is not trimmed (clamped sampling
    // repeats the edge beyond it). A blend under which clear pixels change the target draws them all.
    const Rect visible =
        _blend.keepsTargetUnderClearSource() ? _texture->getVisibleRect() : Rect(0, 0, texW, texH);
    if (visible.size.width <= 0 || visible.size.height <= 0) return;  // nothing drawn into it yet
    const float x0 =
        visible.getMinX() > 0 ? std::max(_rect.getMinX(), visible.getMinX() - 1) : _rect.getMinX();
    const float x1 =
        visible.getMaxX() < texW ? std::min(_rect.getMaxX(), visible.getMaxX() + 1) : _rect.getMaxX();
    const float y0 =
        visible.getMinY() > 0 ? std::max(_rect.getMinY(), visible.getMinY() - 1) : _rect.getMinY();
    const float y1 =
        visible.getMaxY() < texH ? std::min(_rect.getMaxY(), visible.getMaxY() + 1) : _rect.getMaxY();
    if (x1 <= x0 || y1 <= y0) return;  // nothing visible in the rectangle

    // Texel x / y to the sprite's own coordinates (y up), through the content size and the flips.
    const float w = _contentSize.width, h = _contentSize.height;
    const auto localX = [&](float x) {
        const float f = (x - _rect.getMinX()) / _rect.size.width;
        return (_flippedX ? 1 - f : f) * w;
    };
    const auto localY = [&](float y) {
        const float f = (y - _rect.getMinY()) / _rect.size.height;
        return (_flippedY ? f : 1 - f) * h;
    };
    const float leftX = _flippedX ? x1 : x0, rightX = _flippedX ? x0 : x1;
    const float bottomY = _flippedY ? y0 : y1, topY = _flippedY ? y1 : y0;
    const Color4B c = getPremultipliedDisplayedColor();
    const auto corner = [&](float x, float y) {
        return V2F_C4B_T2F{transform.apply(Vec2(localX(x), localY(y))), c, x / texW, y / texH};
    };
    Quad q;
    q.bl = corner(leftX, bottomY);
    q.br = corner(rightX, bottomY);
    q.tl = corner(leftX, topY);
    q.tr = corner(rightX, topY);
    renderer.addQuad(q, _texture, _blend);
}

}  // namespace eng
