// Copying a picture onto the window instead of drawing it. Where the driver draws targets the way up
// the window is, can store them in the window's byte order and blits (GL ES 3.0), a target drawn texel
// for texel onto the window is copied row for row: the same bytes as the draw, without shading a
// pixel (Mesa's software rasteriser copies rows a tenth of the time it shades them).
#pragma once

namespace eng::gl {

/// The driver draws a target the way up its window is (GL_MESA_framebuffer_flip_y).
bool drawsTargetsAsTheWindow();
/// Targets drawn the way up the window is are also stored in its byte order, and copied onto it.
bool copiesTargetsToTheWindow();

}  // namespace eng::gl
