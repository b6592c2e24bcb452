#include "engine/scene/Sprite.h"

#include <utility>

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
    // The picture rectangle is in texture pixels from the top left (pictures are stored top row first).
    const float texW = float(_texture->getPixelsWide()), texH = float(_texture->getPixelsHigh());
    if (texW <= 0 || texH <= 0) return;
    float left = _rect.getMinX() / texW, right = _rect.getMaxX() / texW;
    float top = _rect.getMinY() / texH, bottom = _rect.getMaxY() / texH;
    if (_flippedX) std::swap(left, right);
    if (_flippedY) std::swap(top, bottom);

    const Color4B c = getPremultipliedDisplayedColor();
    const float w = _contentSize.width, h = _contentSize.height;
    Quad q;
    q.bl = {transform.apply(Vec2(0, 0)), c, left, bottom};
    q.br = {transform.apply(Vec2(w, 0)), c, right, bottom};
    q.tl = {transform.apply(Vec2(0, h)), c, left, top};
    q.tr = {transform.apply(Vec2(w, h)), c, right, top};
    renderer.addQuad(q, _texture, _blend);
}

}  // namespace eng
