// Pictures drawn once in a colour, and sprites that draw from them.
//
// A tinted sprite goes through the shader that multiplies every texel by the vertex colour, and a run
// of quads holding one tinted sprite is drawn so as a whole. A copy of the picture already in the
// colour draws untinted, through the plain texture shader, and gives the same bytes wherever it is
// laid texel for texel: the copy is the tinting shader's own output from the same driver, and each
// pixel then reads one texel of it. Sampled between texels (scaled, turned, off the pixel grid) the
// two differ by one at some pixels, as the filter then mixes tinted texels instead of tinting mixed
// ones; a TintedSprite is drawn tinted there.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace eng {

class Texture2D;

/// The picture in `file` tinted by `colour`, drawn once and kept in the texture cache under a key of
/// its own (a small one shares an atlas page with the other small pictures); the same texture for
/// the same file and colour while the cache holds it. The picture itself for white.
Texture2D* tintedCopy(const std::string& file, const Color3B& colour);

/// A sprite of `file` in `colour` that draws its tinted copy untinted where it is laid texel for texel
/// on the screen at full opacity in that colour, and the picture tinted everywhere else.
class TintedSprite : public Sprite {
public:
    static TintedSprite* create(const std::string& file, const Color3B& colour);
    const char* className() const override { return "TintedSprite"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    /// Whether the last draw took the copy.
    bool drewCopy() const { return _drewCopy; }

private:
    TintedSprite() = default;
    bool laidTexelForTexel(const AffineTransform& transform) const;
    RefPtr<Texture2D> _source;  // the picture the copy was made from
    RefPtr<Texture2D> _copy;
    Color3B _copyColour;
    bool _drewCopy = false;
};

}  // namespace eng
