// UTF-8 decoding and layout of arbitrary text: the first two bytes choose the box and alignment.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

// Lays the input out with one font atlas, which is static so that the font is looked up on the
// first call and shared by later ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::setLogQuiet(true), true);
    (void)quiet;
    static eng::text::GlyphAtlas* atlas =
        eng::text::GlyphAtlas::get("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16);
    // Two bytes must be present before data[0], data[1] and size - 2 are used.
    if (!atlas || size < 2 || size > 4096) return 0;
    const float width = float(data[0] % 8) * 25.f;
    const auto h = static_cast<eng::TextHAlignment>(data[1] % 3);
    // Dividing by 3 first varies v separately from h: a byte of 5 gives RIGHT and CENTER.
    const auto v = static_cast<eng::TextVAlignment>((data[1] / 3) % 3);
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    eng::text::layOut(*atlas, text, eng::Size(width, float(data[1] % 5) * 20.f), h, v);
    return 0;
}
