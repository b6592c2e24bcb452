// A texture with a frame buffer, shown by its sprite (a child).
//
// Between begin() and end(), anything visited (node->visit()) is drawn into it with its own world
// transform. The texture is stored bottom-up, so its sprite is flipped vertically to show it the right
// way up; a sprite made from its texture elsewhere shows it upside down unless flipped. A render
// texture that was never drawn into, or was cleared to transparent, costs nothing to draw.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Image;
class Sprite;
class FrameBuffer;

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    const char* className() const override { return "RenderTexture"; }
    bool initWithWidthAndHeight(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    /// Clears now (in drawing order) between begin and end, or outside them.
    void clear(float r, float g, float b, float a);
    void end();

    Sprite* getSprite() const { return _sprite; }
    /// Executes queued drawing and reads the pixels into a new image (caller releases it).
    /// flipImage = true gives the right way up (top row first).
    Image* newImage(bool flipImage = true);
    /// Writes a PNG with alpha; a relative name goes into the writable directory. False on failure.
    bool saveToFile(const std::string& fileName, bool isRGBA = true);

    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

protected:
    RenderTexture() = default;
    FrameBuffer* _frameBuffer = nullptr;
    Sprite* _sprite = nullptr;
    bool _empty = true;
    bool _drawing = false;       // between begin and end
    unsigned _quadsAtBegin = 0;  // the renderer's quad count at begin: did anything land?
};

}  // namespace eng
