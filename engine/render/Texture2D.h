// A GL texture made from a premultiplied RGBA8 picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class Image;
class AtlasPage;
class TextureAtlas;

class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;
    /// Uploads the picture (premultiplying it first if it is not yet), into a page of the atlas when
    /// one is given and the picture suits it. A large opaque picture of its own is stored as the
    /// window stores its pixels where the driver copies such targets onto it (gl/WindowCopy.h): laid
    /// texel for texel on the window it is copied there, not drawn.
    bool initWithImage(Image* image, TextureAtlas* atlas = nullptr);
    /// From this many texels an opaque picture is worth copying (a quarter of a 768 x 1024 window):
    /// smaller ones cost little to draw and a framebuffer each to keep.
    static constexpr long kCopiedFromTexels = 768L * 1024 / 4;
    /// Whether pictures made from now on may be stored for copying (on by default; off, they are
    /// stored as RGBA as smaller ones are, which the render tests compare them with).
    static void setLargePicturesCopied(bool copied);
    /// How a render target's texture stores its bytes: RGBA, or the window's order (a target the
    /// window copies rather than draws).
    enum class Bytes { Rgba, AsTheWindow };
    /// An empty texture for a render target.
    bool initEmpty(int pixelsWide, int pixelsHigh, Bytes bytes = Bytes::Rgba);
    /// Takes the size and the content measures of a premultiplied picture without uploading it (what
    /// initWithImage does before the upload; the render queue's tests make textures so, without GL).
    void measure(int pixelsWide, int pixelsHigh, const uint8_t* premultiplied);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    /// The GL texture of its own (0 for a picture in an atlas page: draws read the page).
    uint32_t getName() const { return _glName; }
    bool hasPremultipliedAlpha() const { return true; }
    /// Nearest-pixel sampling.
    void setAliasTexParameters();
    /// Linear sampling (the default).
    void setAntiAliasTexParameters();
    bool isLinear() const { return _linear; }

    /// The file name (or cache key) it was made from, for logs and the runner's dump.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }
    /// True for the stand-in of a picture that failed to load.
    bool isPlaceholder() const { return _placeholder; }
    void setPlaceholder(bool p) { _placeholder = p; }
    /// Fully transparent everywhere: drawing it changes nothing, so the renderer skips it.
    bool isFullyTransparent() const { return _fullyTransparent; }
    /// Every pixel opaque: drawn without blending when the sprite's blend allows.
    bool isOpaque() const { return _opaque; }
    void setContentFlags(bool fullyTransparent, bool opaque) {
        _fullyTransparent = fullyTransparent;
        _opaque = opaque;
    }
    /// Every pixel the same colour (premultiplied): sampled anywhere it gives that colour, so the
    /// renderer draws it as that plain colour.
    bool isUniform() const { return _uniform; }
    const Color4B& getUniformColor() const { return _uniformColor; }
    /// Rectangles (texture pixels from the top left, apart, the largest first, empty ones unused) of
    /// fully opaque pixels: whatever a sprite covers with them is hidden. None for render targets.
    const std::array<Rect, 3>& getOpaqueRects() const { return _opaqueRects; }
    /// The smallest rectangle (texture pixels from the top left) holding every pixel that is not fully
    /// transparent: sprites draw only over this part of their picture. The whole texture for render
    /// targets (their content changes), empty for a fully transparent picture.
    const Rect& getVisibleRect() const { return _visibleRect; }
    /// For render targets: the renderer widens it as drawing lands and empties it on a clear.
    void setVisibleRect(const Rect& rect) { _visibleRect = rect; }
    /// Rectangles apart (texture pixels from the top left) holding every pixel that is not fully
    /// transparent, for a large picture whose visible rectangle is mostly clear: bands of rows, each
    /// cut where a wide clear stretch runs through it. A picture laid texel for texel is drawn only
    /// over them. Empty for the other pictures and for render targets.
    const std::vector<Rect>& getVisibleSpans() const { return _visibleSpans; }
    /// For each band of `kVisibleRowsBand` rows holding pixels that are not fully transparent, the
    /// rectangle (texture pixels from the top left) from the band's first such column to its last:
    /// the picture's outline, finer than its visible rectangle. Empty for render targets.
    const std::vector<Rect>& getVisibleRows() const { return _visibleRows; }
    static constexpr int kVisibleRowsBand = 8;
    /// Bytes of texture memory (for the memory benchmark); a picture in an atlas page holds none of
    /// its own.
    size_t byteSize() const { return _page ? 0 : size_t(_width) * size_t(_height) * 4; }

    /// The texture draws of this picture read: its atlas page, or itself.
    Texture2D* drawnTexture() { return _page ? _page : this; }
    bool inAtlas() const { return _page != nullptr; }
    /// Moves a quad's texture coordinates of this picture (0..1 over it) to where it lies in the
    /// texture draws read.
    void toDrawnCoordinates(float& u, float& v) const;
    /// Puts the picture in a page at (x, y), texels from the page's top left, the border outside
    /// that; the page is kept alive and its room given back when the texture goes.
    void setAtlasPlace(AtlasPage* page, int x, int y);
    /// The framebuffer of a target or picture stored as the window stores its pixels (top row first,
    /// in its byte order), 0 for any other texture: a draw of it texel for texel onto the window can
    /// be a copy.
    uint32_t getWindowCopySource() const { return _windowCopySource; }
    /// For a render target's texture: the target's framebuffer, which the target keeps and deletes.
    void setWindowCopySource(uint32_t framebuffer);

protected:
    /// The size alone, for a texture whose GL side comes later.
    void setPixelSize(int pixelsWide, int pixelsHigh) {
        _width = pixelsWide;
        _height = pixelsHigh;
    }

private:
    void measureOpaqueRects(const uint8_t* premultiplied);
    void measureVisibleSpans(const uint8_t* premultiplied);
    void leaveAtlas();
    /// Deletes the GL texture and the copy source the picture made for itself.
    void deleteOwnGL();

    uint32_t _glName = 0;
    uint32_t _windowCopySource = 0;
    bool _ownsWindowCopySource = false;  // a picture's own, not a render target's
    int _width = 0, _height = 0;
    std::string _path;
    bool _placeholder = false;
    bool _fullyTransparent = false;
    bool _opaque = false;
    bool _linear = true;
    bool _uniform = false;
    Color4B _uniformColor;
    Rect _visibleRect;
    std::array<Rect, 3> _opaqueRects;
    std::vector<Rect> _visibleSpans;
    std::vector<Rect> _visibleRows;
    Texture2D* _page = nullptr;  // an AtlasPage
    int _atlasX = 0, _atlasY = 0;
};

}  // namespace eng
