#include "platform/inspect/Screenshot.h"

#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace eng::inspect {

bool saveScreenshot(const std::string& pngPath) {
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    if (!renderer || !director->getOpenGLView()) {
        log("HOST: no surface for a screenshot '%s'", pngPath.c_str());
        return false;
    }
    // Drawn afresh and read before any swap: a window's back buffer is undefined after one.
    director->renderFrame();
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = renderer->readScreenPixels(&w, &h);
    // What the screen shows is the colour as stored; the surface's alpha is not part of it.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    std::error_code ec;
    const auto parent = std::filesystem::path(pngPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    RefPtr<Image> image(new Image());
    image->release();  // the RefPtr holds the only reference
    if (!image->initWithRawData(std::move(pixels), w, h, false) || !image->saveToFile(pngPath, true)) {
        log("HOST: cannot write the screenshot '%s'", pngPath.c_str());
        return false;
    }
    return true;
}

}  // namespace eng::inspect
