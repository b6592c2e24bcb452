// A node that shows an object with the shape of a mask sprite cut out of it.
//
// Both are drawn, off screen, into a window-sized render texture that sits at the window centre and
// is the node's only child. The cut is made when the caller asks (mask()); moving the object or the
// mask afterwards changes nothing until the next cut. The cast designer uses it to punch a cast-shaped
// hole into a copy of its board, so strokes show only where they fall on the cast.
#pragma once

#include "engine/scene/Node.h"

namespace eng {
struct Rect;
class RenderTexture;
class Sprite;
}  // namespace eng

/// A window-sized render texture at the window's centre shows only its part inside `box` (window
/// points, widened to whole pixels), in its place; Rect::ZERO shows it whole again.
void showRenderTextureOnly(eng::RenderTexture* texture, const eng::Rect& box);

class MaskNode : public eng::Node {
public:
    /// The object and the mask stay wherever the caller keeps them; the node only retains them.
    static MaskNode* createMaskForObject(eng::Node* object, eng::Sprite* mask);
    bool initWithObject(eng::Node* object, eng::Sprite* mask);
    const char* className() const override { return "MaskNode"; }
    ~MaskNode() override;

    /// Clears to transparent and cuts.
    void mask();
    void maskWithClear(float r, float g, float b, float a);
    /// Draws the cut over what the render texture already holds.
    void maskWithoutClear();
    /// Applies the mask once more without drawing the object (cuts away where the mask has moved).
    void reDrawMask();

    /// Shows only the part of the cut inside `box` (showRenderTextureOnly). Where the object is opaque
    /// and uncut the cut is the object itself: laid over the same object drawn beneath (the designer's
    /// board), only the part round the mask changes a pixel.
    void showOnly(const eng::Rect& box);
    eng::Sprite* maskSprite() const { return _maskSprite; }
    virtual eng::RenderTexture* getMasked() const { return _masked; }
    virtual void setMasked(eng::RenderTexture* masked);

private:
    enum class Pass { Clear, Over, MaskOnly };
    void drawCut(Pass pass, float r, float g, float b, float a);

    eng::Sprite* _maskSprite = nullptr;     // retained
    eng::Node* _object = nullptr;           // retained
    eng::RenderTexture* _masked = nullptr;  // retained, and the node's child
};
