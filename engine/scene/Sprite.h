// A picture on screen. Its content size is its picture rectangle's size.
//
// Default blend (ONE, ONE_MINUS_SRC_ALPHA) for premultiplied pictures; the vertex colour is the
// displayed colour and opacity, premultiplied. setTexture(file) also resets the picture rectangle to
// the new picture's size; setTexture(texture) keeps the rectangle.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Texture2D;

class Sprite : public Node {
public:
    /// A sprite of the picture file (the placeholder texture if it cannot be loaded).
    static Sprite* create(const std::string& filename);
    static Sprite* create();
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    const char* className() const override { return "Sprite"; }

    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    ~Sprite() override;

    /// Loads the file through the texture cache and resets the picture rectangle to its size.
    void setTexture(const std::string& filename);
    /// Keeps the picture rectangle.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    /// The picture's file name (or cache key), empty without a texture; for the runner's dump.
    std::string getPictureName() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite() = default;
    Texture2D* _texture = nullptr;  // retained
    Rect _rect;
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
