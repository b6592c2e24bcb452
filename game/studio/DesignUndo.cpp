// Undo in the studio: the steps recorded as the child paints, places, moves and clears, and each step
// given back (the button itself is one of the studio's own, Design.cpp).
#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/studio/Design.h"

using namespace eng;
using studio::StickerPose;
using studio::UndoStep;

namespace {
// Beyond the brush's own half size, what a stamp's linear filter may touch.
constexpr float kStampFringe = 2.f;
// What wipes a tile before its old pixels go back on: an opaque quad that writes zero everywhere.
constexpr BlendFunc kWipe{blend::ZERO, blend::ZERO};

// Taking the tag along lets finishStickerMove and undoLastStep look the sticker up again instead
// of holding a pointer to a node that may be gone by then.
StickerPose poseOf(const Sprite* sticker) {
    return {sticker->getTag(), sticker->getPosition(), sticker->getScaleX(), sticker->getScaleY(),
            sticker->isFlippedX()};
}

// Exact float comparison is enough, since an untouched sticker reads back the very values that
// were copied. Tags are left out because both poses come from the same tag.
bool samePose(const StickerPose& a, const StickerPose& b) {
    return a.position == b.position && a.scaleX == b.scaleX && a.scaleY == b.scaleY &&
           a.flippedX == b.flippedX;
}

// A surface's tile pixels are stored bottom row first; a picture's top row comes first.
void flipRows(std::vector<uint8_t>& pixels, int width, int height) {
    const size_t row = size_t(width) * 4;
    // Swaps rows from both ends towards the middle. With an odd height the middle row stays put:
    // for 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + ptrdiff_t(size_t(y) * row),
                         pixels.begin() + ptrdiff_t(size_t(y + 1) * row),
                         pixels.begin() + ptrdiff_t(size_t(height - 1 - y) * row));
}
}  // namespace

// The caller owns the returned image and must release it.
Image* Design::readSurface() {
    return _drawingSurface->newImage(false);
}

// drawStrokeSegment calls this before it stamps, so the read-back on a stroke's first segment
// holds none of that stroke. A non-empty _strokeBefore is what marks a stroke as open; later
// segments only add tile marks.
void Design::recordStrokeArea(const Vec2& current, const Vec2& previous) {
    const int w = static_cast<int>(_width), h = static_cast<int>(_height);
    if (_strokeBefore.empty()) {
        // The first stamp of the stroke is about to land: the surface as the stroke finds it.
        Image* before = readSurface();
        // The pixels are moved out of the image, so this has to come before the release.
        _strokeBefore = std::move(before->data());
        before->release();
        _strokeTiles.assign(size_t(studio::tileColumns(w) * studio::tileRows(h)), false);
    }
    // Every stamp of the segment lies between the two points, the brush's half size around each.
    const Size brush = _brushTemplate->getContentSize();
    // A brush 60 wide at scale 0.5 reaches 60 * 0.5 / 2 + 2 = 17 to each side. The absolute value
    // keeps the reach positive for a mirrored brush.
    const float halfW = brush.width * std::abs(_brushTemplate->getScaleX()) / 2.f + kStampFringe;
    const float halfH = brush.height * std::abs(_brushTemplate->getScaleY()) / 2.f + kStampFringe;
    const float x0 = std::min(current.x, previous.x) - halfW, x1 = std::max(current.x, previous.x) + halfW;
    const float y0 = std::min(current.y, previous.y) - halfH, y1 = std::max(current.y, previous.y) + halfH;
    const int columns = studio::tileColumns(w), rows = studio::tileRows(h);
    // An x0 of 100 falls in column 100 / 64 = 1, an x1 of 200 in column 3. Clamping keeps a brush
    // that hangs over the edge within the mark array.
    const int c0 = std::clamp(int(std::floor(x0)) / studio::kUndoTile, 0, columns - 1);
    const int c1 = std::clamp(int(std::floor(x1)) / studio::kUndoTile, 0, columns - 1);
    const int r0 = std::clamp(int(std::floor(y0)) / studio::kUndoTile, 0, rows - 1);
    const int r1 = std::clamp(int(std::floor(y1)) / studio::kUndoTile, 0, rows - 1);
    // Clamping has already pulled a segment wholly outside onto an edge tile, so without this test
    // that tile would be marked though nothing was drawn on it.
    if (x1 < 0 || y1 < 0 || x0 >= float(w) || y0 >= float(h)) return;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) _strokeTiles[size_t(r * columns + c)] = true;
}

// Closes the open stroke, if there is one, by cutting the marked tiles from the snapshot, not from
// the surface as it is now. Calling it again does nothing, so the other recorders call it first to
// keep the steps in the order they happened.
void Design::finishStroke() {
    if (_strokeBefore.empty()) return;
    UndoStep step;
    step.kind = UndoStep::Kind::Stroke;
    step.tiles = studio::saveTiles(_strokeBefore, int(_width), int(_height), _strokeTiles);
    _undo.push(std::move(step));
    // Empty again means no stroke is open, so the next one takes its own read-back.
    _strokeBefore = {};
    _strokeTiles = {};
}

// Has to run before the surface is wiped and the stickers are parked, because it reads both as
// they stand.
void Design::recordClear() {
    finishStroke();
    UndoStep step;
    step.kind = UndoStep::Kind::Clear;
    Image* before = readSurface();
    const int w = static_cast<int>(_width), h = static_cast<int>(_height);
    std::vector<bool> all(size_t(studio::tileColumns(w) * studio::tileRows(h)), true);
    step.tiles = studio::saveTiles(before->getData(), w, h, all);
    before->release();
    bool painted = false;
    for (const studio::SavedTile& tile : step.tiles) painted |= !tile.clear;
    // Tiles without paint have nothing to bring back after a clear, so only painted ones stay in
    // the step.
    std::erase_if(step.tiles, [](const studio::SavedTile& tile) { return tile.clear; });
    for (int n = 0; n < _stickerCount; ++n) {
        Sprite* sticker = getSticker(n);
        // Stickers parked by an earlier clear are skipped; recorded here, they would count as
        // something to clear.
        if (!sticker || sticker->getPositionX() >= kParkedAt) continue;
        StickerPose pose = poseOf(sticker);
        // One still flying in comes back where it was going.
        if (sticker->getNumberOfRunningActions() > 0) pose.position = stickerLanding();
        step.stickers.push_back(pose);
    }
    // Clearing what is already clear is no step to take back.
    if (painted || !step.stickers.empty()) _undo.push(std::move(step));
}

void Design::recordStickerPlaced(int tag) {
    finishStroke();
    UndoStep step;
    step.kind = UndoStep::Kind::StickerPlaced;
    // Undoing a placement only removes the sticker, so the tag is all that matters and the rest of
    // the pose is filler.
    step.stickers.push_back({tag, {}, 1, 1, false});
    _undo.push(std::move(step));
}

// Remembers the selected sticker's pose before a drag or pinch changes it. With no such sticker
// the pose stays empty and finishStickerMove records nothing.
void Design::recordStickerGrab() {
    _grabbedPose.reset();
    _stickerMoved = false;
    if (const auto* sticker = static_cast<const Sprite*>(getChildByTag(_selectedStickerTag)))
        _grabbedPose = poseOf(sticker);
}

void Design::finishStickerMove() {
    const Sprite* sticker =
        _grabbedPose ? static_cast<const Sprite*>(getChildByTag(_grabbedPose->tag)) : nullptr;
    // moveSelectedSticker sets _stickerMoved even when the sticker ends up unchanged, so the poses
    // are compared too and a touch without effect costs no undo step.
    if (sticker && _stickerMoved && !samePose(*_grabbedPose, poseOf(sticker))) {
        UndoStep step;
        step.kind = UndoStep::Kind::StickerMoved;
        step.stickers.push_back(*_grabbedPose);
        _undo.push(std::move(step));
    }
    _grabbedPose.reset();
    _stickerMoved = false;
}

// A stroke or move still in progress is first closed into a step of its own, so that is what gets
// taken back, not the step before it.
void Design::undoLastStep() {
    finishStroke();
    finishStickerMove();
    std::optional<UndoStep> step = _undo.pop();
    if (!step) return;
    switch (step->kind) {
        case UndoStep::Kind::Stroke:
            restoreTiles(step->tiles);
            break;
        // A clear gives back the paint here, then falls through to put its stickers back with the
        // same loop a move uses.
        case UndoStep::Kind::Clear:
            restoreTiles(step->tiles);
            [[fallthrough]];
        case UndoStep::Kind::StickerMoved:
            for (const StickerPose& pose : step->stickers) {
                auto* sticker = static_cast<Sprite*>(getChildByTag(pose.tag));
                if (!sticker) continue;
                // A flight still running would carry the sticker away from the restored position.
                sticker->stopAllActions();
                sticker->setPosition(pose.position);
                sticker->setScale(pose.scaleX, pose.scaleY);
                sticker->setFlippedX(pose.flippedX);
            }
            break;
        // Removal leaves a gap in the tags, which is why loops up to _stickerCount test each
        // lookup for null.
        case UndoStep::Kind::StickerPlaced:
            for (const StickerPose& pose : step->stickers) {
                // Its tag stays used: the count of stickers placed only grows.
                if (Node* sticker = getChildByTag(pose.tag)) sticker->removeFromParent();
            }
            break;
    }
}

// Each tile is wiped before its old pixels are drawn, since drawing alone would blend them over
// the newer paint.
void Design::restoreTiles(const std::vector<studio::SavedTile>& tiles) {
    if (tiles.empty()) return;
    const int w = static_cast<int>(_width), h = static_cast<int>(_height);
    _drawingSurface->begin();
    for (const studio::SavedTile& tile : tiles) {
        const Rect r = studio::tileRect(tile.column, tile.row, w, h);
        LayerColor* wipe = LayerColor::create(Color4B::WHITE, r.size.width, r.size.height);
        wipe->setPosition(r.origin);
        wipe->setBlendFunc(kWipe);
        wipe->visit();
        // For a tile that was transparent the wipe is the whole restoration.
        if (tile.clear) continue;
        std::vector<uint8_t> pixels = studio::tilePixels(tile, w, h);
        const int tw = int(r.size.width), th = int(r.size.height);
        flipRows(pixels, tw, th);
        Image* image = new Image();
        image->initWithRawData(std::move(pixels), tw, th, true);
        auto* texture = new Texture2D();
        texture->initWithImage(image);
        image->release();
        Sprite* old = Sprite::createWithTexture(texture);
        // The sprite holds its own reference by now, so only the one from new is given up.
        texture->release();
        // Positions the sprite by its lower left corner, matching the tile's origin; anchored at
        // its centre, a 64 pixel tile would land 32 off both ways.
        old->setAnchorPoint(Vec2::ZERO);
        old->setPosition(r.origin);
        old->visit();
    }
    _drawingSurface->end();
    Director::getInstance()->getRenderer()->render();
}
