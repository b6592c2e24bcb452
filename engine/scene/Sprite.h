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

    /// A sprite that stays where it is at a scale other than one texel a pixel (or off the pixel grid)
    /// is sampled linearly over every pixel it covers, every frame. This draws it once, as it stands
    /// now, into a picture of the screen pixels it covers, and lays that picture texel for texel
    /// (sampled nearest) for as long as it is drawn there with the same picture; colour and opacity
    /// still apply. The pixels differ by rounding at most. Once it has been drawn elsewhere for half a
    /// second of frames it is drawn as before and the picture is let go. False where nothing is
    /// gained or the result would differ: already one to one, turned, another blend, off the screen,
    /// or screen points that are not pixels.
    bool layOneToOne();
    bool isLaidOneToOne() const { return _oneToOne.picture != nullptr; }
    /// Lays each visible sprite among `parent`'s children one to one (layOneToOne), those it gains
    /// nothing for or cannot lay left as they are: the pictures standing on a magnified one. The number
    /// laid.
    static int layChildrenOneToOne(const Node& parent);

protected:
    Sprite() = default;
    Texture2D* _texture = nullptr;  // retained
    Rect _rect;
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;

private:
    // What layOneToOne made, and what it is good for.
    struct OneToOne {
        Texture2D* picture = nullptr;  // retained; also in the texture cache under `key`
        std::string key;
        AffineTransform transform;  // the sprite's drawing transform when it was laid
        Texture2D* source = nullptr;
        Rect rect;
        bool flippedX = false, flippedY = false;
        Rect box;        // the target pixels it covers
        int misses = 0;  // draws in a row somewhere else
    };
    /// Queues the one-to-one picture when the sprite is drawn where it was laid; false otherwise.
    bool drawOneToOne(Renderer& renderer, const AffineTransform& transform);
    void dropOneToOne();
    OneToOne _oneToOne;
};

}  // namespace eng
