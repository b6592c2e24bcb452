// A still sprite laid texel for texel: drawn once as it stands into a picture of the pixels it covers,
// which the renderer then samples nearest (on a software rasteriser far cheaper than the linear
// sampling a scaled picture needs over every pixel, every frame).
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LaidTexels.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

using laid_texels::kMissesBeforeDropping;

// The transform the visit from the running scene gives the node, composed in the visit's order (the
// same floating-point products).
AffineTransform drawingTransform(const Node& node) {
    std::vector<const Node*> chain;
    for (const Node* n = &node; n; n = n->getParent()) chain.push_back(n);
    AffineTransform t = AffineTransform::IDENTITY;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) t = t.concat((*it)->getNodeToParentTransform());
    return t;
}

bool near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// The same place to well under a hundredth of a pixel over the screen's width.
bool samePlace(const AffineTransform& a, const AffineTransform& b) {
    return near(a.a, b.a, 1e-6f) && near(a.b, b.b, 1e-6f) && near(a.c, b.c, 1e-6f) && near(a.d, b.d, 1e-6f) &&
           near(a.tx, b.tx, 1e-3f) && near(a.ty, b.ty, 1e-3f);
}

bool whole(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}

}  // namespace

bool Sprite::layOneToOne() {
    dropOneToOne();
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return false;
    // Drawn onto clear pixels and laid over the scene again, only the premultiplied blend gives the
    // same result.
    if (!(_blend == BlendFunc::ALPHA_PREMULTIPLIED)) return false;
    Size screen;
    if (!laid_texels::screenInPixels(screen)) return false;
    Director* director = Director::getInstance();

    const AffineTransform t = drawingTransform(*this);
    if (t.b != 0 || t.c != 0) return false;  // turned: nearest sampling would not be one to one
    const float texelsX = _rect.size.width / _contentSize.width,
                texelsY = _rect.size.height / _contentSize.height;
    if (near(std::fabs(t.a) * texelsX, 1, 1e-4f) && near(std::fabs(t.d) * texelsY, 1, 1e-4f) && whole(t.tx) &&
        whole(t.ty))
        return false;  // the renderer lays it texel for texel already

    const Rect drawn = t.apply(Rect(0, 0, _contentSize.width, _contentSize.height));
    const float x0 = std::floor(std::max(0.f, drawn.getMinX())),
                y0 = std::floor(std::max(0.f, drawn.getMinY()));
    const float x1 = std::ceil(std::min(screen.width, drawn.getMaxX()));
    const float y1 = std::ceil(std::min(screen.height, drawn.getMaxY()));
    if (x1 <= x0 || y1 <= y0) return false;
    const int width = int(x1 - x0), height = int(y1 - y0);

    // Drawn white and opaque: the colour and opacity of the moment apply when the picture is laid.
    const Color3B colour = _displayedColor;
    const uint8_t opacity = _displayedOpacity;
    _displayedColor = Color3B::WHITE;
    _displayedOpacity = 255;
    RenderTexture* target = RenderTexture::create(width, height);
    target->beginWithClear(0, 0, 0, 0);
    draw(*director->getRenderer(), AffineTransform::translation(-x0, -y0).concat(t));
    target->end();
    _displayedColor = colour;
    _displayedOpacity = opacity;
    Image* image = target->newImage(true);

    char place[96];
    std::snprintf(place, sizeof place, " one to one at %g x %g, %d x %d from %g, %g", double(t.a),
                  double(t.d), width, height, double(x0), double(y0));
    _oneToOne.key = _texture->getPath() + place;
    _oneToOne.picture = TextureCache::getInstance().addImage(image, _oneToOne.key);
    image->release();
    _oneToOne.picture->retain();
    _oneToOne.transform = t;
    _oneToOne.source = _texture;
    _oneToOne.rect = _rect;
    _oneToOne.flippedX = _flippedX;
    _oneToOne.flippedY = _flippedY;
    _oneToOne.box = Rect(x0, y0, float(width), float(height));
    _oneToOne.misses = 0;
    return true;
}

int Sprite::layChildrenOneToOne(const Node& parent) {
    int laid = 0;
    for (Node* child : parent.getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        // A hidden or clear sprite draws nothing; its picture would only take memory.
        if (sprite && sprite->isVisible() && sprite->getDisplayedOpacity() > 0 && sprite->layOneToOne())
            ++laid;
    }
    return laid;
}

bool Sprite::drawOneToOne(Renderer& renderer, const AffineTransform& transform) {
    OneToOne& o = _oneToOne;
    if (!samePlace(transform, o.transform) || o.source != _texture || !(o.rect.origin == _rect.origin) ||
        !(o.rect.size == _rect.size) || o.flippedX != _flippedX || o.flippedY != _flippedY) {
        if (++o.misses >= kMissesBeforeDropping) dropOneToOne();
        return false;
    }
    o.misses = 0;
    // Only its pixels that are not clear are laid (texels from the top left, one a target pixel).
    const Rect visible = o.picture->getVisibleRect();
    if (visible.size.width <= 0 || visible.size.height <= 0) return true;
    const Rect pixels(o.box.getMinX() + visible.getMinX(), o.box.getMaxY() - visible.getMaxY(),
                      visible.size.width, visible.size.height);
    const Quad q =
        laid_texels::texelForTexel(pixels, visible, o.box.size, false, getPremultipliedDisplayedColor());
    renderer.addQuad(q, o.picture, _blend);
    return true;
}

void Sprite::dropOneToOne() {
    if (!_oneToOne.picture) return;
    Texture2D* picture = _oneToOne.picture;
    TextureCache& cache = TextureCache::getInstance();
    // The cache and this sprite are its only holders: nobody else can want it.
    if (picture->getReferenceCount() == 2 && cache.getTextureForKey(_oneToOne.key) == picture)
        cache.removeTextureForKey(_oneToOne.key);
    picture->release();
    _oneToOne = OneToOne{};
}

}  // namespace eng
