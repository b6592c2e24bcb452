/*
 * Cuts a surface's pixels into tiles, packs them with zlib and unpacks them again, and keeps the
 * recorded steps in a bounded double-ended queue. saveTiles and tilePixels are a pair: both take
 * the tile's size from tileRect, so they must be given the same surface width and height. Steps
 * enter and leave at the back, while the front gives way once the depth is exceeded.
 */
#include "game/studio/UndoHistory.h"

#include <zlib.h>

#include <algorithm>

namespace studio {

// Counts capacity, not size, since reserved memory is held whether used or not.
size_t UndoStep::bytes() const {
    size_t total =
        sizeof(UndoStep) + stickers.capacity() * sizeof(StickerPose) + tiles.capacity() * sizeof(SavedTile);
    for (const SavedTile& tile : tiles) total += tile.deflated.capacity();
    return total;
}

void UndoHistory::push(UndoStep step) {
    _steps.push_back(std::move(step));
    while (_steps.size() > kUndoDepth) _steps.pop_front();
}

std::optional<UndoStep> UndoHistory::pop() {
    if (_steps.empty()) return std::nullopt;
    UndoStep step = std::move(_steps.back());
    _steps.pop_back();
    return step;
}

size_t UndoHistory::bytes() const {
    size_t total = 0;
    for (const UndoStep& step : _steps) total += step.bytes();
    return total;
}

// Tiles in the last column or row are cut to what is left: at width 1000, column 15 starts at 960
// and is 40 wide.
eng::Rect tileRect(int column, int row, int width, int height) {
    const int x = column * kUndoTile, y = row * kUndoTile;
    return eng::Rect(float(x), float(y), float(std::min(kUndoTile, width - x)),
                     float(std::min(kUndoTile, height - y)));
}

std::vector<SavedTile> saveTiles(const std::vector<uint8_t>& surface, int width, int height,
                                 const std::vector<bool>& marked) {
    std::vector<SavedTile> tiles;
    const int columns = tileColumns(width), rows = tileRows(height);
    std::vector<uint8_t> pixels;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const size_t index = size_t(row) * size_t(columns) + size_t(column);
            // A tile beyond the end of the marks counts as unmarked.
            if (index >= marked.size() || !marked[index]) continue;
            const eng::Rect r = tileRect(column, row, width, height);
            const size_t w = size_t(r.size.width), h = size_t(r.size.height);
            pixels.resize(w * h * 4);
            bool clear = true;
            for (size_t y = 0; y < h; ++y) {
                // Four bytes per pixel: at width 1000, the first row of tile (1, 1) starts at byte
                // (64 * 1000 + 64) * 4 = 256256.
                const uint8_t* from =
                    surface.data() + ((size_t(r.origin.y) + y) * size_t(width) + size_t(r.origin.x)) * 4;
                std::copy(from, from + w * 4, pixels.begin() + ptrdiff_t(y * w * 4));
                // Alpha alone decides, and the check stops at the first pixel that isn't
                // transparent; the row copying goes on regardless.
                for (size_t x = 0; x < w && clear; ++x) clear = from[x * 4 + 3] == 0;
            }
            SavedTile tile;
            tile.column = column;
            tile.row = row;
            tile.clear = clear;
            if (!clear) {
                // The quickest level: paint is large flat areas, which any level packs well.
                uLongf size = compressBound(uLong(pixels.size()));
                tile.deflated.resize(size);
                if (compress2(tile.deflated.data(), &size, pixels.data(), uLong(pixels.size()), 1) != Z_OK) {
                    tile.deflated = pixels;  // kept whole rather than lost
                    tile.raw = true;
                } else {
                    // zlib has replaced size with the bytes written, so the worst-case buffer is
                    // trimmed to that.
                    tile.deflated.resize(size);
                    tile.deflated.shrink_to_fit();
                }
            }
            tiles.push_back(std::move(tile));
        }
    }
    return tiles;
}

std::vector<uint8_t> tilePixels(const SavedTile& tile, int width, int height) {
    const eng::Rect r = tileRect(tile.column, tile.row, width, height);
    std::vector<uint8_t> pixels(size_t(r.size.width) * size_t(r.size.height) * 4, 0);
    if (tile.clear) return pixels;
    if (tile.raw) return tile.deflated;
    uLongf size = uLongf(pixels.size());
    // A failed unpacking may leave part of the tile written, so it is returned wholly transparent
    // instead.
    if (uncompress(pixels.data(), &size, tile.deflated.data(), uLong(tile.deflated.size())) != Z_OK)
        std::fill(pixels.begin(), pixels.end(), 0);
    return pixels;
}

}  // namespace studio
