// Shared textures. Files are keyed by their full path, so two spellings of one picture share a texture;
// a picture that cannot be loaded is keyed by the name asked for, which keeps its log line to one.
#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {
// Magenta and white checks: impossible to overlook, and clearly not part of any picture.
Texture2D* makePlaceholder(const std::string& name) {
    // A side of 64 with checks of 8 gives 8 by 8 checks. Pixel (0, 0) has the sum 0 and is
    // magenta, (8, 0) has 1 and is white, (8, 8) has 2 and is magenta again.
    constexpr int size = 64, check = 8;
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool magenta = ((x / check) + (y / check)) % 2 == 0;
            uint8_t* p = &rgba[(size_t(y) * size + size_t(x)) * 4];
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    auto* image = new Image();
    image->initWithRawData(std::move(rgba), size, size, true);
    auto* texture = new Texture2D();
    // No atlas is handed over here, unlike in both addImage methods.
    texture->initWithImage(image);
    image->release();
    texture->setPath(name);
    texture->setPlaceholder(true);
    return texture;
}
}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// The returned pointer is borrowed: the cache owns the reference made by new, so a caller that
// outlives the entry has to retain the texture itself.
Texture2D* TextureCache::addImage(const std::string& filename) {
    auto& files = FileUtils::getInstance();
    const std::string fullPath = filename.empty() ? std::string() : files.fullPathForFilename(filename);
    // A file that was not found is keyed by the name asked for, so the next request finds the
    // placeholder here and neither searches nor logs again.
    const std::string& key = fullPath.empty() ? filename : fullPath;
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;

    Texture2D* texture = nullptr;
    const char* reason = "file not found";
    if (!fullPath.empty()) {
        bool ok = false;
        std::vector<uint8_t> bytes = files.getDataFromFile(fullPath, &ok);
        auto* image = new Image();
        if (!ok) {
            reason = "file unreadable";
        } else if (!image->initWithImageData(bytes.data(), bytes.size())) {
            reason = "damaged, too large, or not a PNG or JPEG picture";
        } else {
            texture = new Texture2D();
            if (!texture->initWithImage(image, &_atlas)) {
                texture->release();
                texture = nullptr;
                reason = "too large for the GPU";
            }
        }
        // The image is only needed while the texture is made, so it goes on success and on failure
        // alike.
        image->release();
    }
    if (texture) {
        texture->setPath(filename);
    } else {
        log("TEXTURE: cannot load '%s' (%s), showing a placeholder", filename.c_str(), reason);
        texture = makePlaceholder(filename);
    }
    _textures.emplace(key, texture);
    return texture;
}

// Unlike the loading by file name, this gives null on failure, and an older texture under the key
// stays because the map is touched only after success.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image) return nullptr;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image, &_atlas)) {
        log("TEXTURE: cannot make a texture for '%s'", key.c_str());
        texture->release();
        return nullptr;
    }
    texture->setPath(key);
    auto [it, inserted] = _textures.try_emplace(key, texture);
    if (!inserted) {
        // The cache gives up its reference to the older texture; whoever else retained it keeps
        // using it.
        it->second->release();
        it->second = texture;
    }
    return texture;
}

// The key is tried as it stands first, which finds callers' own names and placeholders, and only
// then as a file name resolved to its full path.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    if (key.empty()) return nullptr;
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(key);
    if (fullPath.empty()) return nullptr;
    auto it = _textures.find(fullPath);
    return it == _textures.end() ? nullptr : it->second;
}

// Looks up in the same two steps as getTextureForKey, so a texture can be removed by either
// spelling.
void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end() && !key.empty()) {
        const std::string fullPath = FileUtils::getInstance().fullPathForFilename(key);
        if (!fullPath.empty()) it = _textures.find(fullPath);
    }
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the first release, so nothing that runs during the releases can
    // find a texture that is on its way out. The clear is needed because a moved-from map has no
    // specified content.
    auto textures = std::move(_textures);
    _textures.clear();
    for (auto& [key, texture] : textures) texture->release();
    _atlas.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference. Whoever uses a texture without retaining it
        // loses it here.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    // The sweep comes last because the releases above may have taken the last picture off a page.
    _atlas.dropEmptyPages();
}

size_t TextureCache::totalBytes() const {
    size_t bytes = 0;
    for (const auto& [key, texture] : _textures) bytes += texture->byteSize();
    return bytes + _atlas.totalBytes();
}

}  // namespace eng
