// The simulation on its own: each emitter mode from a small description, emission, duration, and
// where particles are drawn when the node moves and scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"

using eng::AffineTransform;
using eng::Quad;
using eng::Vec2;
using eng::particles::ParticleConfig;
using eng::particles::ParticleEmitter;

namespace {

// A parse failure is recorded with the parser's message but does not stop the test: the caller
// then gets a default config, so later checks may fail as a consequence.
ParticleConfig load(const std::string& name) {
    std::ifstream in(std::string(ENG_TEST_DATA_DIR "/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string bytes = text.str(), error;
    auto config = eng::particles::parseParticleConfig(bytes.data(), bytes.size(), error);
    EXPECT_TRUE(config) << name << ": " << error;
    return config.value_or(ParticleConfig{});
}

// The midpoint of two opposite corners is the centre even when the quad is rotated.
Vec2 centerOf(const Quad& q) {
    return (q.bl.position + q.tr.position) * 0.5f;
}

// Advances in fixed steps of 1/60 s, so 30 frames are half a second. The transform and the free
// flag go into each update, because a free particle's place is settled while it is being
// simulated.
void run(ParticleEmitter& emitter, int frames, const AffineTransform& t = AffineTransform::IDENTITY,
         bool free = false) {
    for (int i = 0; i < frames; ++i) emitter.update(1.f / 60.f, t, free);
}

// Builds quads without advancing time, so a test can draw the same particles under a different
// transform than the one they were simulated with.
std::vector<Quad> quadsOf(const ParticleEmitter& emitter,
                          const AffineTransform& t = AffineTransform::IDENTITY, bool free = false) {
    std::vector<Quad> quads;
    emitter.buildQuads(t, free, {1, 1, 1, 1}, quads);
    return quads;
}

}  // namespace

TEST(ParticleEmitter, GravityModeRisesAndFallsAtTheDescribedRate) {
    ParticleConfig config = load("gravity.plist");
    EXPECT_EQ(config.mode, ParticleConfig::Mode::Gravity);
    EXPECT_EQ(config.emissionRate(), 10.f);  // 10 particles living 1 s
    EXPECT_EQ(config.sourcePosition, Vec2(5, 7));
    ParticleEmitter emitter(config, 1);

    run(emitter, 30);
    // Half a second at 10 per second is 5 births. Rounding in the summed frame times may push the
    // fifth just past the last frame, hence 4 or 5.
    EXPECT_GE(emitter.particleCount(), 4);
    EXPECT_LE(emitter.particleCount(), 5);
    // Straight up at 100 points/s against a gravity of 100: the oldest (about 0.4 s old) is near
    // 100·t − 50·t² = 32 points up.
    float highest = 0;
    for (const Quad& q : quadsOf(emitter)) {
        // The description's source position is (5, 7), yet x stays 0: the emitter builds its quads
        // around the node's origin and leaves that offset out.
        EXPECT_NEAR(centerOf(q).x, 0.f, 1e-3f);
        EXPECT_NEAR(q.br.position.x - q.bl.position.x, 8.f, 1e-3f);
        highest = std::max(highest, centerOf(q).y);
    }
    // The tolerance covers the frame in which the oldest particle was born. One frame more or less
    // changes its height by about 1 point.
    EXPECT_NEAR(highest, 32.f, 4.f);

    // Four seconds are four full lives, so births and deaths overlap for a long time. Looking
    // after each frame would catch a count that exceeds the limit only briefly.
    int most = 0;
    for (int frame = 0; frame < 240; ++frame) {
        run(emitter, 1);
        most = std::max(most, emitter.particleCount());
    }
    EXPECT_EQ(most, 10);  // as many as the description allows, never more
}

TEST(ParticleEmitter, RadiusModeCirclesInwards) {
    ParticleConfig config = load("radius.plist");
    EXPECT_EQ(config.mode, ParticleConfig::Mode::Radius);
    ParticleEmitter emitter(config, 1);
    run(emitter, 25);  // the oldest is about 0.32 s old: radius 68, turned by 29 degrees
    auto quads = quadsOf(emitter);
    ASSERT_GE(quads.size(), 3u);
    bool turned = false;
    for (const Quad& q : quads) {
        Vec2 c = centerOf(q);
        EXPECT_LE(c.length(), 100.f + 1e-3f);
        EXPECT_GT(c.length(), 50.f);    // none older than half a life yet
        // The oldest particle is at about 68·sin(29°) = 33 points up, well over the threshold; the
        // youngest may still be near 0, so one hit is enough.
        if (c.y > 10.f) turned = true;  // started at angle 0, turning at 90 degrees/s
    }
    EXPECT_TRUE(turned);
}

TEST(ParticleEmitter, ADurationStopsEmissionAndTheLastParticlesDie) {
    ParticleEmitter emitter(load("burst.plist"), 1);
    // The duration is 0.5 s, or 30 frames. Checking at 29 and 31 avoids frame 30, where rounding
    // would decide the result.
    run(emitter, 29);
    EXPECT_TRUE(emitter.isActive());
    run(emitter, 2);
    EXPECT_FALSE(emitter.isActive());
    int left = emitter.particleCount();
    EXPECT_GT(left, 0);
    // 61 frames are slightly more than the one-second life, so even a particle born in the last
    // active frame is gone.
    run(emitter, 61);
    EXPECT_EQ(emitter.particleCount(), 0);
    // A finished emitter can be used again: reset() makes it active once more.
    emitter.reset();
    EXPECT_TRUE(emitter.isActive());
}

TEST(ParticleEmitter, FreeParticlesStayWhereTheyWereBornWhileRelativeOnesFollowTheNode) {
    ParticleConfig config = load("burst.plist");  // speed 0: particles sit where they are born
    const AffineTransform born = AffineTransform::translation(100, 0);
    // The scaling applies first and the translation second, so the node's origin lands on (300,
    // 50). The other way round it would land on (600, 100).
    const AffineTransform movedAndScaled =
        AffineTransform::translation(300, 50).concat(AffineTransform::scaling(2, 2));
    for (bool free : {true, false}) {
        ParticleEmitter emitter(config, 1);
        run(emitter, 10, born, free);
        // Simulated under one transform and drawn under another, with no update in between. Free
        // particles keep the centre (100, 0) from their birth; relative ones take the node's
        // present place.
        auto quads = quadsOf(emitter, movedAndScaled, free);
        ASSERT_FALSE(quads.empty());
        for (const Quad& q : quads) {
            EXPECT_EQ(centerOf(q), free ? Vec2(100, 0) : Vec2(300, 50)) << "free " << free;
            // The size follows the node in both modes: 8 points wide, times 2.
            EXPECT_NEAR(q.br.position.x - q.bl.position.x, 16.f, 1e-3f);  // scaled with the node
        }
    }
}

// The last check passes the same data that decodes at the default limit, so only the limit of 16
// can make it fail.
TEST(ParticleConfig, EmbeddedPicturesDecodeAndBrokenOnesDoNot) {
    ParticleConfig embedded = load("embedded.plist");
    auto png = eng::particles::decodeEmbeddedImage(embedded.textureImageData);
    ASSERT_TRUE(png);
    // A PNG file starts with a non-text byte, so the letters of its signature begin at index 1.
    EXPECT_EQ((*png)[1], 'P');  // a PNG signature
    EXPECT_FALSE(eng::particles::decodeEmbeddedImage(load("broken_embedded.plist").textureImageData));
    EXPECT_FALSE(eng::particles::decodeEmbeddedImage("!!!!"));
    // A bomb larger than the limit is refused, not inflated.
    EXPECT_FALSE(eng::particles::decodeEmbeddedImage(embedded.textureImageData, 16));
}

// Reads the committed descriptions from the resources folder instead of the test data. The two
// values checked must both be positive, or a description would parse and still show nothing.
TEST(ParticleConfig, TheGamesDescriptionsAllRead) {
    for (const char* name : {"STAR_MOVE_PART.plist", "change_shower_new.plist", "cmplete_bord_particle.plist",
                             "drug_spray_particle.plist", "make_dry_particle.plist",
                             "shower_view1_particle.plist", "starsExplosion.plist"}) {
        std::ifstream in(std::string(ENG_RESOURCES_DIR "/") + name, std::ios::binary);
        ASSERT_TRUE(in) << name << " is missing from the committed resources";
        std::stringstream text;
        text << in.rdbuf();
        std::string bytes = text.str(), error;
        auto config = eng::particles::parseParticleConfig(bytes.data(), bytes.size(), error);
        // Fatal because the lines below dereference config; the message carries the file name and
        // the parser's reason.
        ASSERT_TRUE(config) << name << ": " << error;
        EXPECT_GT(config->maxParticles, 0) << name;
        EXPECT_GT(config->emissionRate(), 0.f) << name;
    }
}
