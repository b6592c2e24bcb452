// Small pictures share atlas pages, so sprites of different pictures in a row go out in one draw
// call. Each picture sits in its page with a border of one texel repeating its edge texels: linear
// sampling up to half a texel past the picture's edge reads what clamped edges would give, never a
// neighbour. Pictures are placed on shelves; a picture that leaves frees its slot for the next one
// that fits, and a page nobody uses any more is dropped at the next sweep.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Texture2D.h"

namespace eng {

class AtlasPage : public Texture2D {
public:
    // A power of two on each side: texture coordinates divide by it exactly.
    static constexpr int kWidth = 1024, kHeight = 1024;
    static constexpr int kBorder = 1;
    /// Both sides of a picture that may go into a page (bigger ones keep a texture of their own).
    static constexpr int kLargestPicture = 256;

    AtlasPage();

    /// Finds room for a width × height picture (borders included in what it keeps); false when full.
    bool reserve(int width, int height, int* x, int* y);
    /// Gives a picture's room back.
    void vacate(int x, int y, int width, int height);
    int residents() const { return _residents; }

private:
    struct Slot {
        int x, y, width, height;  // the border included
    };
    struct Shelf {
        int y, height, used;
    };
    std::vector<Shelf> _shelves;
    std::vector<Slot> _taken, _free;
    int _residents = 0;
};

class TextureAtlas {
public:
    TextureAtlas() = default;
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;
    ~TextureAtlas();

    /// Whether a picture of that size and content goes into a page: small, drawn as a picture (not
    /// a plain colour, not fully transparent).
    static bool suits(const Texture2D& measured);
    /// Copies the premultiplied picture (top row first) with its border into a page and points the
    /// texture there; false (nothing changed) when no page can take it.
    bool place(Texture2D& texture, const uint8_t* premultiplied);
    /// Drops the pages no picture uses.
    void dropEmptyPages();
    /// Drops every page (pictures still placed keep theirs alive).
    void clear();
    size_t pageCount() const { return _pages.size(); }
    /// Bytes of all pages.
    size_t totalBytes() const;

private:
    std::vector<AtlasPage*> _pages;
};

}  // namespace eng
