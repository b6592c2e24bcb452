/*
 * Checks that screen points are pixels and builds the quads that lay part of a picture onto them,
 * dividing texel edges by the picture's size to get texture coordinates.
 */
#include "engine/scene/LaidTexels.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"

namespace eng::laid_texels {

// The size is written even when the answer is false.
bool screenInPixels(Size& screen) {
    Director* director = Director::getInstance();
    const GLView* view = director->getOpenGLView();
    screen = director->getWinSize();
    return view && view->getFrameSize() == screen;
}

Quad texelForTexel(const Rect& pixels, const Rect& texels, const Size& picture, bool bottomUp,
                   const Color4B& colour) {
    const float u0 = texels.getMinX() / picture.width, u1 = texels.getMaxX() / picture.width;
    // The pixels' bottom row takes the texels' last row of a picture stored top row first.
    float vBottom = texels.getMaxY() / picture.height, vTop = texels.getMinY() / picture.height;
    // For texels 10 to 30 of a picture 100 high, the bottom corners get v 0.3 and the top ones
    // 0.1; bottom-up, the two change places.
    if (bottomUp) std::swap(vBottom, vTop);
    const float x0 = pixels.getMinX(), x1 = pixels.getMaxX(), y0 = pixels.getMinY(), y1 = pixels.getMaxY();
    Quad q;
    q.bl = {{x0, y0}, colour, u0, vBottom};
    q.br = {{x1, y0}, colour, u1, vBottom};
    q.tl = {{x0, y1}, colour, u0, vTop};
    q.tr = {{x1, y1}, colour, u1, vTop};
    return q;
}

}  // namespace eng::laid_texels
