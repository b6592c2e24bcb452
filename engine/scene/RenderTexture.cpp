// Render textures: a frame buffer and the sprite that shows it.
//
// begin / end are queued in the renderer as a target push / pop, so whatever is visited between them
// lands in the frame buffer in order with the rest of the frame. The frame buffer's texture is stored
// bottom-up; the sprite is flipped vertically so the render texture shows its content the right way up.
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {
Renderer& renderer() {
    Renderer* r = Director::getInstance()->getRenderer();
    return r ? *r : Renderer::getInstance();
}
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(width, height)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        log("RENDER: cannot make a %d x %d render texture", width, height);
        return false;
    }
    _frameBuffer = new FrameBuffer(width, height);
    _sprite = Sprite::createWithTexture(_frameBuffer->texture());
    if (!_sprite) return false;
    _sprite->setFlippedY(true);
    // The render texture is centred on its position, like a sprite of the same size.
    setContentSize(Size(float(width), float(height)));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _sprite->setPosition(float(width) * 0.5f, float(height) * 0.5f);
    addChild(_sprite);
    return true;
}

RenderTexture::~RenderTexture() {
    delete _frameBuffer;
}

void RenderTexture::begin() {
    auto& r = renderer();
    r.pushTarget(_frameBuffer, nullptr);
    _quadsAtBegin = r.stats().quads;
    _drawing = true;
}

void RenderTexture::beginWithClear(float red, float green, float blue, float alpha) {
    auto& r = renderer();
    const Color4F color{red, green, blue, alpha};
    r.pushTarget(_frameBuffer, &color);
    _quadsAtBegin = r.stats().quads;
    _drawing = true;
    _empty = alpha <= 0.f;
}

void RenderTexture::clear(float red, float green, float blue, float alpha) {
    auto& r = renderer();
    const Color4F color{red, green, blue, alpha};
    if (_drawing) {
        r.clear(color);
        _quadsAtBegin = r.stats().quads;
    } else {
        r.pushTarget(_frameBuffer, &color);
        r.popTarget();
    }
    _empty = alpha <= 0.f;
}

void RenderTexture::end() {
    auto& r = renderer();
    if (!_drawing) return;
    _drawing = false;
    r.popTarget();
    // Something landed in the texture when quads were queued (invisible ones are dropped at queue time).
    if (r.stats().quads != _quadsAtBegin) _empty = false;
}

Image* RenderTexture::newImage(bool flipImage) {
    renderer().render();
    auto* image = new Image();
    image->initWithRawData(_frameBuffer->readPixels(flipImage), _frameBuffer->width(), _frameBuffer->height(),
                           true);
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA) {
    if (fileName.empty()) {
        log("RENDER: cannot save a render texture without a file name");
        return false;
    }
    const std::string path =
        fileName.front() == '/' ? fileName : FileUtils::getInstance().getWritablePath() + fileName;
    Image* image = newImage(true);
    const bool ok = image->saveToFile(path, isRGBA);
    image->release();
    return ok;
}

void RenderTexture::visit(Renderer& r, const AffineTransform& parentTransform, bool parentDirty) {
    // Nothing was ever drawn into it (or it was cleared to transparent): nothing to show.
    if (_empty) return;
    Node::visit(r, parentTransform, parentDirty);
}

}  // namespace eng
