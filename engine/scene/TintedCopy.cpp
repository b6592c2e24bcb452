/*
 * Draws a picture once through the tinting shader into a render target, keeps the result in the
 * texture cache, and lets a sprite swap it in while drawing. TintedSprite::create() sets the tint
 * and fetches the copy. Each draw() then decides afresh between that copy, laid in white, and the
 * ordinary tinted picture, since place, colour, opacity and texture may change between draws.
 */
#include "engine/scene/TintedCopy.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LaidTexels.h"
#include "engine/scene/RenderTexture.h"

namespace eng {

Texture2D* tintedCopy(const std::string& file, const Color3B& colour) {
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* picture = cache.addImage(file);
    if (colour == Color3B::WHITE) return picture;
    char suffix[16];
    // The colour is part of the key, so each tint of a file has its own entry: (255, 128, 0) gives
    // "#tintff8000", 12 bytes with the terminator.
    std::snprintf(suffix, sizeof suffix, "#tint%02x%02x%02x", colour.r, colour.g, colour.b);
    const std::string key = file + suffix;
    if (Texture2D* copy = cache.getTextureForKey(key)) return copy;

    RefPtr<RenderTexture> target(RenderTexture::create(picture->getPixelsWide(), picture->getPixelsHigh()));
    // Without a target the caller gets the untinted picture. TintedSprite notices that copy and
    // picture are the same and goes on drawing tinted.
    if (!target) return picture;
    RefPtr<Sprite> sprite(Sprite::createWithTexture(picture));
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setColor(colour);
    // Over transparent black the premultiplied blend keeps the shader's output as it is.
    target->beginWithClear(0, 0, 0, 0);
    sprite->visit();
    target->end();
    Image* image = target->newImage(true);
    Texture2D* copy = cache.addImage(image, key);
    image->release();
    return copy ? copy : picture;
}

TintedSprite* TintedSprite::create(const std::string& file, const Color3B& colour) {
    auto* sprite = new TintedSprite();
    if (!sprite->initWithFile(file)) {
        sprite->release();
        return nullptr;
    }
    sprite->setColor(colour);
    // Kept to notice a later change of texture, for which the copy would be the wrong picture.
    sprite->_source = sprite->_texture;
    sprite->_copy = tintedCopy(file, colour);
    sprite->_copyColour = colour;
    sprite->autorelease();
    return sprite;
}

bool TintedSprite::laidTexelForTexel(const AffineTransform& t) const {
    const auto whole = [](float v) { return v == std::floor(v); };
    Size screen;
    // No scale, turn or flip in the matrix, and whole offsets: tx = 10 passes, 10.5 does not.
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && whole(t.tx) && whole(t.ty) &&
           _contentSize == _rect.size && whole(_rect.origin.x) && whole(_rect.origin.y) &&
           whole(_rect.size.width) && whole(_rect.size.height) && laid_texels::screenInPixels(screen);
}

void TintedSprite::draw(Renderer& renderer, const AffineTransform& transform) {
    _drewCopy = _texture && _texture == _source.get() && _copy.get() != _texture &&
                _displayedColor == _copyColour && _displayedOpacity == 255 && laidTexelForTexel(transform);
    if (!_drewCopy) {
        Sprite::draw(renderer, transform);
        return;
    }
    // The copy in the picture's place, in white, for this draw alone.
    Texture2D* picture = std::exchange(_texture, _copy.get());
    const Color3B colour = std::exchange(_displayedColor, Color3B::WHITE);
    Sprite::draw(renderer, transform);
    // Both are put back, or the next draw's comparison with _source and _copyColour would fail.
    _texture = picture;
    _displayedColor = colour;
}

}  // namespace eng
