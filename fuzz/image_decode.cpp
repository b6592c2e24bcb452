// Picture decoding (PNG, JPEG) from memory.
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

// Decodes the input as a picture and, on success, premultiplies it and reads its last pixel, the
// far end of the buffer. The release runs whether or not decoding worked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::setLogQuiet(true), true);
    (void)quiet;
    auto* image = new eng::Image();
    if (image->initWithImageData(data, size)) {
        image->premultiplyAlpha();
        if (image->getWidth() > 0 && image->getHeight() > 0)
            image->pixelAt(image->getWidth() - 1, image->getHeight() - 1);
    }
    image->release();
    return 0;
}
