// One picture on screen, put in place in one call (the studio's home button).
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class ZelImage : public eng::Sprite {
public:
    /// A picture of the file at (x, y), added to the parent; null only when the parent is null.
    static ZelImage* imageAdd(eng::Node* parent, const std::string& file, float x, float y);
    const char* className() const override { return "ZelImage"; }

    void applyScale(float scale) { setScale(scale); }

protected:
    ZelImage() = default;
};
