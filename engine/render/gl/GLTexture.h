// The GL side of textures: upload, sampling, deletion. Texture2D measures its pictures itself and
// calls these, so it needs no GL headers.
#pragma once

#include <cstdint>

namespace eng::gl {

/// A clamped, linearly sampled RGBA8 texture of the pixels (null: undefined content); 0 on failure.
uint32_t createTexture(int width, int height, const void* pixels);
/// The same in the window's byte order (BGRA8), for a picture or target copied onto it: RGBA pixels
/// are swizzled on their way in (null: undefined content).
uint32_t createTextureAsTheWindow(int width, int height, const uint8_t* rgba = nullptr);
/// A framebuffer of the texture, left bound; drawn and read the way up the window is when
/// `asTheWindow` (the driver must offer it: gl/WindowCopy.h).
uint32_t createFramebuffer(uint32_t texture, bool asTheWindow);
/// A framebuffer reading the texture (one made as the window stores its pixels, top row first) the
/// way up the window is, the source of its copies onto it; 0 where the driver cannot.
uint32_t createCopySource(uint32_t texture);
void deleteCopySource(uint32_t framebuffer);
/// Replaces a width × height block of an RGBA texture's pixels at (x, y), rows top first as uploaded
/// (atlas pages; a texture in the window's byte order takes no later upload).
void updateTexture(uint32_t name, int x, int y, int width, int height, const void* pixels);
void deleteTexture(uint32_t name);
void setSampling(uint32_t name, bool linear);
/// The driver's largest texture side (0 when it does not say).
int maxTextureSize();

}  // namespace eng::gl
