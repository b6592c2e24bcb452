/*
 * Stands one screen-sized picture in for a run of a parent's children that keep looking the same,
 * so that a frame lays one quad instead of drawing them all. Once a visit has found the run, it
 * records a Look for the sprites in it and compares these with the last frame's and with those the
 * picture was drawn from. The picture is then laid, drawn anew first, or passed over for plain
 * visits. Sprites listed as passers may move meanwhile: left out of the picture, they are drawn
 * over it. The per-sprite lists share one index, which holds only while their members are equal.
 */
#include "engine/scene/StillBackdrop.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// Stands for an index not found: the largest size_t, which no child's index reaches.
constexpr size_t kNone = ~size_t(0);

// Exact, with no tolerance: a shift of a fraction of a pixel can already change the filtered
// pixels, so it has to count as movement.
bool sameTransform(const AffineTransform& a, const AffineTransform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// A node that draws nothing of its own and only places what it holds.
bool placesOnly(const Node& node) {
    // typeid asks for the exact class. A subclass may override draw, and what it draws would then
    // be missing from the looks.
    const std::type_info& type = typeid(node);
    return (type == typeid(Node) || type == typeid(Layer)) && !node.getStillBackdrop();
}

}  // namespace

// A property that affects a sprite's drawing but is left out here could change while the old
// picture goes on being laid. laidOneToOne is compared because such a sprite is drawn by another
// path.
bool StillBackdrop::Look::operator==(const Look& o) const {
    return sprite == o.sprite && sameTransform(world, o.world) && texture == o.texture &&
           rect.origin == o.rect.origin && rect.size == o.rect.size && size == o.size &&
           flippedX == o.flippedX && flippedY == o.flippedY && laidOneToOne == o.laidOneToOne &&
           colour == o.colour && opacity == o.opacity && blend == o.blend;
}

// Keeps the end nodes rather than their indexes: findRun looks these up on each visit, so children
// may come and go in between.
StillBackdrop::StillBackdrop(Node* first, Node* last, const std::vector<Node*>& passers)
    : _first(first), _last(last), _passers(passers.begin(), passers.end()) {}

StillBackdrop::~StillBackdrop() {
    drop();
}

// _inPicture keeps its old values. That does no harm, as it is read only while a picture with
// matching members is held, or after drawPicture has set it again.
void StillBackdrop::drop() {
    _picture.reset();
    _drawn.clear();
    _flat = false;
}

// Counts the frames in a row in which a held picture went unused; laying it sets the count back to
// 0. A brief change therefore does not cost a new frame buffer.
void StillBackdrop::missed() {
    _flat = false;
    if (_picture && ++_misses >= laid_texels::kMissesBeforeDropping) drop();
}

// Fails if either end is not found, if `last` lies deeper than one holder below the parent, or if
// that holder draws something itself. Example: children A, B, H, with H holding C, D, E, and a run
// from A to D give begin 0, end 2, holder H and heldEnd 1; E is left for visit to draw.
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
    // The callback returns the index to go on from: the next child, or the one past the run once
    // the run is drawn as a whole.
    parent.visitInDrawOrder(renderer, world, [&](size_t i) {
        if (!found || i != run.begin) {
            children[i]->visit(renderer, world, parentDirty);
            return i + 1;
        }
        drawRun(parent, run, renderer, world, parentDirty);
        // What the holder holds after the run.
        if (run.holder && run.holder->isVisible()) {
            // The holder itself is not visited when it ends the run, so its transform is applied
            // by hand; without it these children would be placed as if they were the parent's own.
            const AffineTransform held = world.concat(run.holder->getNodeToParentTransform());
            const std::vector<Node*>& rest = run.holder->getChildren();
            for (size_t k = run.heldEnd + 1; k < rest.size(); ++k)
                rest[k]->visit(renderer, held, parentDirty);
        }
        return run.end + 1;
    });
}

// The order matters: lookAtRun fills _seen, which the checks after it read, and worthDrawingAnew
// fills _still, which drawPicture copies into _inPicture.
void StillBackdrop::drawRun(Node& parent, const Run& run, Renderer& renderer, const AffineTransform& world,
                            bool parentDirty) {
    const bool followed = lookAtRun(parent, run, world);
    Size screen;
    const bool inPixels = laid_texels::screenInPixels(screen);
    const bool pictureMembers = followed && _picture && sameMembers(_seen, _drawn);
    // The picture held, of the same members and the same screen (the window resized since it was drawn
    // no longer matches the screen's pixels), or a new one.
    bool usable = pictureMembers && inPixels && screen == _screen && pictureShowsFrame(parent, screen);
    if (followed && inPixels && worthDrawingAnew(parent, screen, pictureMembers, usable)) {
        drawPicture(parent, run, renderer, world, parentDirty, screen);
        usable = true;
    }
    if (!usable) {
        missed();
        visitRun(parent, run, renderer, world, parentDirty, false);
        return;
    }
    _misses = 0;
    _flat = true;
    layPicture(renderer);
    // The passers left out, over it in the run's order (each a child of the parent's own).
    for (size_t i = 0; i < _seen.size(); ++i)
        if (!_inPicture[i]) const_cast<Sprite*>(_seen[i].sprite)->visit(renderer, world, parentDirty);
}

// Returns false as soon as something in the run cannot be described by a Look. The list is then
// incomplete, so the counts go to 0 and no picture is used this frame.
bool StillBackdrop::lookAtRun(const Node& parent, const Run& run, const AffineTransform& world) {
    const std::vector<Node*>& children = parent.getChildren();
    const size_t whole = run.holder ? run.end : run.end + 1;  // the children drawn whole
    _now.clear();
    bool followed = true;
    for (size_t i = run.begin; i < whole && followed; ++i) followed = gather(*children[i], world, _now);
    if (run.holder && run.holder->isVisible()) {
        const AffineTransform heldWorld = world.concat(run.holder->getNodeToParentTransform());
        for (size_t k = 0; k <= run.heldEnd && followed; ++k)
            followed = gather(*run.holder->getChildren()[k], heldWorld, _now);
    }
    const size_t n = _now.size();
    const bool sameAsSeen = followed && sameMembers(_now, _seen);
    _stillFor.resize(n, 0);
    // Counts repeats, not frames: a sprite first seen has 0, and after two more equal frames it
    // has 2, enough to be drawn into the picture. A change of members sets every count back to 0.
    for (size_t i = 0; i < n; ++i) _stillFor[i] = sameAsSeen && _now[i] == _seen[i] ? _stillFor[i] + 1 : 0;
    // Swapping leaves the older list's storage in _now for the next frame to fill.
    _seen.swap(_now);
    return followed;
}

// Compares which sprites and in what order, not how they look.
bool StillBackdrop::sameMembers(const std::vector<Look>& a, const std::vector<Look>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].sprite != b[i].sprite) return false;
    return true;
}

// Call only with equal members in _seen and _drawn. A sprite in the picture must look exactly as
// it was drawn; one left out may look different, but must still be a passer clear of the pictured
// sprites above it.
bool StillBackdrop::pictureShowsFrame(const Node& parent, const Size& screen) const {
    bool shows = true;
    for (size_t i = 0; shows && i < _seen.size(); ++i)
        shows = _inPicture[i] ? _seen[i] == _drawn[i]
                              : isPasser(parent, _seen[i].sprite) && passesOver(i, _inPicture, screen);
    return shows;
}

// When a pictured passer starts to move, the picture no longer shows the frame, and a new one
// without it can be drawn at once if the others are still. When it has rested long enough, `grows`
// has the picture drawn again with it inside, though the old one was usable.
bool StillBackdrop::worthDrawingAnew(const Node& parent, const Size& screen, bool pictureMembers,
                                     bool pictureUsable) {
    const size_t n = _seen.size();
    _still.assign(n, false);
    bool grows = false, drawable = true;
    _picked.clear();
    for (size_t i = 0; i < n && drawable; ++i) {
        _still[i] = _stillFor[i] >= kStillFramesBeforeDrawing;
        // With counts 5, 0, 2 the first and third sprites are picked; the second must be a passer
        // and must not meet the third.
        drawable = _still[i] || isPasser(parent, _seen[i].sprite);
        if (_still[i]) _picked.push_back(_seen[i]);
        grows = grows || (_still[i] && !(pictureMembers && _inPicture[i]));
    }
    for (size_t i = 0; i < n && drawable; ++i) drawable = _still[i] || passesOver(i, _still, screen);
    return drawable && (!pictureUsable || grows) && makesOpaquePicture(_picked, screen);
}

void StillBackdrop::drawPicture(Node& parent, const Run& run, Renderer& renderer,
                                const AffineTransform& world, bool parentDirty, const Size& screen) {
    _screen = screen;
    const int width = int(_screen.width), height = int(_screen.height);
    // Has to come before _drawn is set, since drop clears it and visitRun needs it to tell which
    // sprites to leave out.
    if (_picture && (_picture->width() != width || _picture->height() != height)) drop();
    // Drawn the way up the window is, the run's turned and linearly sampled pictures come out the
    // same bytes as on the window.
    if (!_picture) _picture = std::make_unique<FrameBuffer>(width, height, FrameBuffer::Rows::AsTheWindow);
    _drawn = _seen;
    _inPicture = _still;
    // Drawn in the frame's own order, into the picture first, so the quad laid next reads it.
    const Color4F clear{0, 0, 0, 0};
    renderer.pushTarget(_picture.get(), &clear);
    visitRun(parent, run, renderer, world, parentDirty, true);
    renderer.popTarget();
    _picture->texture()->setContentFlags(false, true);
}

// Draws the run as plain visits would. Only direct children are checked for leaving out, which is
// enough because a passer is always the parent's own child.
void StillBackdrop::visitRun(Node& parent, const Run& run, Renderer& renderer, const AffineTransform& world,
                             bool parentDirty, bool leavingOut) const {
    const std::vector<Node*>& children = parent.getChildren();
    const size_t whole = run.holder ? run.end : run.end + 1;
    const auto leftOut = [&](const Node* child) {
        if (!leavingOut) return false;
        for (size_t i = 0; i < _drawn.size(); ++i)
            if (_drawn[i].sprite == child) return !_inPicture[i];
        return false;
    };
    for (size_t i = run.begin; i < whole; ++i)
        if (!leftOut(children[i])) children[i]->visit(renderer, world, parentDirty);
    if (run.holder && run.holder->isVisible()) {
        const AffineTransform heldWorld = world.concat(run.holder->getNodeToParentTransform());
        for (size_t k = 0; k <= run.heldEnd; ++k)
            run.holder->getChildren()[k]->visit(renderer, heldWorld, parentDirty);
    }
}

bool StillBackdrop::isPasser(const Node& parent, const Sprite* sprite) const {
    // drawRun visits a passer with the parent's transform, and visiting it draws its children too.
    // Children with looks of their own would then be drawn twice if they were in the picture.
    if (sprite->getParent() != &parent || !sprite->getChildren().empty()) return false;
    return std::any_of(_passers.begin(), _passers.end(),
                       [sprite](const RefPtr<Node>& p) { return p.get() == sprite; });
}

// A left-out sprite ends up above the whole picture, so it must not touch a pictured sprite that
// comes later in the run; with earlier ones the order stays right. Left-out sprites need no check
// among themselves, as they are drawn in run order.
bool StillBackdrop::passesOver(size_t i, const std::vector<bool>& in, const Size& screen) const {
    for (size_t j = i + 1; j < _seen.size(); ++j)
        if (in[j] && meets(_seen[i], _seen[j], screen)) return false;
    return true;
}

namespace {

// Two convex quads at least `margin` apart along one of their edges' normals.
bool apart(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b, float margin) {
    // Convex shapes are disjoint if their projections on some edge normal are. Corner to corner
    // this gap can be smaller than the true distance, which errs towards calling them touching.
    const auto separates = [&](const std::array<Vec2, 4>& edges) {
        for (size_t k = 0; k < 4; ++k) {
            const Vec2 edge = edges[(k + 1) % 4] - edges[k];
            const float length = edge.length();
            // An edge of no length has no normal, and dividing by it would spoil the projections.
            if (length <= 0) continue;
            const Vec2 normal(-edge.y / length, edge.x / length);
            float minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
            for (const Vec2& p : a) {
                const float d = p.dot(normal);
                minA = std::min(minA, d), maxA = std::max(maxA, d);
            }
            for (const Vec2& p : b) {
                const float d = p.dot(normal);
                minB = std::min(minB, d), maxB = std::max(maxB, d);
            }
            // With a margin of 2, spans 0 to 10 and 13 to 20 are apart (12 < 13), while 0 to 10
            // and 12 to 20 are not.
            if (maxA + margin < minB || maxB + margin < minA) return true;
        }
        return false;
    };
    return separates(a) || separates(b);
}

std::array<Vec2, 4> corners(const AffineTransform& t, const Rect& r) {
    return {t.apply(Vec2(r.getMinX(), r.getMinY())), t.apply(Vec2(r.getMaxX(), r.getMinY())),
            t.apply(Vec2(r.getMaxX(), r.getMaxY())), t.apply(Vec2(r.getMinX(), r.getMaxY()))};
}

}  // namespace

// Takes the mover's whole outline but, where it can, only the visible bands of the still sprite,
// so a mover may cross the clear parts of a picture above it.
bool StillBackdrop::meets(const Look& mover, const Look& still, const Size& screen) {
    // Pixels a rasteriser might round either way, and the linear filter's texel round the outline.
    constexpr float kMargin = 2;
    const std::array<Vec2, 4> moving = corners(mover.world, Rect(0, 0, mover.size.width, mover.size.height));
    const Rect& r = still.rect;
    // An empty vector built in the conditional would copy the rows on every call, in the frame loop.
    static const std::vector<Rect> kNoRows;
    const std::vector<Rect>& rows = still.texture ? still.texture->getVisibleRows() : kNoRows;
    const AffineTransform& t = still.world;
    // Without bands, or when turned, the whole outline is tested: this may report a meeting too
    // many, but does not miss one.
    if (rows.empty() || t.b != 0 || t.c != 0 || r.size.width <= 0 || r.size.height <= 0)
        return !apart(moving, corners(t, Rect(0, 0, still.size.width, still.size.height)), kMargin);
    // Upright: each band of the outline, a texel wider all round, as Sprite::draw maps texels.
    const Rect onScreen(-kMargin, -kMargin, screen.width + 2 * kMargin, screen.height + 2 * kMargin);
    for (const Rect& band : rows) {
        const float x0 = std::max(r.getMinX(), band.getMinX() - 1),
                    x1 = std::min(r.getMaxX(), band.getMaxX() + 1);
        const float y0 = std::max(r.getMinY(), band.getMinY() - 1),
                    y1 = std::min(r.getMaxY(), band.getMaxY() + 1);
        if (x1 <= x0 || y1 <= y0) continue;
        const auto localX = [&](float x) {
            const float f = (x - r.getMinX()) / r.size.width;
            return (still.flippedX ? 1 - f : f) * still.size.width;
        };
        const auto localY = [&](float y) {
            const float f = (y - r.getMinY()) / r.size.height;
            return (still.flippedY ? f : 1 - f) * still.size.height;
        };
        // Flips and negative scales can swap the corners, hence the min and abs below. Example: a
        // rectangle 100 texels wide shown 200 wide and flipped, with a band from 20 to 40, gives
        // x0 19 and x1 41, which land at 162 and 118.
        const Vec2 a = t.apply(Vec2(localX(x0), localY(y0))), b = t.apply(Vec2(localX(x1), localY(y1)));
        const Rect drawn(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        // An overlap off the screen cannot be seen, so it does not count.
        if (!drawn.intersectsRect(onScreen)) continue;
        if (!apart(moving, corners(AffineTransform::IDENTITY, drawn), kMargin)) return true;
    }
    return false;
}

// Laid in screen pixels without the parent's transform, which is already in the picture; if the
// parent moves, the looks change and the picture is not used as it is.
void StillBackdrop::layPicture(Renderer& renderer) const {
    const Rect screen(0, 0, _screen.width, _screen.height);
    const Quad q =
        laid_texels::texelForTexel(screen, screen, _screen, !_picture->topRowFirst(), Color4B::WHITE);
    renderer.addQuad(q, _picture->texture(), BlendFunc::ALPHA_PREMULTIPLIED);
}

// Lists looks in drawing order: children below zero, the sprite itself, then the rest, relying on
// children being sorted by z order. A hidden node adds nothing, so hiding or showing a sprite
// changes the members.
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
        // Such a texture can be redrawn while its pointer stays the same, a change that comparing
        // looks would not notice.
        if (texture && texture->getPath().empty()) return false;  // a render target's picture
        looks.push_back({&s, world, texture, s.getTextureRect(), s.getContentSize(), s.isFlippedX(),
                         s.isFlippedY(), s.isLaidOneToOne(), s.getDisplayedColor(), s.getDisplayedOpacity(),
                         s.getBlendFunc()});
    }
    for (; i < children.size(); ++i)
        if (!gather(*children[i], world, looks)) return false;
    return true;
}

// One sprite must cover the screen alone: on a 1280 by 720 screen, one from -10 to 1290 across and
// 0 to 720 up does, but two halves side by side do not. Those before it may have any blend, since
// it hides them.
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
