// Shared textures by file (keyed by full path) or by a name of the caller's.
//
// A missing or undecodable picture logs one line naming the file and gives a visible placeholder
// texture (magenta and white checks) under that name, so nothing crashes.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/TextureAtlas.h"

namespace eng {

class Image;
class Texture2D;

class TextureCache {
public:
    /// The director's cache.
    static TextureCache& getInstance();

    /// Loads once and shares; never null (the placeholder on failure).
    Texture2D* addImage(const std::string& filename);
    /// Makes a texture of the image and keeps it under `key` (replacing an older one).
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    /// Drops every texture from the cache; those still used by sprites stay alive with them.
    void removeAllTextures();
    /// Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    size_t count() const { return _textures.size(); }
    /// Bytes of all cached textures, the atlas pages the small ones share included.
    size_t totalBytes() const;
    /// Where small pictures are packed (one draw call for a run of sprites of different pictures).
    const TextureAtlas& atlas() const { return _atlas; }

private:
    TextureAtlas _atlas;
    std::unordered_map<std::string, Texture2D*> _textures;
};

}  // namespace eng
