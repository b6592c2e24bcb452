#include "engine/scene/StillBackdrop.h"

#include <algorithm>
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

// A node that draws nothing of its own and only places what it holds.
bool placesOnly(const Node& node) {
    const std::type_info& type = typeid(node);
    return (type == typeid(Node) || type == typeid(Layer)) && !node.getStillBackdrop();
}

}  // namespace

bool StillBackdrop::Look::operator==(const Look& o) const {
    return sprite == o.sprite && sameTransform(world, o.world) && texture == o.texture &&
           rect.origin == o.rect.origin && rect.size == o.rect.size && size == o.size &&
           flippedX == o.flippedX && flippedY == o.flippedY && laidOneToOne == o.laidOneToOne &&
           colour == o.colour && opacity == o.opacity && blend == o.blend;
}

StillBackdrop::StillBackdrop(Node* first, Node* last) : _first(first), _last(last) {}

StillBackdrop::~StillBackdrop() {
    drop();
}

void StillBackdrop::drop() {
    _picture.reset();
    _drawn.clear();
    _flat = false;
}

void StillBackdrop::missed() {
    _flat = false;
    if (_picture && ++_misses >= laid_texels::kMissesBeforeDropping) drop();
}

bool StillBackdrop::findRun(const Node& parent, Run& run) const {
    const std::vector<Node*>& children = parent.getChildren();
    // The run ends at `last` itself or at the holder of `last`, of which it takes the children up
    // to `last`.
    Node* end = _last.get();
    run.holder = nullptr;
    if (Node* holder = _last->getParent(); holder && holder != &parent) {
        if (holder->getParent() != &parent || !placesOnly(*holder)) return false;
        const std::vector<Node*>& held = holder->getChildren();
        run.holder = holder;
        run.heldEnd = size_t(std::find(held.begin(), held.end(), _last.get()) - held.begin());
        end = holder;
    }
    run.begin = run.end = kNone;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == _first.get()) run.begin = i;
        if (children[i] == end) run.end = i;
    }
    // The parent's own drawing comes between its children below zero and the rest: it must not fall
    // inside the run.
    return run.begin != kNone && run.end != kNone && run.begin <= run.end &&
           (children[run.begin]->getLocalZOrder() >= 0 || children[run.end]->getLocalZOrder() < 0);
}

void StillBackdrop::visit(Node& parent, Renderer& renderer, const AffineTransform& world, bool parentDirty) {
    const std::vector<Node*>& children = parent.getChildren();
    Run run;
    const bool found = findRun(parent, run);
    if (!found) missed();
    // As Node::visit, by indexes: the list may grow while it is walked.
    bool drawnItself = false;
    for (size_t i = 0; i < children.size();) {
        if (!drawnItself && children[i]->getLocalZOrder() >= 0) {
            parent.draw(renderer, world);
            drawnItself = true;
        }
        if (!found || i != run.begin) {
            children[i++]->visit(renderer, world, parentDirty);
            continue;
        }
        drawRun(parent, run, renderer, world, parentDirty);
        i = run.end + 1;
        // What the holder holds after the run.
        if (run.holder && run.holder->isVisible()) {
            const AffineTransform held = world.concat(run.holder->getNodeToParentTransform());
            const std::vector<Node*>& rest = run.holder->getChildren();
            for (size_t k = run.heldEnd + 1; k < rest.size(); ++k)
                rest[k]->visit(renderer, held, parentDirty);
        }
    }
    if (!drawnItself) parent.draw(renderer, world);
}

void StillBackdrop::drawRun(Node& parent, const Run& run, Renderer& renderer, const AffineTransform& world,
                            bool parentDirty) {
    const std::vector<Node*>& children = parent.getChildren();
    const size_t whole = run.holder ? run.end : run.end + 1;  // the children drawn whole
    const bool held = run.holder && run.holder->isVisible();
    const AffineTransform heldWorld = held ? world.concat(run.holder->getNodeToParentTransform()) : world;
    _now.clear();
    bool followed = true;
    for (size_t i = run.begin; i < whole && followed; ++i) followed = gather(*children[i], world, _now);
    if (held)
        for (size_t k = 0; k <= run.heldEnd && followed; ++k)
            followed = gather(*run.holder->getChildren()[k], heldWorld, _now);
    Size screen;
    const bool inPixels = laid_texels::screenInPixels(screen);
    // The window resized since: the picture no longer matches the screen's pixels.
    if (followed && _picture && _now == _drawn && inPixels && screen == _screen) {
        _misses = 0;
        _flat = true;
        layPicture(renderer);
        return;
    }
    missed();
    _stillFrames = followed && _now == _seen ? _stillFrames + 1 : 0;
    _seen.swap(_now);

    const auto visitRun = [&] {
        for (size_t i = run.begin; i < whole; ++i) children[i]->visit(renderer, world, parentDirty);
        if (held)
            for (size_t k = 0; k <= run.heldEnd; ++k)
                run.holder->getChildren()[k]->visit(renderer, heldWorld, parentDirty);
    };
    if (_stillFrames < kStillFramesBeforeDrawing || !inPixels || !makesOpaquePicture(_seen, screen)) {
        visitRun();
        return;
    }
    _screen = screen;
    const int width = int(_screen.width), height = int(_screen.height);
    if (_picture && (_picture->width() != width || _picture->height() != height)) drop();
    // Drawn the way up the window is, the run's turned and linearly sampled pictures come out the
    // same bytes as on the window.
    if (!_picture) _picture = std::make_unique<FrameBuffer>(width, height, FrameBuffer::Rows::AsTheWindow);
    // Drawn in the frame's own order, into the picture first, so the quad laid next reads it.
    const Color4F clear{0, 0, 0, 0};
    renderer.pushTarget(_picture.get(), &clear);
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
    const Quad q =
        laid_texels::texelForTexel(screen, screen, _screen, !_picture->topRowFirst(), Color4B::WHITE);
    renderer.addQuad(q, _picture->texture(), BlendFunc::ALPHA_PREMULTIPLIED);
}

bool StillBackdrop::gather(const Node& node, const AffineTransform& parentWorld, std::vector<Look>& looks) {
    if (!node.isVisible()) return true;
    const bool sprite = typeid(node) == typeid(Sprite);
    if (!sprite && !placesOnly(node)) return false;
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
