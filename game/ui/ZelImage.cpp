#include "game/ui/ZelImage.h"

ZelImage* ZelImage::imageAdd(eng::Node* parent, const std::string& file, float x, float y) {
    if (!parent) return nullptr;
    auto* image = new ZelImage();
    // A missing picture still gives a sprite (the texture cache's placeholder), so this only fails
    // when the sprite itself cannot be set up.
    if (!image->initWithFile(file)) {
        delete image;
        return nullptr;
    }
    image->autorelease();
    image->setPosition(x, y);
    parent->addChild(image);
    return image;
}
