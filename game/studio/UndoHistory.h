// The studio's undo: the last steps the child took (a stroke, a sticker placed or moved, a clear),
// each holding what it changed as it was before, newest last, at most kUndoDepth of them.
//
// A stroke or a clear keeps the drawing surface's tiles it touched, cut from one read-back of the
// surface taken just before it drew, each tile deflated (zlib); a tile that was wholly transparent
// keeps no pixels at all. Nothing runs while nobody paints or presses undo: the steps are taken when
// a stroke starts and ends, and given back on a press.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/base/Math.h"

namespace studio {

/// Steps kept; the oldest goes when a new one would make more.
constexpr size_t kUndoDepth = 25;
/// The surface is cut into tiles of this many pixels a side (the last ones may be smaller).
constexpr int kUndoTile = 64;

/// One tile of the surface as it was: premultiplied RGBA rows, bottom row first (as the surface stores
/// them), deflated; no pixels when it was wholly transparent.
struct SavedTile {
    int column = 0, row = 0;  // counted from the surface's lower left corner
    bool clear = false;
    bool raw = false;  // kept whole: deflating it failed
    std::vector<uint8_t> deflated;
};

/// Where a sticker was, as an undo gives it back.
struct StickerPose {
    int tag = 0;
    eng::Vec2 position;
    float scaleX = 1, scaleY = 1;
    bool flippedX = false;
};

struct UndoStep {
    enum class Kind { Stroke, Clear, StickerPlaced, StickerMoved };
    Kind kind = Kind::Stroke;
    std::vector<SavedTile> tiles;       // Stroke, Clear: the tiles the step changed, as they were
    std::vector<StickerPose> stickers;  // Clear: every sticker on screen; StickerPlaced: the new one;
                                        // StickerMoved: the one moved, where it was
    /// Memory the step holds.
    size_t bytes() const;
};

class UndoHistory {
public:
    void push(UndoStep step);
    /// The newest step, taken out; none when there is nothing to take back.
    std::optional<UndoStep> pop();
    size_t size() const { return _steps.size(); }
    bool empty() const { return _steps.empty(); }
    /// Memory all the steps hold.
    size_t bytes() const;

private:
    std::deque<UndoStep> _steps;
};

/// The tiles of a surface of width × height pixels (bottom row first) whose flag in `marked` is set
/// (column + row · columns), cut out and deflated.
std::vector<SavedTile> saveTiles(const std::vector<uint8_t>& surface, int width, int height,
                                 const std::vector<bool>& marked);
/// A saved tile's pixels, bottom row first, width × height as the tile lies in the surface.
std::vector<uint8_t> tilePixels(const SavedTile& tile, int width, int height);

/// How many tiles across and up a surface of this size has.
inline int tileColumns(int width) {
    return (width + kUndoTile - 1) / kUndoTile;
}
inline int tileRows(int height) {
    return (height + kUndoTile - 1) / kUndoTile;
}
/// The rectangle of a tile in surface pixels (lower left origin).
eng::Rect tileRect(int column, int row, int width, int height);

}  // namespace studio
