// What a sprite laid one to one and a still backdrop share: both draw once into a picture of the
// screen pixels they cover, lay it texel for texel (sampled nearest by the renderer), and let it go
// after drawing elsewhere for a while.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/RenderQueue.h"

namespace eng::laid_texels {

// Draws elsewhere in a row before the picture is let go: half a second of frames, so a transition
// or a one-off draw into another target does not throw it away.
constexpr int kMissesBeforeDropping = 30;

/// The screen's size when its points are its pixels (the only case a picture of it can be laid
/// texel for texel); false otherwise, or without a view.
bool screenInPixels(Size& screen);

/// A quad laying `texels` of a `picture`-sized picture onto the whole target pixels of `pixels` (of
/// the same size), one texel a pixel. Texels count from the picture's top left, or from its bottom
/// left for a render target's picture, which is stored bottom-up.
Quad texelForTexel(const Rect& pixels, const Rect& texels, const Size& picture, bool bottomUp,
                   const Color4B& colour);

}  // namespace eng::laid_texels
