// The GL side of textures: upload, sampling, deletion. Texture2D measures its pictures itself and
// calls these, so it needs no GL headers.
#pragma once

#include <cstdint>

namespace eng::gl {

/// A clamped, linearly sampled RGBA8 texture of the pixels (null: undefined content); 0 on failure.
uint32_t createTexture(int width, int height, const void* pixels);
/// An empty texture in the window's byte order (BGRA8), for a target copied onto it.
uint32_t createTextureAsTheWindow(int width, int height);
/// Replaces a width × height block of the texture's pixels at (x, y), rows top first as uploaded.
void updateTexture(uint32_t name, int x, int y, int width, int height, const void* pixels);
void deleteTexture(uint32_t name);
void setSampling(uint32_t name, bool linear);
/// The driver's largest texture side (0 when it does not say).
int maxTextureSize();

}  // namespace eng::gl
