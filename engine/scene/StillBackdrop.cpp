#include "engine/scene/StillBackdrop.h"

#include <typeinfo>

#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LaidTexels.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

// Frames in a row the run must look the same before it is drawn into its picture: an animation
// that changes it every frame or two costs no drawing into a picture it could not use.
constexpr int kStillFramesBeforeDrawing = 2;

constexpr size_t kNone = ~size_t(0);

bool sameTransform(const AffineTransform& a, const AffineTransform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

bool StillBackdrop::Look::operator==(const Look& o) const {
    return sprite == o.sprite && sameTransform(world, o.world) && texture == o.texture &&
           rect.origin == o.rect.origin && rect.size == o.rect.size && size == o.size &&
           flippedX == o.flippedX && flippedY == o.flippedY && laidOneToOne == o.laidOneToOne &&
           colour == o.colour && opacity == o.opacity && blend == o.blend;
}

StillBackdrop::StillBackdrop(Node* first, Node* last) : _first(first), _last(last) {
    _first->retain();
    _last->retain();
}

StillBackdrop::~StillBackdrop() {
    drop();
    _first->release();
    _last->release();
}

void StillBackdrop::drop() {
    delete _picture;
    _picture = nullptr;
    _drawn.clear();
    _flat = false;
}

void StillBackdrop::visit(Node& parent, Renderer& renderer, const AffineTransform& world, bool parentDirty) {
    const std::vector<Node*>& children = parent.getChildren();
    size_t begin = kNone, end = kNone;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == _first) begin = i;
        if (children[i] == _last) end = i;
    }
    // The parent's own drawing comes between its children below zero and the rest: it must not fall
    // inside the run.
    const bool run = begin != kNone && end != kNone && begin <= end &&
                     (children[begin]->getLocalZOrder() >= 0 || children[end]->getLocalZOrder() < 0);
    if (!run) {
        _flat = false;
        if (_picture && ++_misses >= laid_texels::kMissesBeforeDropping) drop();
    }
    // As Node::visit, by indexes: the list may grow while it is walked.
    bool drawnItself = false;
    for (size_t i = 0; i < children.size();) {
        if (!drawnItself && children[i]->getLocalZOrder() >= 0) {
            parent.draw(renderer, world);
            drawnItself = true;
        }
        if (run && i == begin) {
            drawRun(parent, begin, end, renderer, world, parentDirty);
            i = end + 1;
        } else {
            children[i++]->visit(renderer, world, parentDirty);
        }
    }
    if (!drawnItself) parent.draw(renderer, world);
}

void StillBackdrop::drawRun(Node& parent, size_t begin, size_t end, Renderer& renderer,
                            const AffineTransform& world, bool parentDirty) {
    const std::vector<Node*>& children = parent.getChildren();
    _now.clear();
    bool followed = true;
    for (size_t i = begin; i <= end && followed; ++i) followed = gather(*children[i], world, _now);
    if (followed && _picture && _now == _drawn) {
        _misses = 0;
        _flat = true;
        layPicture(renderer);
        return;
    }
    _flat = false;
    if (_picture && ++_misses >= laid_texels::kMissesBeforeDropping) drop();
    _stillFrames = followed && _now == _seen ? _stillFrames + 1 : 0;
    _seen.swap(_now);

    const auto visitRun = [&] {
        for (size_t i = begin; i <= end; ++i) children[i]->visit(renderer, world, parentDirty);
    };
    if (_stillFrames < kStillFramesBeforeDrawing || !laid_texels::screenInPixels(_screen) ||
        !makesOpaquePicture(_seen, _screen)) {
        visitRun();
        return;
    }
    const int width = int(_screen.width), height = int(_screen.height);
    if (_picture && (_picture->width() != width || _picture->height() != height)) drop();
    if (!_picture) _picture = new FrameBuffer(width, height);
    // Drawn in the frame's own order, into the picture first, so the quad laid next reads it.
    const Color4F clear{0, 0, 0, 0};
    renderer.pushTarget(_picture, &clear);
    visitRun();
    renderer.popTarget();
    _picture->texture()->setContentFlags(false, true);
    _drawn = _seen;
    _misses = 0;
    _flat = true;
    layPicture(renderer);
}

void StillBackdrop::layPicture(Renderer& renderer) const {
    const Rect screen(0, 0, _screen.width, _screen.height);
    const Quad q = laid_texels::texelForTexel(screen, screen, _screen, true, Color4B::WHITE);
    renderer.addQuad(q, _picture->texture(), BlendFunc::ALPHA_PREMULTIPLIED);
}

bool StillBackdrop::gather(const Node& node, const AffineTransform& parentWorld, std::vector<Look>& looks) {
    if (!node.isVisible()) return true;
    const std::type_info& type = typeid(node);
    const bool sprite = type == typeid(Sprite);
    if ((!sprite && type != typeid(Node) && type != typeid(Layer)) || node.getStillBackdrop()) return false;
    const AffineTransform world = parentWorld.concat(node.getNodeToParentTransform());
    const std::vector<Node*>& children = node.getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        if (!gather(*children[i], world, looks)) return false;
    if (sprite) {
        const auto& s = static_cast<const Sprite&>(node);
        Texture2D* texture = s.getTexture();
        if (texture && texture->getPath().empty()) return false;  // a render target's picture
        looks.push_back({&s, world, texture, s.getTextureRect(), s.getContentSize(), s.isFlippedX(),
                         s.isFlippedY(), s.isLaidOneToOne(), s.getDisplayedColor(), s.getDisplayedOpacity(),
                         s.getBlendFunc()});
    }
    for (; i < children.size(); ++i)
        if (!gather(*children[i], world, looks)) return false;
    return true;
}

bool StillBackdrop::makesOpaquePicture(const std::vector<Look>& looks, const Size& screen) {
    bool covered = false;
    for (const Look& look : looks) {
        if (covered) {
            // Over opaque pixels the premultiplied blend keeps them opaque.
            if (!(look.blend == BlendFunc::ALPHA_PREMULTIPLIED)) return false;
            continue;
        }
        const AffineTransform& t = look.world;
        if (!look.texture || !look.texture->isOpaque() || look.laidOneToOne || look.opacity != 255 ||
            !(look.blend == BlendFunc::ALPHA_PREMULTIPLIED || look.blend == BlendFunc::DISABLE) || t.b != 0 ||
            t.c != 0)
            continue;
        const Rect drawn = t.apply(Rect(0, 0, look.size.width, look.size.height));
        covered = drawn.getMinX() <= 0 && drawn.getMinY() <= 0 && drawn.getMaxX() >= screen.width &&
                  drawn.getMaxY() >= screen.height;
    }
    return covered;
}

}  // namespace eng
