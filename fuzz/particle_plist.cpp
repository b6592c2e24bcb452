// Property-list particle descriptions: parsing, the embedded picture and a second of simulation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"

// Parses the input as a particle description and stops there if it is rejected. Otherwise it
// decodes the embedded picture, if there is one, and runs an emitter built from the description.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::setLogQuiet(true), true);
    (void)quiet;
    std::string error;
    auto config = eng::particles::parseParticleConfig(reinterpret_cast<const char*>(data), size, error);
    if (!config) return 0;
    if (!config->textureImageData.empty())
        eng::particles::decodeEmbeddedImage(config->textureImageData, 1u << 20);
    eng::particles::ParticleEmitter emitter(*config, 1);
    std::vector<eng::Quad> quads;
    const auto moved = eng::AffineTransform::translation(10, 20).concat(eng::AffineTransform::scaling(2, -1));
    // The flag alternates, true on even frames, so both settings run against the same emitter, and
    // the quads vector is reused from frame to frame.
    for (int frame = 0; frame < 60; ++frame) {
        emitter.update(1.f / 60.f, moved, frame % 2 == 0);
        emitter.buildQuads(moved, frame % 2 == 0, {1, 1, 1, 1}, quads);
    }
    return 0;
}
