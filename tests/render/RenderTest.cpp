// The renderer on real GL (SDL's offscreen driver, Mesa llvmpipe): blend factors, the colour mask,
// render-texture storage, culling, batching, the missing-picture placeholder and PNG round trips.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/gl/WindowCopy.h"
#include "engine/scene/LaidTexels.h"
#include "platform/desktop/Host.h"
#include "tests/support/BlankApp.h"

using namespace eng;

// CountingAllocator.cpp: global operator new counts while counting is on.
extern std::atomic<bool> g_countAllocations;
extern std::atomic<size_t> g_allocations;
// False in a build where operator new is not the counting one. The two tests that expect zero
// allocations then skip themselves, because a counter that nothing raises would read zero whatever
// the renderer did.
extern const bool g_allocationsCounted;

namespace {

// A texture of one colour, given premultiplied.
Texture2D* solidTexture(Color4B premultiplied, int w = 4, int h = 4) {
    // Builds w × h copies of the one texel. Channels above the alpha would not be a premultiplied
    // colour, so callers pass, for example, {100, 50, 25, 128} and not straight values.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a});
    auto* image = new Image();
    image->initWithRawData(std::move(rgba), w, h, true);
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    image->release();
    // The caller gets a pointer without a reference of its own: the texture lives until the
    // autorelease pool drains unless a sprite or a RefPtr holds it. Tests that run host frames and
    // go on using the texture therefore wrap it in a RefPtr at once.
    texture->autorelease();
    return texture;
}

// A texture of its own made from RGBA pixels, top row first.
RefPtr<Texture2D> textureOf(std::vector<uint8_t> rgba, int w, int h, bool premultiplied = true) {
    auto* image = new Image();
    image->initWithRawData(std::move(rgba), w, h, premultiplied);
    // The RefPtr takes its own reference and the release on the next line gives back the one that
    // came from new. The texture is left with a single owner and goes with the last RefPtr,
    // independent of the autorelease pool.
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    texture->initWithImage(image);
    image->release();
    return texture;
}

// A picture of that colour with one transparent texel: drawn as a picture (a picture of one colour
// everywhere goes out as plain colour).
Texture2D* twoToneTexture(Color4B premultiplied) {
    // The four zero bytes are the first texel, the transparent one. The loop then starts at 1 and
    // adds 15 texels, which makes the 16 that a 4 × 4 picture needs.
    std::vector<uint8_t> rgba(4, 0);
    for (int i = 1; i < 16; ++i)
        rgba.insert(rgba.end(), {premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a});
    auto* image = new Image();
    image->initWithRawData(std::move(rgba), 4, 4, true);
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    image->release();
    texture->autorelease();
    return texture;
}

// A sprite covering the world rectangle (x, y, w, h).
Sprite* spriteOver(Texture2D* texture, float x, float y, float w, float h) {
    // The anchor at the bottom left makes the position the rectangle's corner, and the scale is
    // the wanted size over the texture's own. A 4 × 4 texture over an 8 × 4 rectangle gets the
    // scales 2 and 1. The texture must have a size above zero, since it is divided by. The sprite
    // is autoreleased and belongs to no scene yet.
    Sprite* s = Sprite::createWithTexture(texture);
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPosition(x, y);
    s->setScale(w / texture->getContentSize().width, h / texture->getContentSize().height);
    return s;
}

Renderer& renderer() {
    return *Director::getInstance()->getRenderer();
}

// What `draw` visits, drawn into a fresh w × h target cleared to `clear`: the pixels (top row first)
// and the pixels the queue counted as covered.
struct Shot {
    // RGBA, four bytes a pixel, so two shots of one size can be compared byte for byte.
    std::vector<uint8_t> pixels;
    double covered = 0;
};
// Draws at once, before returning, so `draw` may capture locals of the caller. The counters start
// from zero just before the target is opened, which leaves earlier work out of `covered`.
// Expectations on the picture are left to the caller, so one helper serves the exact comparisons
// and those with a tolerance.
Shot shotOf(int w, int h, const Color4F& clear, const std::function<void()>& draw) {
    RenderTexture* rt = RenderTexture::create(w, h);
    renderer().resetStats();
    rt->beginWithClear(clear.r, clear.g, clear.b, clear.a);
    draw();
    rt->end();
    Shot shot;
    shot.covered = renderer().stats().coveredPixels;
    // newImage hands over a reference. The RefPtr adds a second one and the release drops the
    // first, so the image is freed at the end of the scope. The same two lines follow nearly every
    // read back below. The argument true asks for the top row first.
    RefPtr<Image> image(rt->newImage(true));
    image->release();
    shot.pixels = image->getData();
    return shot;
}

// Gives a test a whole running engine: a host with a window and GL, a blank app with a running
// scene, a data folder of its own and the log caught in memory. Tests draw either into a
// RenderTexture and read that back, or into the running scene and read the screen. The default
// window is 768 × 1024, which the expectations on screen positions rely on.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep test processes that run side by side
        // out of each other's files.
        dataDir = std::filesystem::temp_directory_path() /
                  ("render_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name behind, and process ids
        // come round again.
        std::filesystem::remove_all(dataDir);
        desktop::HostOptions options;
        options.dataDir = dataDir.string();
        host = std::make_unique<desktop::Host>(options);
        // A fatal failure in SetUp makes googletest skip the test's body, so no test runs against
        // a host that did not start.
        ASSERT_TRUE(host->start(new test_support::BlankApp));
        // One frame before the body runs; after it the tests take the running scene without
        // checking for null.
        host->step(1);
        // The sink keeps a pointer to this fixture, so it has to be taken out again before the
        // fixture goes. Tests that count lines clear logLines first, since earlier work may have
        // logged.
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        setLogQuiet(true);
    }
    void TearDown() override {
        // The order matters: the sink goes first, so nothing the host logs while shutting down
        // reaches logLines, and the host goes before the folder it was given is deleted.
        setLogSink(nullptr);
        setLogQuiet(false);
        host.reset();
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
    // Tests may replace the host in the middle, as the one with two window sizes does; TearDown
    // then ends whichever is current.
    std::unique_ptr<desktop::Host> host;
    std::vector<std::string> logLines;
};

// The expected side of the blend test: the value of one GL blend factor for one channel, with src
// and dst as RGBA in 0 to 1. The alpha factors ignore `channel`; the colour factors pick that
// channel, so for channel 3 they too give an alpha.
float factor(uint32_t f, const float src[4], const float dst[4], int channel) {
    switch (f) {
        case blend::ZERO:
            return 0;
        case blend::ONE:
            return 1;
        case blend::SRC_ALPHA:
            return src[3];
        case blend::ONE_MINUS_SRC_ALPHA:
            return 1 - src[3];
        case blend::DST_ALPHA:
            return dst[3];
        case blend::ONE_MINUS_DST_ALPHA:
            return 1 - dst[3];
        case blend::SRC_COLOR:
            return src[channel];
        case blend::DST_COLOR:
            return dst[channel];
        default:
            // A factor without a case here must fail the test. Returning zero quietly would give a
            // wrong expectation that a broken draw might happen to meet. The failure is not fatal,
            // so the function still has to return something.
            ADD_FAILURE() << "factor " << f;
            return 0;
    }
}

// Draws one picture over a known clear colour for each pair of factors and compares a pixel with
// src × srcFactor + dst × dstFactor worked out on the CPU. The three texels take the renderer
// through its translucent, opaque and wholly transparent handling, which must all agree with the
// formula.
TEST_F(RenderTest, BlendFactorPairsGivePixelsAsGlDefinesThem) {
    struct Case {
        BlendFunc blend;
        Color4B texel;  // premultiplied
    };
    const Color4B translucent{100, 50, 25, 128};
    const Color4B opaque{200, 40, 10, 255};
    const Color4B transparent{0, 0, 0, 0};
    const Case cases[] = {
        {{blend::ONE, blend::ONE_MINUS_SRC_ALPHA}, translucent},
        {{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA}, translucent},
        {{blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}, translucent},
        {{blend::DST_ALPHA, blend::ZERO}, translucent},
        {{blend::ONE, blend::ZERO}, translucent},
        // Opaque pictures go down the no-blending path; the result must not change.
        {{blend::ONE, blend::ONE_MINUS_SRC_ALPHA}, opaque},
        {{blend::ONE, blend::ZERO}, opaque},
        // A wholly transparent picture changes nothing over normal blending, but with a destination
        // factor of ZERO it clears what it covers (the cast's mask draw): it must not be culled.
        {{blend::ONE, blend::ONE_MINUS_SRC_ALPHA}, transparent},
        {{blend::ONE, blend::ZERO}, transparent},
        {{blend::DST_ALPHA, blend::ZERO}, transparent},
        {{blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}, transparent},
    };
    // The alpha is below one on purpose of the arithmetic: with 1 here, DST_ALPHA would equal ONE
    // and the cases that use it would prove nothing. With 0.6, a red of 100 under DST_ALPHA, ZERO
    // must come out as 100 × 0.6 = 60.
    const float clear[4] = {0.2f, 0.4f, 0.6f, 0.6f};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "blend " << c.blend.src << "," << c.blend.dst << " alpha " << int(c.texel.a));
        RenderTexture* rt = RenderTexture::create(4, 4);
        Sprite* s = spriteOver(solidTexture(c.texel), 0, 0, 4, 4);
        s->setBlendFunc(c.blend);
        rt->beginWithClear(clear[0], clear[1], clear[2], clear[3]);
        s->visit();
        rt->end();
        RefPtr<Image> image(rt->newImage(true));
        image->release();
        const float src[4] = {c.texel.r / 255.f, c.texel.g / 255.f, c.texel.b / 255.f, c.texel.a / 255.f};
        const Color4B got = image->pixelAt(1, 1);
        const uint8_t gotChannels[4] = {got.r, got.g, got.b, got.a};
        for (int ch = 0; ch < 4; ++ch) {
            // For ONE, ONE_MINUS_SRC_ALPHA and the translucent texel, red is 100/255 × 1 + 0.2 ×
            // (1 − 128/255) = 0.392 + 0.100 = 0.492, which is 125 of 255.
            const float expected = src[ch] * factor(c.blend.src, src, clear, ch) +
                                   clear[ch] * factor(c.blend.dst, src, clear, ch);
            // The clamp does what a normalised 8-bit target does with sums above one. The
            // tolerance of 2 leaves room for rounding the clear colour and then the blended result
            // to whole bytes.
            EXPECT_NEAR(gotChannels[ch], std::round(std::clamp(expected, 0.f, 1.f) * 255.f), 2.0)
                << "channel " << ch;
        }
    }
}

// The layer's colour is given straight and is multiplied by its alpha on the way out. At alpha 255
// the blue below vanishes; at 128 it shows through by 1 − 128/255.
TEST_F(RenderTest, ColourLayersBlendOverWhatIsBelowUnlessOpaque) {
    for (uint8_t alpha : {uint8_t(255), uint8_t(128)}) {
        SCOPED_TRACE(int(alpha));
        RenderTexture* rt = RenderTexture::create(4, 4);
        LayerColor* layer = LayerColor::create(Color4B{200, 100, 50, alpha}, 4, 4);
        rt->beginWithClear(0, 0, 1, 1);
        layer->visit();
        rt->end();
        RefPtr<Image> image(rt->newImage(true));
        image->release();
        // For alpha 128, a is 0.502, so red is 200 × 0.502 = 100 and blue is 50 × 0.502 + 255 ×
        // 0.498 = 25 + 127 = 152.
        const float a = alpha / 255.f;
        const Color4B got = image->pixelAt(2, 2);
        EXPECT_NEAR(got.r, std::round(200 * a), 2);
        EXPECT_NEAR(got.g, std::round(100 * a), 2);
        EXPECT_NEAR(got.b, std::round(50 * a + 255 * (1 - a)), 2);
        // Anything blended over an opaque target leaves it opaque: a + 1 × (1 − a) = 1. This is
        // checked exactly, without the tolerance of the colours.
        EXPECT_EQ(got.a, 255);
    }
}

TEST_F(RenderTest, AlphaOnlyColourMaskKeepsColourAndChangesAlpha) {
    RenderTexture* rt = RenderTexture::create(4, 4);
    Sprite* cutter = spriteOver(solidTexture({255, 255, 255, 255}, 4, 4), 0, 0, 2, 4);  // left half
    // With an opaque texel these factors give 0 × src + dst × (1 − 1) = 0 in every channel. The
    // colour mask is then the one thing that keeps the red, so a mask that was ignored would leave
    // black.
    cutter->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
    Sprite* painter = spriteOver(solidTexture({0, 0, 255, 255}), 0, 0, 4, 4);
    // The clear comes before the mask is narrowed, so it writes colour as well as alpha. The right
    // half, which the cutter does not reach, shows it unchanged.
    rt->beginWithClear(1, 0, 0, 1);
    renderer().setColorMask(false, false, false, true);
    cutter->visit();  // only alpha is written: the left half becomes transparent, still red
    // The mask is the renderer's state and not the target's, so it has to be widened again or
    // later draws would write alpha alone.
    renderer().setColorMask(true, true, true, true);
    rt->end();
    RefPtr<Image> image(rt->newImage(true));
    image->release();
    EXPECT_EQ(image->pixelAt(0, 2), (Color4B{255, 0, 0, 0}));
    EXPECT_EQ(image->pixelAt(3, 2), (Color4B{255, 0, 0, 255}));
    // The mask is back to all channels afterwards: a full draw paints colour again.
    rt->begin();
    painter->visit();
    rt->end();
    RefPtr<Image> painted(rt->newImage(true));
    painted->release();
    EXPECT_EQ(painted->pixelAt(0, 2), (Color4B{0, 0, 255, 255}));
}

TEST_F(RenderTest, RenderTextureIsStoredBottomUpAndReadsBackEitherWay) {
    // Checks the two row orders against each other and then against the screen, so an error that
    // flips both the storage and the read back does not pass unnoticed.
    RenderTexture* rt = RenderTexture::create(8, 8);
    Sprite* top = spriteOver(solidTexture({255, 0, 0, 255}), 0, 4, 8, 4);  // world y 4..8: the upper half
    rt->beginWithClear(0, 0, 0, 0);
    top->visit();
    rt->end();
    RefPtr<Image> upright(rt->newImage(true));
    upright->release();
    EXPECT_EQ(upright->pixelAt(3, 0), (Color4B{255, 0, 0, 255})) << "first row is the top";
    EXPECT_EQ(upright->pixelAt(3, 7), (Color4B{0, 0, 0, 0}));
    RefPtr<Image> stored(rt->newImage(false));
    stored->release();
    EXPECT_EQ(stored->pixelAt(3, 0), (Color4B{0, 0, 0, 0})) << "storage starts with the bottom row";
    EXPECT_EQ(stored->pixelAt(3, 7), (Color4B{255, 0, 0, 255}));

    // On screen its own sprite shows it the right way up.
    Scene* scene = Director::getInstance()->getRunningScene();
    // 8 texels × 16 make a square of 128 pixels, 64 to either side of the centre.
    rt->setScale(16);
    rt->setPosition(384, 512);  // covers 320..448 × 448..576
    scene->addChild(rt);
    host->step(1);
    int w = 0, h = 0;
    // The screen comes back with the top row first, while world y runs up. World y 560, above the
    // centre at 512, is therefore row 1024 − 560 = 464.
    std::vector<uint8_t> screen = renderer().readScreenPixels(&w, &h);
    ASSERT_EQ(w, 768);
    // Gives the red byte of a pixel. The width is the row stride here, which is why it is asserted
    // first.
    const auto at = [&](int x, int yFromTop) { return screen[(size_t(yFromTop) * w + x) * 4]; };
    EXPECT_EQ(at(384, 1024 - 560), 255) << "red above the centre";
    EXPECT_EQ(at(384, 1024 - 464), 0) << "black below it";
}

// Sprites far outside the window must cost no quad and no draw call but still be counted as
// culled, so that parking a sprite off screen stays cheap.
TEST_F(RenderTest, ParkedSpritesAreCulledAndEmptyRenderTexturesDrawNothing) {
    Scene* scene = Director::getInstance()->getRunningScene();
    Texture2D* texture = solidTexture({0, 255, 0, 255});
    for (Vec2 p : {Vec2(200000, 200000), Vec2(10000, 500), Vec2(-5000, -5000)}) {
        Sprite* parked = Sprite::createWithTexture(texture);
        parked->setPosition(p);
        scene->addChild(parked);
    }
    scene->addChild(RenderTexture::create(64, 64));  // never drawn into
    host->step(1);
    const Renderer::Stats& stats = renderer().stats();
    EXPECT_EQ(stats.quads, 0u);
    EXPECT_EQ(stats.drawCalls, 0u);
    // Three, not four: the render texture that was never drawn into queues nothing, so there is
    // nothing of it to cull.
    EXPECT_EQ(stats.culled, 3u);
}

// The number of draw calls depends on state, on order and on geometry. A quad may join an earlier
// draw of its own texture and blend if nothing queued in between touches it; otherwise the order
// on screen would change and a new draw has to start.
TEST_F(RenderTest, DrawCallsFollowStateRunsAndJoinPastWhatTheyCannotTouch) {
    // Kept past the frames that drain the autorelease pool.
    RefPtr<Texture2D> keepA(twoToneTexture({255, 0, 0, 128})), keepB(twoToneTexture({0, 128, 0, 128}));
    // The pictures have two tones because a picture of one colour goes out as plain colour. Two
    // such textures would then share a draw and these counts would no longer depend on the
    // texture.
    Texture2D* a = keepA.get();
    Texture2D* b = keepB.get();
    const BlendFunc normal = BlendFunc::ALPHA_PREMULTIPLIED, additive = BlendFunc::ADDITIVE;
    struct Item {
        Texture2D* texture;
        BlendFunc blend;
    };
    // The 4 × 4 sprites go `step` points apart: 2 overlaps, 3 overlaps a pixel, 4 is edge to edge.
    struct Case {
        std::vector<Item> items;
        // Distance between the centres of neighbouring sprites, in world units. Sprites are 4
        // wide, so sprite i spans 98 + step × i to 102 + step × i.
        float step;
        unsigned drawCalls;
    };
    // With a, b, a, b at step 3 the spans are 98 to 102, 101 to 105, 104 to 108 and so on: each
    // meets the one before by a pixel, so the order has to stand and there are 4 draws. At step 4
    // they merely share edges, the second a joins the first and the second b the first b, and 2
    // draws are left.
    const Case cases[] = {
        {{{a, normal}, {a, normal}, {a, normal}}, 2, 1},
        {{{a, normal}, {a, normal}, {b, normal}, {b, normal}, {a, normal}}, 2, 3},
        {{{a, normal}, {a, additive}, {a, normal}}, 2, 3},
        {{{a, normal}, {b, normal}, {a, normal}, {b, normal}}, 2, 4},
        {{{a, normal}, {b, normal}, {a, normal}, {b, normal}}, 3, 4},
        {{{a, normal}, {b, normal}, {a, normal}, {b, normal}}, 4, 2},
        {{{a, normal}, {a, additive}, {a, normal}}, 10, 2},
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        for (size_t i = 0; i < c.items.size(); ++i) {
            Sprite* s = Sprite::createWithTexture(c.items[i].texture);
            s->setBlendFunc(c.items[i].blend);
            s->setPosition(100.f + c.step * float(i), 100);
            scene->addChild(s);
        }
        Director::getInstance()->replaceScene(scene);
        // Two frames, so that the one the counters describe shows the new scene. The counters are
        // those of the last frame alone: the quads below equal the number of sprites and not twice
        // that.
        host->step(2);
        EXPECT_EQ(renderer().stats().drawCalls, c.drawCalls)
            << c.items.size() << " sprites " << c.step << " apart";
        EXPECT_EQ(renderer().stats().quads, unsigned(c.items.size()));
    }
}

// A 20 × 16 picture with transparent margins around a patterned, partly translucent middle.
std::vector<uint8_t> marginedPicture() {
    // Starts wholly transparent and fills x 3 to 14 and y 4 to 12, so the visible part is the
    // rectangle (3, 4, 12, 9) that the trimming test expects. The opaque and translucent columns
    // alternate, which gives the samplers alpha edges inside the picture as well.
    std::vector<uint8_t> rgba(20 * 16 * 4, 0);
    for (int y = 4; y < 13; ++y)
        for (int x = 3; x < 15; ++x) {
            uint8_t* p = &rgba[size_t(y * 20 + x) * 4];
            const auto a = uint8_t(x % 3 == 0 ? 128 : 255);
            // The colours are scaled by the alpha, which keeps them premultiplied. At x 3, y 4 the
            // alpha is 128, so red is 3 × 17 × 128 / 255 = 25, green is 4 × 19 × 128 / 255 = 38
            // and blue is 128.
            p[0] = uint8_t(x * 17 * a / 255), p[1] = uint8_t(y * 19 * a / 255),
            p[2] = uint8_t((x + y) % 2 ? a : 0);
            p[3] = a;
        }
    return rgba;
}

// A node magnifying what it holds, off the pixel grid, over a plain screen in the running scene.
Node* magnifier(float scale, float x, float y) {
    // The opaque layer fills the window first, so translucent edges blend over a known colour, and
    // the node is added after it to lie on top. Callers put their sprites into the returned node,
    // which the scene keeps alive.
    Scene* scene = Director::getInstance()->getRunningScene();
    scene->addChild(LayerColor::create(Color4B{40, 90, 160, 255}, 768, 1024));
    Node* zoom = Node::create();
    zoom->setScale(scale);
    zoom->setPosition(x, y);
    scene->addChild(zoom);
    return zoom;
}

// The running scene drawn, read back.
std::vector<uint8_t> drawnScreen() {
    // Draws one frame directly instead of through host->step, so a test can ask for frame after
    // frame and change the scene between two of them.
    Director::getInstance()->renderFrame();
    return renderer().readScreenPixels(nullptr, nullptr);
}

// The largest difference between two pictures of one size, channel by channel.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Compares as far as the shorter of the two reaches and ignores the rest. A difference in size
    // does not show here, so tests that need equal sizes assert them separately.
    int worst = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) worst = std::max(worst, std::abs(a[k] - b[k]));
    return worst;
}

TEST_F(RenderTest, TrimmedSpritesDrawTheSamePixelsAsTheWholePicture) {
    Texture2D* trimmed = nullptr;
    Texture2D* whole = nullptr;
    // Two textures from the same bytes, neither through the cache, so that the visible rectangle
    // of one can be widened without touching the other.
    for (Texture2D** t : {&trimmed, &whole}) {
        auto* image = new Image();
        image->initWithRawData(marginedPicture(), 20, 16, true);
        *t = new Texture2D();
        (*t)->initWithImage(image);
        (*t)->autorelease();
        image->release();
    }
    EXPECT_TRUE(trimmed->getVisibleRect().equals(Rect(3, 4, 12, 9)));
    // Widening the visible rectangle to the whole picture switches the trimming off for this
    // texture, and its sprites draw their transparent margins too.
    whole->setVisibleRect(Rect(0, 0, 20, 16));  // the untrimmed reference

    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation, scale;
        Rect rect;
        // Used by the case at scale 1 alone. There both sprites would otherwise lie on whole
        // pixels; a shift of 0.004 is far too small to see but sends the reference through linear
        // sampling.
        float referenceNudge = 0;  // moves the reference off whole pixels, so it samples linearly
    };
    const Case cases[] = {
        {"plain", false, false, 0, 5, Rect(0, 0, 20, 16)},
        {"flipped x", true, false, 0, 5, Rect(0, 0, 20, 16)},
        {"flipped both", true, true, 0, 5, Rect(0, 0, 20, 16)},
        {"turned and shrunk", false, true, 33, 1.7f, Rect(0, 0, 20, 16)},
        {"picture rectangle", true, false, 15, 6, Rect(5, 2, 14, 8)},
        {"texel for texel", true, false, 0, 1, Rect(0, 0, 20, 16), 0.004f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot shots[2];
        for (int i = 0; i < 2; ++i) {
            Sprite* s = Sprite::createWithTexture(i == 0 ? trimmed : whole, c.rect);
            s->setFlippedX(c.flipX);
            s->setFlippedY(c.flipY);
            s->setRotation(c.rotation);
            s->setScale(c.scale);
            // At scale 1 the 20 × 16 picture centred at 60, 66 has its corner at 50, 58, on whole
            // pixels. The other cases sit at 61.3, off the grid.
            s->setPosition(c.scale == 1 ? 60.f + (i == 1 ? c.referenceNudge : 0.f) : 61.3f, 66.f);
            shots[i] = shotOf(128, 128, {0.2f, 0.1f, 0.3f, 1}, [s] { s->visit(); });
        }
        int worst = 0;
        for (size_t k = 0; k < shots[0].pixels.size(); ++k)
            worst = std::max(worst, std::abs(shots[0].pixels[k] - shots[1].pixels[k]));
        // One step of 255 is allowed for filtering that rounds differently when a quad has other
        // corners. A margin cut too tight would lose a translucent edge and differ by far more.
        EXPECT_LE(worst, 1);
        // Shows that trimming took place. Equal pixels alone would also be given by two sprites
        // that were both drawn whole.
        EXPECT_LT(shots[0].covered, shots[1].covered);
    }
}

// Follows one sprite through its whole course: drawn magnified, replaced by a picture made at the
// size it has on screen, still open to colour and opacity, dropped when it moves, and refused
// where such a picture could not help. The number of cached textures shows when the extra picture
// exists.
TEST_F(RenderTest, ASpriteLaidOneToOneKeepsItsPixelsUntilItMovesThenDrawsAsBefore) {
    RefPtr<Texture2D> picture = textureOf(marginedPicture(), 20, 16);
    // Magnified by its parent and tinted, off the pixel grid: sampled linearly.
    Node* zoom = magnifier(5.7f, 13.3f, 20.6f);
    Sprite* sprite = Sprite::createWithTexture(picture.get());
    sprite->setPosition(40.25f, 50.5f);
    sprite->setColor(Color3B{255, 200, 100});
    sprite->setOpacity(230);
    zoom->addChild(sprite);
    const auto frame = drawnScreen;
    const std::vector<uint8_t> linear = frame();
    // Taken after the first frame and before the picture is laid, so the one extra entry below is
    // the laid picture itself.
    const size_t cached = TextureCache::getInstance().count();

    ASSERT_TRUE(sprite->layOneToOne());
    EXPECT_EQ(TextureCache::getInstance().count(), cached + 1);
    const std::vector<uint8_t> laid = frame();
    ASSERT_EQ(laid.size(), linear.size());
    EXPECT_LE(largestDifference(laid, linear), 1) << "rounding only";
    sprite->setVisible(false);
    // Without this the comparison before it could be met by two frames that both lack the sprite.
    EXPECT_NE(frame(), laid) << "the sprite is drawn";
    sprite->setVisible(true);
    sprite->setOpacity(120);  // colour and opacity still apply
    const std::vector<uint8_t> faded = frame();
    sprite->setOpacity(230);
    EXPECT_NE(faded, laid);

    // Moved, it draws as before; after half a second elsewhere the picture is let go.
    zoom->setPosition(14.1f, 20.6f);
    const std::vector<uint8_t> moved = frame();
    EXPECT_NE(moved, laid);
    // Thirty frames stand for the half second after which the unused picture is released. Both
    // signs of that are checked: the sprite no longer reports being laid and the cache is back to
    // its earlier count.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FALSE(sprite->isLaidOneToOne());
    EXPECT_EQ(TextureCache::getInstance().count(), cached);
    // Releasing the picture must not be visible: the frame after it equals the first one drawn at
    // the new place.
    EXPECT_EQ(frame(), moved);

    // Nothing is made where nothing would be gained or the pixels would change.
    struct Refusal {
        const char* name;
        std::function<void()> set;
    };
    // In the first entry the 20 × 16 picture centred at 50, 60 has its corner at 40, 52 with no
    // scaling left. Its texels already fall on whole pixels, so a copy would gain nothing.
    const Refusal refusals[] = {
        {"already one to one",
         [&] { zoom->setScale(1), zoom->setPosition(0, 0), sprite->setPosition(50, 60); }},
        {"turned", [&] { zoom->setScale(2), zoom->setRotation(30); }},
        {"another blend", [&] { sprite->setBlendFunc(BlendFunc::ADDITIVE); }},
        {"off the screen", [&] { zoom->setPosition(5000, 0); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Puts back a state that can be laid, because the refusals change the node and the sprite
        // and would otherwise pile up. Each case then fails for its own reason and not for the one
        // before it.
        zoom->setScale(5.7f), zoom->setRotation(0), zoom->setPosition(13.3f, 20.6f);
        sprite->setPosition(40.25f, 50.5f), sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
        r.set();
        EXPECT_FALSE(sprite->layOneToOne());
        EXPECT_FALSE(sprite->isLaidOneToOne());
    }
}

TEST_F(RenderTest, TheSpritesOnAMagnifiedLayerAreLaidOneToOneButTheHiddenAndClearOnes) {
    RefPtr<Texture2D> picture = textureOf(marginedPicture(), 20, 16);
    Node* zoom = magnifier(3.3f, 7.6f, 11.2f);
    // Puts a sprite of the shared picture into the magnified node. The three differ in place and,
    // further down, in being hidden or fully transparent.
    const auto place = [&](float x, float y) {
        Sprite* s = Sprite::createWithTexture(picture.get());
        s->setPosition(x, y);
        zoom->addChild(s);
        return s;
    };
    Sprite* shown = place(40.5f, 50.25f);
    Sprite* hidden = place(90.5f, 50.25f);
    Sprite* clear = place(140.5f, 50.25f);
    hidden->setVisible(false);
    clear->setOpacity(0);
    zoom->addChild(Node::create());  // not a sprite: passed over
    const std::vector<uint8_t> linear = drawnScreen();

    // The result counts the children that were laid. Of the four children, one is hidden, one has
    // an opacity of 0 and one is not a sprite, which leaves one.
    EXPECT_EQ(Sprite::layChildrenOneToOne(*zoom), 1);
    EXPECT_TRUE(shown->isLaidOneToOne());
    EXPECT_FALSE(hidden->isLaidOneToOne());
    EXPECT_FALSE(clear->isLaidOneToOne());
    const std::vector<uint8_t> laid = drawnScreen();
    ASSERT_EQ(laid.size(), linear.size());
    EXPECT_LE(largestDifference(laid, linear), 1) << "rounding only";
}

// A picture in the cache (a still backdrop trusts only named pictures to keep their content).
Texture2D* cachedPicture(std::vector<uint8_t> rgba, int w, int h, const std::string& key) {
    auto* image = new Image();
    image->initWithRawData(std::move(rgba), w, h, true);
    Texture2D* texture = TextureCache::getInstance().addImage(image, key);
    image->release();
    return texture;
}

// An opaque, patterned background picture.
std::vector<uint8_t> opaquePicture(int w, int h) {
    // The casts wrap at 256, so red climbs to 255 at x 51 and starts again at 4 for x 52. The
    // pattern repeats without any flat stretch, and a backdrop shifted by a pixel would show.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 5), uint8_t(y * 3), uint8_t(x ^ y), 255});
    return rgba;
}

// A screen's backdrop over the running scene's plain colour: an opaque background laid texel for
// texel, as the game's are, and blended pictures on it (tinted and faded, flipped, one holding another, one
// laid one to one), and a picture above the run.
struct Backdrop {
    // Plain pointers: the running scene owns the nodes through the parent, so they stay good as
    // long as they remain in the tree.
    Node* parent;
    Node* holder;
    Sprite* background;
    // In drawing order. Index 0 is tinted and faded, 1 is flipped, 2 has a child and 3 is laid one
    // to one. The last one closes the run that the still backdrop replaces, so a test that adds to
    // this list changes where the run ends.
    std::vector<Sprite*> pictures;
    Sprite* above;
};

// The drawing order is the background at 0, two pictures at 10 and 20, the holder at 30 and the
// picture above at 100. The gaps let a test slip something in at 15, in the middle of the run. The
// run itself goes from the background to the last of `pictures`.
Backdrop backdropScene() {
    Scene* scene = Director::getInstance()->getRunningScene();
    scene->addChild(LayerColor::create(Color4B{40, 90, 160, 255}, 768, 1024));
    Texture2D* background = cachedPicture(opaquePicture(768, 1024), 768, 1024, "backdrop background");
    Texture2D* picture = cachedPicture(marginedPicture(), 20, 16, "backdrop picture");
    Backdrop b{Node::create(), nullptr, Sprite::createWithTexture(background), {}, nullptr};
    scene->addChild(b.parent);
    // Centred in a window of its own size, the background covers 0 to 768 by 0 to 1024 and leaves
    // nothing below it visible.
    b.background->setPosition(384, 512);
    b.parent->addChild(b.background, 0);
    const struct {
        Vec2 at;
        float scale;
    } places[] = {{{100.5f, 200.25f}, 5.3f},
                  {{400.75f, 300.5f}, 7.1f},
                  {{250.25f, 700.75f}, 4.4f},
                  {{600.5f, 800.25f}, 1}};
    // The last two in a node that only places them, with one more picture after them.
    b.holder = Node::create();
    b.parent->addChild(b.holder, 30);
    for (int i = 0; i < 4; ++i) {
        Sprite* s = Sprite::createWithTexture(picture);
        s->setPosition(places[i].at);
        s->setScale(places[i].scale);
        if (i < 2)
            b.parent->addChild(s, (i + 1) * 10);
        else
            b.holder->addChild(s, i);
        b.pictures.push_back(s);
    }
    // Sits in the holder after the two members (order 9 against 2 and 3), so the run ends in the
    // middle of the holder's children and this one has to be drawn over the backdrop.
    Sprite* heldAbove = Sprite::createWithTexture(picture);
    heldAbove->setPosition(610.5f, 805.5f);
    heldAbove->setScale(1.7f);
    b.holder->addChild(heldAbove, 9);
    b.pictures[0]->setColor(Color3B{255, 200, 100});
    b.pictures[0]->setOpacity(230);
    b.pictures[1]->setFlippedX(true);
    Sprite* held = Sprite::createWithTexture(picture);
    held->setPosition(3.5f, 2.25f);
    b.pictures[2]->addChild(held);
    // Replaces the place and scale from the table. The new scale of 2.37 off the pixel grid is a
    // state in which laying one to one has something to gain.
    b.pictures[3]->setPosition(612.5f, 810.5f);
    b.pictures[3]->setScale(2.37f);
    // An ASSERT cannot be used in a function that returns a value, so a failure here is recorded
    // and the test goes on.
    EXPECT_TRUE(b.pictures[3]->layOneToOne());
    b.above = Sprite::createWithTexture(picture);
    b.above->setPosition(300.5f, 400.5f);
    b.above->setScale(3.1f);
    b.parent->addChild(b.above, 100);
    return b;
}

// The frame drawn with the backdrop's run drawn as it is, then the backdrop set again.
std::vector<uint8_t> drawnAsItIs(const Backdrop& b) {
    // Taking the backdrop off makes the run draw node by node, which gives the reference for the
    // current state of the scene. Setting it again does not bring a laid picture back at once:
    // tests wait with flattens() before they rely on one.
    b.parent->setStillBackdrop(nullptr, nullptr);
    std::vector<uint8_t> frame = drawnScreen();
    b.parent->setStillBackdrop(b.background, b.pictures.back());
    return frame;
}

// Frames until the backdrop lays its picture (a few).
bool flattens(const Backdrop& b) {
    // Stops at the first frame after which the backdrop is flat, and gives up after five. A
    // backdrop must have been set on the parent, since it is used without a check. The tests use
    // it both ways, to wait for a picture and to show that none is made.
    for (int i = 0; i < 5; ++i) {
        drawnScreen();
        if (b.parent->getStillBackdrop()->isFlat()) return true;
    }
    return false;
}

// The contract of the still backdrop: once laid, its picture gives the same bytes as the run it
// stands for, and any change inside the run shows in the very next frame. A table of changes, each
// with its undo, is checked against the run drawn node by node.
TEST_F(RenderTest, AStillBackdropIsTheSameBytesAsItsRunAndShowsEveryChangeAtOnce) {
    const Backdrop b = backdropScene();
    renderer().resetStats();
    const std::vector<uint8_t> asItIs = drawnScreen();
    const unsigned callsAsItIs = renderer().stats().drawCalls;
    // Taken before the backdrop exists, so that the growth afterwards is its picture alone: 768 ×
    // 1024 × 4 = 3 145 728 bytes of colour, or 6 bytes a pixel where two bytes of depth come with
    // it.
    const size_t bytesBefore = FrameBuffer::liveBytes();
    b.parent->setStillBackdrop(b.background, b.pictures.back());
    ASSERT_TRUE(flattens(b));
    // Where the driver copies the picture onto the window, it carries a depth buffer too.
    const bool copied = gl::copiesTargetsToTheWindow();
    EXPECT_EQ(FrameBuffer::liveBytes(), bytesBefore + 768 * 1024 * (copied ? 6 : 4))
        << "one picture of the screen";
    renderer().resetStats();
    EXPECT_EQ(drawnScreen(), asItIs);
    EXPECT_TRUE(b.parent->getStillBackdrop()->isFlat());
    // The run is one copy; the picture above it still draws.
    EXPECT_EQ(renderer().stats().drawCalls, 2u);
    EXPECT_EQ(renderer().stats().copies, copied ? 1u : 0u);
    EXPECT_LT(renderer().stats().drawCalls, callsAsItIs);

    Texture2D* other = cachedPicture(opaquePicture(20, 16), 20, 16, "backdrop other picture");
    // Goes in at order 15, between the pictures at 10 and 20. It overlaps the second one, so
    // drawing it before or after the run instead of inside it would give other pixels.
    Sprite* between = Sprite::createWithTexture(b.pictures[0]->getTexture());
    between->setPosition(380.5f, 500.5f);
    between->setScale(3);
    Sprite* held = Sprite::createWithTexture(b.pictures[0]->getTexture());
    held->setPosition(10, 10);
    struct Change {
        const char* name;
        std::function<void()> make, undo;
    };
    Sprite* p = b.pictures[1];
    const Change changes[] = {
        {"a picture moved", [&] { p->setPosition(401.75f, 300.5f); },
         [&] { p->setPosition(400.75f, 300.5f); }},
        {"the parent moved", [&] { b.parent->setPositionX(2); }, [&] { b.parent->setPositionX(0); }},
        {"the holder moved", [&] { b.holder->setPositionY(-3); }, [&] { b.holder->setPositionY(0); }},
        {"another picture", [&] { p->setTexture(other); },
         [&] { p->setTexture(b.pictures[0]->getTexture()); }},
        {"another rectangle", [&] { p->setTextureRect(Rect(2, 3, 14, 10)); },
         [&] { p->setTextureRect(Rect(0, 0, 20, 16)); }},
        {"flipped back", [&] { p->setFlippedX(false); }, [&] { p->setFlippedX(true); }},
        {"tinted",
         [&] {
             p->setColor(Color3B{90, 255, 90});
         },
         [&] { p->setColor(Color3B::WHITE); }},
        {"faded", [&] { p->setOpacity(100); }, [&] { p->setOpacity(255); }},
        {"the background faded", [&] { b.background->setOpacity(200); },
         [&] { b.background->setOpacity(255); }},
        {"hidden", [&] { p->setVisible(false); }, [&] { p->setVisible(true); }},
        {"another blend", [&] { p->setBlendFunc(BlendFunc::ADDITIVE); },
         [&] { p->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED); }},
        {"a child added", [&] { p->addChild(held); }, [&] { held->removeFromParentAndCleanup(false); }},
        {"a member removed",
         [&] {
             // The parent's reference goes with the removal. The extra one taken here keeps the
             // picture alive until the undo puts it back.
             p->retain();
             p->removeFromParentAndCleanup(false);
         },
         [&] {
             // Order 20 is the one the scene was built with; another would change the drawing
             // order and the frame after the undo would not match. The release comes after the
             // parent holds the picture again.
             b.parent->addChild(p, 20);
             p->release();
         }},
        {"a picture drawn between", [&] { b.parent->addChild(between, 15); },
         [&] { between->removeFromParentAndCleanup(false); }},
        {"a colour drawn between",
         [&] {
             // The tag of 7 is how the undo finds a layer that no variable keeps.
             b.parent->addChild(LayerColor::create(Color4B{0, 0, 0, 90}, 300, 300), 15, 7);
         },
         [&] { b.parent->removeChildByTag(7); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // The backdrop has to be flat before the change, or the step would test a run that was
        // being drawn node by node anyway.
        ASSERT_TRUE(flattens(b));
        c.make();
        const std::vector<uint8_t> changed = drawnScreen();
        // The frame with the change in it must already have left the laid picture; one frame late
        // would show stale pixels.
        EXPECT_FALSE(b.parent->getStillBackdrop()->isFlat());
        // Guards the table itself: a change that alters nothing on screen would let a stale
        // backdrop pass the comparison below.
        EXPECT_NE(changed, asItIs);
        EXPECT_EQ(changed, drawnAsItIs(b));
        c.undo();
        // Compared in the first frame after the undo, without waiting for the picture to be laid
        // again.
        EXPECT_EQ(drawnScreen(), asItIs);
    }
    // Standing still again, it is drawn anew and is the same bytes again.
    ASSERT_TRUE(flattens(b));
    EXPECT_EQ(drawnScreen(), asItIs);
}

TEST_F(RenderTest, AStillBackdropLetsItsPictureGoAndDrawsAsItIsWhereItCannotBeOnePicture) {
    const Backdrop b = backdropScene();
    const size_t bytesBefore = FrameBuffer::liveBytes();
    b.parent->setStillBackdrop(b.background, b.pictures.back());
    // Changing every frame for half a second: the picture goes.
    ASSERT_TRUE(flattens(b));
    // The picture is given a new x in each of the 30 frames, from 400 to 429, so the run does not
    // stand still long enough to be laid again, and the unused picture is given back.
    for (int i = 0; i < 30; ++i) {
        b.pictures[1]->setPositionX(400.f + float(i));
        drawnScreen();
    }
    EXPECT_FALSE(b.parent->getStillBackdrop()->holdsPicture());
    EXPECT_EQ(FrameBuffer::liveBytes(), bytesBefore);
    // And when the screen goes.
    ASSERT_TRUE(flattens(b));
    // Removing the parent drops the scene's reference. This one keeps the node, so the test can
    // see that the memory went because it left the screen and not because the node was destroyed.
    b.parent->retain();
    b.parent->removeFromParent();
    EXPECT_EQ(FrameBuffer::liveBytes(), bytesBefore);
    Director::getInstance()->getRunningScene()->addChild(b.parent);
    b.parent->release();

    struct Refusal {
        const char* name;
        std::function<void()> make, undo;
    };
    // These are states in which one opaque picture cannot stand for the run. A background at scale
    // 0.98 is 752.64 wide, for example, which leaves a strip of 7.68 pixels bare at either side.
    const Refusal refusals[] = {
        {"the background short of the screen", [&] { b.background->setScale(0.98f); },
         [&] { b.background->setScale(1); }},
        {"the background turned", [&] { b.background->setRotation(10); },
         [&] { b.background->setRotation(0); }},
        {"a picture not premultiplied",
         [&] { b.pictures[2]->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED); },
         [&] { b.pictures[2]->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED); }},
        {"a render target's picture", [&] { b.parent->addChild(RenderTexture::create(8, 8), 15, 7); },
         [&] { b.parent->removeChildByTag(7); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        r.make();
        // Draws the reference first and leaves the backdrop set again, which flattens() on the
        // next line needs.
        const std::vector<uint8_t> asItIs = drawnAsItIs(b);
        EXPECT_FALSE(flattens(b));
        EXPECT_EQ(drawnScreen(), asItIs);
        r.undo();
    }
}

// A picture like a title's lettering: smooth colours, and edges that fade out over a few texels.
std::vector<uint8_t> softPicture(int w, int h) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance in texels to the nearest edge. From 0 to 5 the alpha is that distance ×
            // 42, so 0, 42, 84, 126, 168 and 210; from 6 inwards it is 255 or, in some patches,
            // 170. Colours are multiplied by it to stay premultiplied.
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const auto a = uint8_t(edge >= 6 ? ((x / 9 + y / 7) % 4 ? 255 : 170) : edge * 42);
            rgba.insert(rgba.end(), {uint8_t((x * 7 + y) % 256 * a / 255), uint8_t(y * 5 % 256 * a / 255),
                                     uint8_t((x ^ y) * a / 255), a});
        }
    return rgba;
}

// Filtered and turned pictures are where a run drawn into a picture first could differ by a
// rounding step from one drawn straight to the window. The check is for no differing byte at all,
// at two window sizes.
TEST_F(RenderTest, TurnedAndScaledPicturesComeOutOfAStillBackdropByteForByte) {
    const struct { int width, height; } screens[] = {{768, 1024}, {240, 320}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        const auto w = float(screen.width), h = float(screen.height);
        if (screen.width != 768) {
            // The old host is destroyed before the new one is made. Assigning alone would build
            // the second while the first was still alive.
            host.reset();
            desktop::HostOptions options;
            options.dataDir = dataDir.string();
            options.windowWidth = screen.width, options.windowHeight = screen.height;
            host = std::make_unique<desktop::Host>(options);
            ASSERT_TRUE(host->start(new test_support::BlankApp));
            // The design size equals the window's, so one world unit stays one pixel in the small
            // window as well.
            Director::getInstance()->getOpenGLView()->setDesignResolutionSize(w, h,
                                                                              ResolutionPolicy::EXACT_FIT);
            host->step(1);
        }
        Node* parent = Node::create();
        Director::getInstance()->getRunningScene()->addChild(parent);
        const std::string size = std::to_string(screen.width);
        Sprite* background = Sprite::createWithTexture(cachedPicture(
            opaquePicture(screen.width, screen.height), screen.width, screen.height, "bg " + size));
        background->setPosition(w / 2, h / 2);
        parent->addChild(background);
        Texture2D* soft = cachedPicture(softPicture(180, 96), 180, 96, "soft picture");
        // Turned as a title settles (one degree off level) or swings, scaled as the screens scale
        // their pictures, at places off the pixel grid.
        const struct {
            // x and y are fractions of the screen, so the same table serves both sizes.
            float rotation, scale, x, y;
        } pictures[] = {{-1, 1, 0.85f, 0.84f},   {50, 1, 0.3f, 0.6f},          {-1, 1.15f, 0.5f, 0.3f},
                        {0, 1.15f, 0.2f, 0.15f}, {13.7f, 0.3125f, 0.7f, 0.5f}, {0, 0.3125f, 0.1f, 0.9f}};
        Sprite* last = nullptr;
        for (const auto& p : pictures) {
            last = Sprite::createWithTexture(soft);
            last->setAnchorPoint(Vec2(0.85f, 1.0f));
            // The fractions added here keep the anchor off whole pixels whatever the product
            // gives.
            last->setPosition(p.x * w + 0.37f, p.y * h + 0.61f);
            last->setRotation(p.rotation);
            // The scale follows the width of the window: at 240 the factor is 240 / 768 = 0.3125,
            // and a scale of 1.15 becomes 0.359.
            last->setScale(p.scale * w / 768);
            parent->addChild(last);
        }
        const std::vector<uint8_t> direct = drawnScreen();
        parent->setStillBackdrop(background, last);
        bool flat = false;
        for (int i = 0; i < 5 && !flat; ++i) {
            drawnScreen();
            flat = parent->getStillBackdrop()->isFlat();
        }
        ASSERT_TRUE(flat);
        const std::vector<uint8_t> laid = drawnScreen();
        // The count below walks the second picture to the length of the first, so equal sizes are
        // a precondition and not just a check.
        ASSERT_EQ(laid.size(), direct.size());
        // Counts differing bytes: not_equal_to gives 1 for each pair that differs and plus adds
        // them up, starting from zero.
        const auto differing = std::inner_product(laid.begin(), laid.end(), direct.begin(), size_t(0),
                                                  std::plus<>(), std::not_equal_to<>());
        EXPECT_EQ(differing, 0u) << "largest difference " << largestDifference(laid, direct);
    }
}

// A picture like the main screen's leg: opaque but for a clear corner at its top right.
std::vector<uint8_t> cornerClearPicture(int w, int h) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows run from the top, so this is the upper half from three tenths of the width on.
            // At 200 × 200 that is y below 100 and x from 60, which leaves an L of opaque pixels
            // inside a square rectangle.
            const bool clear = y < h / 2 && x >= w * 3 / 10;
            rgba.insert(rgba.end(), {uint8_t(clear ? 0 : 200 - x / 2), uint8_t(clear ? 0 : y), 0,
                                     uint8_t(clear ? 0 : 255)});
        }
    return rgba;
}

// Passers are members of the run that may move while the rest stays laid. That holds as long as a
// passer meets no pixel of something drawn after it, since it is now drawn on top. Two identical
// copies of the run, shown by turns, give the comparison frame by frame.
TEST_F(RenderTest, PassersMoveOverAStillBackdropWhereTheyMeetNothingDrawnAfterThem) {
    // Two copies of one run, shown in turn: one with a backdrop the title and the panel may pass over,
    // one drawn as it is. The title comes before the leg in the run, the panel last.
    Texture2D* background = cachedPicture(opaquePicture(768, 1024), 768, 1024, "passers background");
    Texture2D* legPicture = cachedPicture(cornerClearPicture(200, 200), 200, 200, "passers leg");
    Texture2D* soft = cachedPicture(softPicture(180, 96), 180, 96, "soft picture");
    struct Copy {
        Node* parent;
        Sprite *title, *leg, *panel;
    };
    std::vector<Copy> copies;
    for (int k = 0; k < 2; ++k) {
        Copy c{Node::create(), Sprite::createWithTexture(soft), Sprite::createWithTexture(legPicture),
               Sprite::createWithTexture(soft)};
        Sprite* bg = Sprite::createWithTexture(background);
        bg->setPosition(384, 512);
        c.title->setAnchorPoint(Vec2(0.85f, 1.0f));
        c.title->setScale(0.5f);
        c.leg->setPosition(400, 300);  // x 300 to 500, y 200 to 400; clear above y 300 right of x 360
        for (Sprite* s : {bg, c.title, c.leg, c.panel}) c.parent->addChild(s);
        // Just the first copy gets a backdrop. The third argument lists the members that may pass
        // over it; the background is not among them.
        if (k == 0) c.parent->setStillBackdrop(bg, c.panel, {c.title, c.leg, c.panel});
        Director::getInstance()->getRunningScene()->addChild(c.parent);
        copies.push_back(c);
    }
    // Shows one copy and hides the other, then draws. The hidden copy keeps its positions, so both
    // can be moved together and drawn one after the other.
    const auto shown = [&](size_t k) {
        for (size_t i = 0; i < copies.size(); ++i) copies[i].parent->setVisible(i == k);
        return drawnScreen();
    };
    StillBackdrop& backdrop = *copies[0].parent->getStillBackdrop();
    // In the last case the title is 90 × 48 with its anchor at 0.85 of the width, so in the first
    // frame it starts at 437.5 − 76.5 = 361, while the leg's upper part ends at 360. One pixel
    // apart is still too close to count as clear of it. The second case shows that the leg's
    // pixels decide and not its rectangle.
    const struct {
        const char* name;
        Vec2 title;
        float rotation;
        bool flat;
    } cases[] = {
        {"the title far from the leg", {600, 900}, 50, true},
        {"the title over the leg's clear corner, inside its rectangle", {470, 396}, -4, true},
        {"the title onto the leg's pixels", {420, 330}, -20, false},
        {"the title a pixel from the leg's pixels", {437.5f, 358}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both move every frame; the panel, last in the run, over the leg.
        for (int frame = 0; frame < 6; ++frame) {
            for (const Copy& copy : copies) {
                // The title goes through three poses and starts over, so it moves from every frame
                // to the next but stays near the place the case is about. The panel moves on
                // steadily.
                copy.title->setPosition(c.title + Vec2(0.37f, -0.21f) * float(frame % 3));
                copy.title->setRotation(c.rotation + 0.7f * float(frame % 3));
                copy.panel->setPosition(Vec2(330.5f, 250.25f) + Vec2(3.1f, 1.3f) * float(frame));
            }
            const std::vector<uint8_t> withBackdrop = shown(0), asItIs = shown(1);
            EXPECT_EQ(withBackdrop, asItIs) << "frame " << frame;
        }
        // The bytes must match either way; this tells whether they came from the laid picture with
        // the passers on top or from the run drawn node by node.
        EXPECT_EQ(backdrop.isFlat(), c.flat);
    }
    // Standing still, the two join the picture: the screen is one copy.
    for (int frame = 0; frame < 4; ++frame) shown(0);
    renderer().resetStats();
    const std::vector<uint8_t> settled = shown(0);
    EXPECT_TRUE(backdrop.isFlat());
    EXPECT_EQ(renderer().stats().drawCalls, 1u);
    EXPECT_EQ(settled, shown(1));
    for (const Copy& copy : copies) copy.parent->removeFromParent();
}

// A quad that covers its whole target and hides what is below lets the queue drop the earlier
// quads of that target. It must not do so when the cover lets something through, by its opacity or
// by the colour mask, and it must leave other targets alone.
TEST_F(RenderTest, WhatAFullOpaqueQuadCoversIsNeverDrawn) {
    RefPtr<Texture2D> red(solidTexture({255, 0, 0, 255})), blue(solidTexture({0, 0, 255, 255})),
        green(solidTexture({0, 128, 0, 128}));
    RenderTexture* rt = RenderTexture::create(16, 16);
    RenderTexture* inner = RenderTexture::create(8, 8);
    struct Case {
        const char* name;
        uint8_t coverOpacity;
        bool alphaOnly;
        unsigned quads;  // the red, the cover and the green
    };
    const Case cases[] = {
        {"opaque cover", 255, false, 2},
        {"translucent cover", 254, false, 3},
        {"alpha-only cover", 255, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer& r = renderer();
        // Sends out what is still queued, so the counters set to zero next belong to this case
        // alone.
        r.render();
        r.resetStats();
        rt->beginWithClear(1, 1, 1, 1);
        spriteOver(red.get(), 0, 0, 16, 16)->visit();
        inner->beginWithClear(0, 0, 0, 0);  // drawing into another target in between stays
        spriteOver(red.get(), 0, 0, 8, 8)->visit();
        inner->end();
        if (c.alphaOnly) r.setColorMask(false, false, false, true);
        // Runs from −2 to 18 and so reaches past the 16 × 16 target on every side.
        Sprite* cover = spriteOver(blue.get(), -2, -2, 20, 20);
        cover->setOpacity(c.coverOpacity);
        cover->visit();
        r.setColorMask(true, true, true, true);
        spriteOver(green.get(), 4, 4, 4, 4)->visit();
        rt->end();
        // The one added is the red square drawn into the inner target. With the opaque cover the
        // total is 3: that square, the cover and the green one, while the red below the cover is
        // gone.
        EXPECT_EQ(r.stats().quads, c.quads + 1);
        RefPtr<Image> image(rt->newImage(true));
        image->release();
        RefPtr<Image> innerImage(inner->newImage(true));
        innerImage->release();
        EXPECT_EQ(innerImage->pixelAt(4, 4), (Color4B{255, 0, 0, 255}));
        // The green sprite covers 4 to 8 in both directions from the bottom left. Row 10 from the
        // top is the sixth from the bottom, so the second pixel lies inside it and the first one
        // outside.
        const Color4B corner = image->pixelAt(1, 1), middle = image->pixelAt(5, 10);
        if (c.alphaOnly) {
            EXPECT_EQ(corner, (Color4B{255, 0, 0, 255}));
        } else {
            EXPECT_NEAR(corner.b, c.coverOpacity, 1);
            EXPECT_NEAR(corner.r, 255 - c.coverOpacity, 1);
            EXPECT_NEAR(middle.g, 128, 1);
        }
    }
    // On screen: an opaque full-screen picture drops the frame's clear and what lies under it.
    Scene* scene = Director::getInstance()->getRunningScene();
    scene->addChild(spriteOver(red.get(), 100, 100, 50, 50));
    scene->addChild(spriteOver(blue.get(), 0, 0, 768, 1024));
    host->step(1);
    // The red square lies wholly under the blue one, so a single quad is left of the frame.
    EXPECT_EQ(renderer().stats().quads, 1u);
    EXPECT_NEAR(renderer().stats().coveredPixels, 768.0 * 1024.0, 1);
}

TEST_F(RenderTest, PicturesOfOneColourDrawTheSamePixelsAsPlainColour) {
    // The reference differs in one corner texel, so it is sampled as a picture; that corner lies far
    // outside the target.
    const auto picture = [](Color4B premultiplied, bool oddCorner) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 64; ++i)
            rgba.insert(rgba.end(), {premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a});
        // Changing the lowest bit of one byte is enough to make the texture count as more than one
        // colour, and it stays a valid colour for the eye and the blend.
        if (oddCorner) rgba[0] = uint8_t(premultiplied.r ^ 1);
        return textureOf(std::move(rgba), 8, 8);
    };
    RefPtr<Texture2D> background = textureOf(marginedPicture(), 20, 16);
    struct Case {
        const char* name;
        Color4B colour;  // premultiplied
        uint8_t opacity;
        BlendFunc blend;
    };
    const Case cases[] = {
        {"translucent veil", {14, 7, 28, 140}, 255, BlendFunc::ALPHA_PREMULTIPLIED},
        {"opaque", {200, 100, 50, 255}, 255, BlendFunc::ALPHA_PREMULTIPLIED},
        {"additive", {90, 30, 0, 90}, 255, BlendFunc::ADDITIVE},
        {"faded (stays a picture)", {14, 7, 28, 140}, 200, BlendFunc::ALPHA_PREMULTIPLIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture2D> uniform = picture(c.colour, false), reference = picture(c.colour, true);
        EXPECT_TRUE(uniform->isUniform());
        EXPECT_FALSE(reference->isUniform());
        std::vector<uint8_t> pixels[2];
        for (int i = 0; i < 2; ++i) {
            RenderTexture* rt = RenderTexture::create(64, 64);
            Sprite* under = spriteOver(background.get(), 0, 0, 64, 64);
            Sprite* veil = Sprite::createWithTexture(i == 0 ? uniform.get() : reference.get());
            // The 8 × 8 picture becomes 162.4 wide, about 20 pixels a texel, from −48.8 to 113.6
            // across. The odd texel at its top left ends at x −28.5, well away from the 64 × 64
            // target even with filtering.
            veil->setScale(20.3f);
            veil->setPosition(32.4f, 31.7f);
            veil->setOpacity(c.opacity);
            veil->setBlendFunc(c.blend);
            rt->beginWithClear(0.2f, 0.1f, 0.3f, 1);
            under->visit();
            veil->visit();
            rt->end();
            RefPtr<Image> image(rt->newImage(true));
            image->release();
            pixels[i] = image->getData();
        }
        // Byte for byte, without tolerance: going out as plain colour is an optimisation that must
        // not show.
        EXPECT_EQ(pixels[0], pixels[1]);
    }
    // As plain colour, two pictures of different colours in a row go out in one draw call.
    RefPtr<Texture2D> a = picture({10, 20, 30, 100}, false), b = picture({40, 0, 0, 40}, false);
    Scene* scene = Director::getInstance()->getRunningScene();
    scene->addChild(spriteOver(a.get(), 0, 0, 300, 300));
    scene->addChild(spriteOver(b.get(), 100, 100, 300, 300));
    host->step(1);
    EXPECT_EQ(renderer().stats().quads, 2u);
    EXPECT_EQ(renderer().stats().drawCalls, 1u);
}

// The opaque parts of a picture hide what was queued below them. Quads laid texel for texel and
// plain colour are cut round that area, quads wholly under it are emptied, and quads sampled
// linearly stay whole because cutting them could alter the filtering. The pixels must be those of
// a frame drawn without any of this.
TEST_F(RenderTest, WhatAnOpaqueMiddleHidesIsNotDrawnAndThePixelsStay) {
    const auto pictureOf = [](int w, int h, const std::function<Color4B(int, int)>& pixel) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color4B c = pixel(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        return textureOf(std::move(rgba), w, h);
    };
    // A 96 × 96 card: a translucent frame six texels wide round an opaque patterned middle.
    RefPtr<Texture2D> card = pictureOf(96, 96, [](int x, int y) {
        const bool frame = x < 6 || y < 6 || x >= 90 || y >= 90;
        return frame ? Color4B{0, 0, 100, 100} : Color4B{uint8_t(x * 3), uint8_t(y * 3), 90, 255};
    });
    RefPtr<Texture2D> floor = pictureOf(128, 128, [](int x, int y) {
        return Color4B{uint8_t(x * 2), uint8_t(255 - y), uint8_t((x ^ y) & 0xff), 255};
    });
    RefPtr<Texture2D> plain = pictureOf(4, 4, [](int, int) { return Color4B{30, 160, 60, 255}; });
    RefPtr<Texture2D> margined = textureOf(marginedPicture(), 20, 16);
    // The opaque middle is 6 to 90. The block from 4 to 8 still holds two frame texels and the one
    // from 88 to 92 holds some as well, so whole opaque blocks run from 8 to 88, which is 80 wide.
    EXPECT_TRUE(card->getOpaqueRects()[0].equals(Rect(8, 8, 80, 80))) << "in whole blocks of 4 × 4";
    // Two opaque squares apart, the larger first; nothing else.
    RefPtr<Texture2D> pair = pictureOf(100, 40, [](int x, int y) {
        // 40 × 40 = 1600 texels against 32 × 32 = 1024, which gives the order of the two
        // rectangles below. A slot that is not needed holds an empty rectangle.
        const bool opaque = (x >= 4 && x < 44 && y >= 0 && y < 40) || (x >= 60 && x < 92 && y >= 4 && y < 36);
        return opaque ? Color4B{200, 0, 0, 255} : Color4B{0, 0, 0, 0};
    });
    EXPECT_TRUE(pair->getOpaqueRects()[0].equals(Rect(4, 0, 40, 40)));
    EXPECT_TRUE(pair->getOpaqueRects()[1].equals(Rect(60, 4, 32, 32)));
    EXPECT_TRUE(pair->getOpaqueRects()[2].equals(Rect::ZERO));

    struct Case {
        const char* name;
        Vec2 cardAt;
        float cardScale;
        // How many more quads the first pass counts as culled than the reference.
        unsigned hiddenQuads;  // emptied: the small picture wholly under the card's middle
    };
    const Case cases[] = {
        {"card texel for texel", {64, 64}, 1, 1},
        {"card scaled and sampled linearly", {63.6f, 64.3f}, 1.3f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels[2];
        Renderer::Stats stats[2];
        for (int i = 0; i < 2; ++i) {
            Renderer& r = renderer();
            r.render();
            r.resetStats();
            RenderTexture* rt = RenderTexture::create(128, 128);
            rt->beginWithClear(0.2f, 0.1f, 0.3f, 1);
            spriteOver(floor.get(), 0, 0, 128, 128)->visit();                   // texel for texel: cut round
            spriteOver(plain.get(), 10, 40, 70, 50)->visit();                   // plain colour: cut round
            Sprite* linear = spriteOver(margined.get(), 90.3f, 20.6f, 50, 40);  // sampled linearly: stays
            linear->visit();
            // Spans 55.2 to 75.2 by 58.7 to 72.7. The card's opaque middle is 24 to 104 in the
            // first case and about 11.6 to 115.6 across in the second, so it hides this one in
            // both.
            Sprite* small = spriteOver(margined.get(), 55.2f, 58.7f, 20, 14);  // wholly under: emptied
            small->visit();
            if (i == 1) {
                // The reference: the card goes out in a later batch, so nothing queued is looked under.
                rt->end();
                r.render();
                // Opened again without a clear, so the card lands on what the earlier batch left
                // there.
                rt->begin();
            }
            Sprite* top = Sprite::createWithTexture(card.get());
            top->setPosition(c.cardAt);
            top->setScale(c.cardScale);
            top->visit();
            rt->end();
            r.render();
            stats[i] = r.stats();
            RefPtr<Image> image(rt->newImage(true));
            image->release();
            pixels[i] = image->getData();
        }
        EXPECT_EQ(pixels[0], pixels[1]);
        EXPECT_EQ(stats[0].culled, stats[1].culled + c.hiddenQuads);
        // The saving has to exceed 3600 pixels. The hidden middle of the card is at least 80 × 80,
        // and the floor alone lies under all of it.
        EXPECT_LT(stats[0].coveredPixels, stats[1].coveredPixels - 60.0 * 60.0);
        // Cutting a quad into parts adds quads but must not break up the draws.
        EXPECT_EQ(stats[0].drawCalls, stats[1].drawCalls);
    }
}

// A render texture keeps track of the area that was drawn into, and its own sprite covers that
// part alone. For a large, mostly empty target this saves most of the blending.
TEST_F(RenderTest, RenderTexturesShowOnlyWhatWasDrawnIntoThem) {
    RefPtr<Texture2D> red(solidTexture({255, 0, 0, 255}));
    RenderTexture* rt = RenderTexture::create(200, 100);
    rt->setPosition(384, 512);
    Director::getInstance()->getRunningScene()->addChild(rt);
    rt->beginWithClear(0, 0, 0, 0);
    spriteOver(red.get(), 150, 10, 20, 30)->visit();  // texels 150..170 × 10..40
    rt->end();
    host->step(1);
    // The red sprite is 20 × 30; one texel more on each side makes 22 × 32 = 704 pixels instead of
    // the 20 000 of the whole texture.
    EXPECT_NEAR(renderer().stats().coveredPixels, 22.0 * 32.0, 1) << "a texel of fringe around it";
    int w = 0, h = 0;
    std::vector<uint8_t> screen = renderer().readScreenPixels(&w, &h);
    const auto red_at = [&](int x, int y) { return screen[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4]; };
    // The texture is 200 × 100 and centred at 384, 512, so its corner is at 284, 462. Texel 160,
    // 25 lies within the red, and texel 140, 25 to the left of it.
    EXPECT_EQ(red_at(284 + 160, 462 + 25), 255);
    EXPECT_EQ(red_at(284 + 140, 462 + 25), 0);
    // Clearing to transparent also empties the recorded area, so the next frame has no quad for
    // this texture.
    rt->clear(0, 0, 0, 0);
    host->step(1);
    EXPECT_EQ(renderer().stats().quads, 0u);
}

// A picture stored as the window is, laid onto the window texel for texel, is copied there where the
// driver can: whole, in parts, partly off the screen, past a quad the queue emptied. Off the pixel
// grid, scaled or tinted it is drawn. The window's pixels are the picture's either way.
TEST_F(RenderTest, APictureStoredAsTheWindowIsCopiedOntoItWhereItIsLaidTexelForTexel) {
    constexpr int W = 768, H = 1024;
    // Filled with 255 first; the loop then overwrites everything but each fourth byte, so the
    // alpha stays opaque.
    std::vector<uint8_t> pattern(size_t(W) * H * 4, 255);
    for (size_t i = 0; i < pattern.size(); ++i)
        if (i % 4 != 3) pattern[i] = uint8_t((i * 2654435761u) >> 24);
    RefPtr<Texture2D> source = textureOf(pattern, W, H);
    // Lives on the stack while its texture is used by queued quads, so the test renders what it
    // queued before the scope ends.
    FrameBuffer picture(W, H, FrameBuffer::Rows::AsTheWindow);
    Renderer& r = renderer();
    const Rect screen(0, 0, W, H);
    const Color4F clear{0, 0, 0, 0};
    r.pushTarget(&picture, &clear);
    // Lays the source texture; `lay` below does the same for the target's own texture. They differ
    // in the argument for the row order, which for the target depends on how this platform stores
    // rows like the window's.
    const auto layFile = [&](const Rect& pixels, const Rect& texels) {
        return laid_texels::texelForTexel(pixels, texels, Size(W, H), false, Color4B::WHITE);
    };
    // Blending is off, so the target receives the pattern's bytes exactly. All later comparisons
    // are against those bytes.
    r.addQuad(layFile(screen, screen), source.get(), BlendFunc::DISABLE);
    r.popTarget();
    r.render();
    picture.texture()->setContentFlags(false, true);
    const bool copies = gl::copiesTargetsToTheWindow();
    const auto lay = [&](const Rect& pixels, const Rect& texels, Color4B colour = Color4B::WHITE) {
        return laid_texels::texelForTexel(pixels, texels, Size(W, H), !picture.topRowFirst(), colour);
    };
    // Where each case's texels land (window pixels from the top left, texels from the top left).
    struct Part {
        Rect pixels, texels;
    };
    const struct {
        const char* name;
        std::vector<Part> parts;
        bool copied;
    } cases[] = {
        {"the whole screen", {{screen, screen}}, true},
        {"two parts, one of them moved",
         {{Rect(0, 0, W, 600), Rect(0, 0, W, 600)}, {Rect(100, 700, 300, 200), Rect(40, 612, 300, 200)}},
         true},
        {"partly off the screen", {{Rect(-50, 900, 400, 300), Rect(10, 20, 400, 300)}}, true},
        {"half a pixel off", {{Rect(10.5f, 10, 200, 200), Rect(0, 0, 200, 200)}}, false},
        {"scaled", {{Rect(10, 10, 400, 400), Rect(0, 0, 200, 200)}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.resetStats();
        r.clear(Color4F{0, 0, 0, 1});
        for (const Part& part : c.parts) {
            // Rects are from the top left; the world's y runs up.
            const Rect world(part.pixels.origin.x, H - part.pixels.getMaxY(), part.pixels.size.width,
                             part.pixels.size.height);
            r.addQuad(lay(world, part.texels), picture.texture(), BlendFunc::ALPHA_PREMULTIPLIED);
        }
        r.render();
        const std::vector<uint8_t> shown = r.readScreenPixels(nullptr, nullptr);
        ASSERT_EQ(shown.size(), pattern.size());
        size_t differing = 0;
        for (const Part& part : c.parts) {
            const auto scale = part.texels.size.width / part.pixels.size.width;
            // The loops stay inside the window. For the part at x −50, y 900 with 400 × 300 pixels
            // they visit x 0 to 349 and y 900 to 1023.
            for (int y = std::max(0, int(part.pixels.getMinY())); y < std::min(H, int(part.pixels.getMaxY()));
                 ++y)
                for (int x = std::max(0, int(std::ceil(part.pixels.getMinX())));
                     x < std::min(W, int(part.pixels.getMaxX())); ++x) {
                    // A part that is scaled or lies half a pixel off has no texel that answers to
                    // one pixel, so for those cases the number of copies is what gets checked.
                    if (scale != 1 || part.pixels.origin.x != std::floor(part.pixels.origin.x)) continue;
                    const size_t at = (size_t(y) * W + size_t(x)) * 4;
                    // The texel that belongs to the pixel: its offset in the part, added to the
                    // start of the texels. In the case partly off the screen, pixel 0, 900 shows
                    // texel 0 + 50 + 10 = 60 across and 0 + 20 = 20 down.
                    const size_t from =
                        (size_t(y - int(part.pixels.getMinY()) + int(part.texels.getMinY())) * W +
                         size_t(x - int(part.pixels.getMinX()) + int(part.texels.getMinX()))) *
                        4;
                    differing += !std::equal(&shown[at], &shown[at] + 4, &pattern[from]);
                }
        }
        EXPECT_EQ(differing, 0u);
        // One for the case with two parts as well, so the counter goes by runs of copied quads and
        // not by quads.
        EXPECT_EQ(r.stats().copies, copies && c.copied ? 1u : 0u);
    }
    // A quad the queue empties under an opaque one laid over it leaves the copy as it is.
    r.resetStats();
    r.clear(Color4F{0, 0, 0, 1});
    // Fills the lower 500 rows of the window with the pattern's rows 524 to 1023. The last quad
    // fills the 524 rows above with the rows from 0 on, so together they show the whole pattern.
    // The small quad in the middle lies entirely under that last one and leaves no trace.
    r.addQuad(lay(Rect(0, 0, W, 500), Rect(0, 524, W, 500)), picture.texture(),
              BlendFunc::ALPHA_PREMULTIPLIED);
    r.addQuad(lay(Rect(100, 600, 100, 100), Rect(0, 0, 100, 100)), picture.texture(),
              BlendFunc::ALPHA_PREMULTIPLIED);
    r.addQuad(layFile(Rect(0, 500, W, 524), Rect(0, 0, W, 524)), source.get(), BlendFunc::DISABLE);
    r.render();
    EXPECT_TRUE(r.readScreenPixels(nullptr, nullptr) == pattern);
    // The picture made from the pattern, large and opaque, is copied as well.
    EXPECT_EQ(r.stats().copies, copies ? 2u : 0u);
    // Tinted, the picture is drawn.
    r.resetStats();
    r.addQuad(lay(screen, screen, Color4B{255, 255, 255, 200}), picture.texture(),
              BlendFunc::ALPHA_PREMULTIPLIED);
    r.render();
    EXPECT_EQ(r.stats().copies, 0u);
}

TEST_F(RenderTest, ALargeOpaquePictureIsCopiedOntoTheWindowAndDrawsTheBytesOfOneStoredAsRgba) {
    constexpr int W = 768, H = 1024;
    // Every channel unlike its neighbours, so channels read in the wrong order show.
    const auto noise = [](int w, int h, uint8_t alpha) {
        // Fills with the alpha and then caps the colours at it, which keeps the picture
        // premultiplied. For an alpha of 254 a colour byte of 255 becomes 254.
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, alpha);
        for (size_t i = 0; i < rgba.size(); ++i)
            if (i % 4 != 3) rgba[i] = std::min(alpha, uint8_t((i * 2654435761u) >> 24));
        return rgba;
    };
    const std::vector<uint8_t> pattern = noise(W, H, 255);
    RefPtr<Texture2D> copied = textureOf(pattern, W, H);
    // The switch is global and is read while a texture is made. It is turned back on right after
    // the one texture that must be stored the usual way, or later textures would be made that way
    // too.
    Texture2D::setLargePicturesCopied(false);
    RefPtr<Texture2D> drawn = textureOf(pattern, W, H);
    Texture2D::setLargePicturesCopied(true);
    const bool copies = gl::copiesTargetsToTheWindow();
    EXPECT_EQ(copied->getWindowCopySource() != 0, copies);
    EXPECT_EQ(drawn->getWindowCopySource(), 0u);
    // A small picture, or one with a pixel that is not opaque, is stored as before.
    EXPECT_EQ(textureOf(noise(256, 256, 255), 256, 256)->getWindowCopySource(), 0u);
    // An alpha of 254 is close to opaque but not opaque, and that alone keeps this picture out
    // although it has the size.
    EXPECT_EQ(textureOf(noise(W, H, 254), W, H)->getWindowCopySource(), 0u);

    Node* parent = Node::create();
    Director::getInstance()->getRunningScene()->addChild(parent);
    Sprite* under = Sprite::createWithTexture(solidTexture(Color4B{40, 90, 160, 255}, 8, 8));
    under->setPosition(W / 2.f, H / 2.f);
    // 768 / 8 = 96 and 1024 / 8 = 128 stretch the 8 × 8 colour over the whole window, so faded and
    // added pictures have something below them to blend with.
    under->setScale(W / 8.f, H / 8.f);
    parent->addChild(under);
    const struct {
        const char* name;
        float x, y, rotation, scale;
        Color3B colour;
        uint8_t opacity;
        BlendFunc blend;
        // Whether the copyable texture should reach the window by a copy, given a driver that can.
        // It needs whole pixels, no scale or turn, no tint or fade, and a blend that simply
        // replaces.
        bool copied;
    } cases[] = {
        {"laid texel for texel", W / 2.f, H / 2.f, 0, 1, Color3B::WHITE, 255, BlendFunc::ALPHA_PREMULTIPLIED,
         true},
        {"moved by whole pixels, partly off the screen", W / 2.f + 100, H / 2.f - 300, 0, 1, Color3B::WHITE,
         255, BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"half a pixel off", W / 2.f + 0.5f, H / 2.f, 0, 1, Color3B::WHITE, 255,
         BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"scaled", W / 2.f, H / 2.f, 0, 1.15f, Color3B::WHITE, 255, BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"turned and shrunk", W * 0.4f, H * 0.6f, 13.7f, 0.6f, Color3B::WHITE, 255,
         BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"tinted", W / 2.f, H / 2.f, 0, 1, Color3B{200, 150, 255}, 255, BlendFunc::ALPHA_PREMULTIPLIED,
         false},
        {"faded", W / 2.f + 20, H / 2.f, 0, 1, Color3B::WHITE, 180, BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"added", W / 2.f, H / 2.f, 0, 1, Color3B::WHITE, 255, BlendFunc::ADDITIVE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> onWindow[2], inTarget[2];
        for (int i = 0; i < 2; ++i) {
            Sprite* s = Sprite::createWithTexture(i == 0 ? copied.get() : drawn.get());
            s->setPosition(c.x, c.y);
            s->setRotation(c.rotation);
            s->setScale(c.scale);
            s->setColor(c.colour);
            s->setOpacity(c.opacity);
            s->setBlendFunc(c.blend);
            // The same sprite is drawn into a render texture first, before it has a parent. This
            // shows that the different storage gives the same bytes when the picture is sampled
            // rather than copied to the window.
            inTarget[i] = shotOf(W, H, {0.2f, 0.1f, 0.3f, 0.6f}, [s] { s->visit(); }).pixels;
            parent->addChild(s);
            renderer().resetStats();
            onWindow[i] = drawnScreen();
            // The second texture was made with the switch off, so it must not be copied in any
            // case and serves as the reference.
            EXPECT_EQ(renderer().stats().copies, i == 0 && copies && c.copied ? 1u : 0u);
            // Taken out again, so the next sprite is drawn over the plain colour and not over this
            // one.
            parent->removeChild(s);
        }
        EXPECT_TRUE(onWindow[0] == onWindow[1])
            << "largest difference " << largestDifference(onWindow[0], onWindow[1]);
        EXPECT_TRUE(inTarget[0] == inTarget[1])
            << "largest difference " << largestDifference(inTarget[0], inTarget[1]);
    }
    parent->removeFromParent();
}

TEST_F(RenderTest, SteadyFramesAllocateNothingInTheRenderer) {
    if (!g_allocationsCounted) GTEST_SKIP() << "the sanitizer owns operator new";
    RefPtr<Texture2D> a(solidTexture({255, 0, 0, 255})), b(solidTexture({0, 0, 255, 128}));
    RenderTexture* rt = RenderTexture::create(32, 32);
    // A grid of 20 columns and 10 rows at steps of 30 with squares of 20, so no two touch and
    // draws may join across the whole grid. Square 45, for example, is at 5 × 30 = 150 and 2 × 30
    // = 60.
    std::vector<Quad> quads(200);
    for (size_t i = 0; i < quads.size(); ++i) {
        const float x = float(i % 20) * 30, y = float(i / 20) * 30;
        const Color4B white = Color4B::WHITE;
        quads[i] = {{{x, y}, white, 0, 1},
                    {{x + 20, y}, white, 1, 1},
                    {{x, y + 20}, white, 0, 0},
                    {{x + 20, y + 20}, white, 1, 0}};
    }
    // A picture laid texel for texel, and an opaque lid over its middle that it is cut round.
    std::vector<uint8_t> pattern(128 * 128 * 4, 255);
    // Changes the red byte alone, so the picture is not of one colour and is really drawn as a
    // picture. The other bytes stay 255 and it remains opaque.
    for (size_t i = 0; i < pattern.size(); i += 4) pattern[i] = uint8_t(i / 4 % 251);
    RefPtr<Texture2D> floor = textureOf(std::move(pattern), 128, 128);
    const auto square = [](float x, float y, float size, Color4B colour) {
        return Quad{{{x, y}, colour, 0, 1},
                    {{x + size, y}, colour, 1, 1},
                    {{x, y + size}, colour, 0, 0},
                    {{x + size, y + size}, colour, 1, 0}};
    };
    // The lid spans 620 to 700 within the floor's 600 to 728, so there is floor left on all four
    // sides of it.
    const Quad floorQuad = square(600, 600, 128, Color4B::WHITE), lid = square(620, 620, 80, {0, 90, 0, 255});
    Renderer& r = renderer();
    // Takes the renderer through its different paths in one frame: textured and plain quads,
    // cutting round an opaque one, another target, the colour mask, several quads at once and a
    // culled one. The data is made beforehand, so an allocation counted here comes from the
    // renderer or the render texture.
    const auto frame = [&] {
        r.resetStats();
        r.clear(Color4F{0, 0, 0, 1});
        for (size_t i = 0; i < quads.size(); ++i)
            r.addQuad(quads[i], i % 3 ? a.get() : b.get(), BlendFunc::ALPHA_PREMULTIPLIED);
        r.addQuad(floorQuad, floor.get(), BlendFunc::ALPHA_PREMULTIPLIED);
        r.addQuad(lid, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::Color);
        rt->beginWithClear(0, 0, 0, 0);
        r.setColorMask(false, false, false, true);
        r.addQuads(quads.data(), 10, a.get(), BlendFunc::DISABLE);
        r.setColorMask(true, true, true, true);
        rt->end();
        // A copy, so moving it off screen does not disturb the grid that the next frame uses
        // again.
        Quad parked = quads[0];
        for (auto* v : {&parked.bl, &parked.br, &parked.tl, &parked.tr}) v->position += Vec2(20000, 20000);
        r.addQuad(parked, a.get(), BlendFunc::ALPHA_PREMULTIPLIED);
        r.render();
    };
    for (int i = 0; i < 6; ++i)
        frame();  // the queues and every buffer of the executor's ring reach their size
    g_allocations = 0;
    g_countAllocations = true;
    for (int i = 0; i < 10; ++i) frame();
    // Counting stops before the expectation is evaluated, since googletest may allocate memory
    // itself.
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    // The parked quad, and 8 of the 10 quads drawn into the 32 × 32 render texture lie outside it.
    EXPECT_EQ(r.stats().culled, 9u);
    // That is 200 squares, 2 of the 10 in the render texture, 4 parts of the floor and the lid,
    // 207 in all.
    EXPECT_EQ(r.stats().quads, 200u + 10u - 8u + 4u + 1u) << "the picture in four parts round the lid";
    // The 200 squares, of two pictures by turns and apart, join into two draws.
    EXPECT_LT(r.stats().drawCalls, 10u);
}

// The same demand on a whole host step with a scene of sprites: traversal, culling and drawing
// together, not the renderer by itself.
TEST_F(RenderTest, IdleHostFramesAllocateNothing) {
    if (!g_allocationsCounted) GTEST_SKIP() << "the sanitizer owns operator new";
    RefPtr<Texture2D> texture(solidTexture({255, 0, 0, 255}));
    Scene* scene = Director::getInstance()->getRunningScene();
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::createWithTexture(texture.get());
        // Odd ones stand at 10, 30 and so on up to 490; the 25 even ones are outside the window,
        // so culling is part of the measured frames.
        s->setPosition(i % 2 ? 10.f * float(i) : 10000.f, 100);  // every other one parked
        scene->addChild(s);
    }
    // Lets the buffers grow to their size and the objects of the setup be released before counting
    // starts.
    host->step(5);
    g_allocations = 0;
    g_countAllocations = true;
    host->step(10);
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0u);
}

TEST_F(RenderTest, MissingOrBrokenPictureGivesOnePlaceholderAndOneLogLine) {
    auto& cache = TextureCache::getInstance();
    const std::string broken = (dataDir / "broken.png").string();
    // SetUp deleted the folder, so it may not exist yet.
    std::filesystem::create_directories(dataDir);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // cache opens the file.
    std::ofstream(broken) << "not a picture at all";
    for (const std::string& name : {std::string("no_such_picture.png"), broken}) {
        SCOPED_TRACE(name);
        logLines.clear();
        Texture2D* first = cache.addImage(name);
        // The second request must give the same texture and add no log line, so a picture missing
        // in every frame does not fill the log.
        Texture2D* again = cache.addImage(name);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, again);
        EXPECT_TRUE(first->isPlaceholder());
        EXPECT_GT(first->getPixelsWide(), 0);
        EXPECT_TRUE(first->isOpaque());
        ASSERT_EQ(logLines.size(), 1u);
        // rfind with a position of 0 can match at the start alone, so this asks whether the line
        // begins with the text. What follows the name is left open.
        EXPECT_EQ(logLines[0].rfind("TEXTURE: cannot load '" + name + "'", 0), 0u) << logLines[0];
    }
    // A sprite of a missing picture shows the placeholder's checks.
    Sprite* sprite = Sprite::create("no_such_picture.png");
    ASSERT_NE(sprite, nullptr);
    RenderTexture* rt = RenderTexture::create(64, 64);
    sprite->setPosition(32, 32);
    rt->beginWithClear(0, 0, 0, 0);
    sprite->visit();
    rt->end();
    RefPtr<Image> image(rt->newImage(true));
    image->release();
    // Two pixels of one row, eight apart, lie in checks of different colours.
    EXPECT_EQ(image->pixelAt(2, 2), (Color4B{255, 0, 255, 255}));
    EXPECT_EQ(image->pixelAt(10, 2), (Color4B{255, 255, 255, 255}));
}

// Works on the decoder alone and therefore without the fixture: no host, window or GL is started.
TEST(ImageDecode, JpegAndPngDecodeAndDamagedPicturesFailSafely) {
    Image jpeg;
    ASSERT_TRUE(jpeg.initWithImageFile(std::string(ENG_RESOURCES_DIR) + "/main_screen_bg.jpg"));
    EXPECT_EQ(jpeg.getWidth(), 768);
    EXPECT_EQ(jpeg.getHeight(), 1024);
    EXPECT_EQ(jpeg.pixelAt(10, 10).a, 255);

    const auto read = [](const std::string& name) {
        // A file that cannot be opened gives an empty vector, which the assertions after each read
        // turn into a failure. Otherwise a missing file would pass as a picture that was refused.
        std::ifstream in(std::string(ENG_TEST_DATA_DIR) + "/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    // A header claiming 10244 × 12079 pixels: refused before anything is decoded.
    const std::vector<uint8_t> huge = read("huge_header.jpg");
    ASSERT_FALSE(huge.empty());
    // At four bytes a pixel that size would need about 495 million bytes, so the refusal has to
    // come from the header.
    EXPECT_FALSE(Image().initWithImageData(huge.data(), huge.size()));
    // Quantisation and Huffman tables missing: refused, or decoded to a bounded picture, never a fault.
    const std::vector<uint8_t> noTables = read("missing_tables.jpg");
    ASSERT_FALSE(noTables.empty());
    Image damaged;
    // Both outcomes are accepted. What is fixed is that a picture reported as decoded has a buffer
    // that fits its width and height, since later code indexes by those.
    if (damaged.initWithImageData(noTables.data(), noTables.size())) {
        EXPECT_EQ(damaged.getData().size(), size_t(damaged.getWidth()) * size_t(damaged.getHeight()) * 4);
    }
    // A PNG header claiming 100000 × 100000 pixels.
    std::vector<uint8_t> png = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                13,   'I',  'H', 'D', 'R',  0,    1,    0x86, 0xa0, 0, 1,
                                0x86, 0xa0, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    EXPECT_FALSE(Image().initWithImageData(png.data(), png.size()));

    // A first IDAT chunk of no bytes (which stb_image would copy to a null pointer) is passed over: the
    // picture is the same as without it.
    const std::vector<uint8_t> emptyFirst = read("empty_first_idat.png");
    // Pins the file's length, because the offsets used next are counted by hand for this very
    // file.
    ASSERT_EQ(emptyFirst.size(), 122u);
    std::vector<uint8_t> without(emptyFirst);
    // The PNG signature takes 8 bytes and the IHDR chunk 4 + 4 + 13 + 4 = 25, so the next chunk
    // starts at 33. A chunk without data is 12 bytes long, so the empty one ends at 45.
    without.erase(without.begin() + 33, without.begin() + 45);
    Image a, b;
    ASSERT_TRUE(a.initWithImageData(emptyFirst.data(), emptyFirst.size()));
    ASSERT_TRUE(b.initWithImageData(without.data(), without.size()));
    EXPECT_EQ(a.getWidth(), 4);
    EXPECT_EQ(a.getData(), b.getData());
    EXPECT_EQ(a.pixelAt(3, 2), (Color4B{180, 120, 200, 225}));
}

TEST_F(RenderTest, SavedPngKeepsAlphaAndLoadsBack) {
    RenderTexture* rt = RenderTexture::create(6, 4);
    // Covers the left three of six columns. The colour is premultiplied, as render targets hold
    // it.
    Sprite* half = spriteOver(solidTexture({0, 0, 128, 128}), 0, 0, 3, 4);  // straight blue at alpha 128
    rt->beginWithClear(0, 0, 0, 0);
    half->visit();
    rt->end();
    ASSERT_TRUE(rt->saveToFile("saved.png"));
    const std::string path = FileUtils::getInstance().getWritablePath() + "saved.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    RefPtr<Image> loaded(new Image());
    loaded->release();
    ASSERT_TRUE(loaded->initWithImageFile(path));
    EXPECT_EQ(loaded->getWidth(), 6);
    EXPECT_EQ(loaded->getHeight(), 4);
    const Color4B left = loaded->pixelAt(1, 1), right = loaded->pixelAt(5, 1);
    // A PNG stores straight colour, so saving divides by the alpha: 128 × 255 / 128 = 255. Had the
    // premultiplied value been written as it was, 128 would come back here.
    EXPECT_NEAR(left.b, 255, 2);
    EXPECT_NEAR(left.a, 128, 2);
    EXPECT_EQ(right.a, 0);

    // Empties the log so that a line found afterwards comes from the save that fails.
    logLines.clear();
    EXPECT_FALSE(rt->saveToFile("no_such_folder/deeper/x.png"));
    EXPECT_FALSE(logLines.empty());
}

}  // namespace

// A picture with detail in every texel and on every edge (what the border must repeat), straight RGBA.
std::vector<uint8_t> busyPicture(int w, int h) {
    // The sums wrap at 256, so neighbouring texels differ strongly. Colours are not limited by the
    // alpha of 90, so users have to pass the picture on as not premultiplied wherever it keeps
    // that alpha.
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 37 + y * 11), p[1] = uint8_t(y * 53 + x * 5), p[2] = uint8_t((x ^ y) * 29);
            p[3] = uint8_t((x + y) % 4 == 0 ? 90 : 255);
        }
    return rgba;
}

// Sampling in a shared page can pick up a neighbour's texels at the edges. The same picture is
// drawn from its own texture and from the page under several transforms, and the two must agree.
TEST_F(RenderTest, PicturesInAnAtlasPageDrawTheirOwnPixels) {
    // The same picture with a texture of its own and in a page of the cache's atlas, beside
    // neighbours of other colours that must never bleed in.
    constexpr int w = 23, h = 17;
    auto& cache = TextureCache::getInstance();
    // Goes through the cache under a key, which is what makes a picture a candidate for the atlas.
    // The texture belongs to the cache, so the pointers stay good until the keys are removed at
    // the end.
    const auto load = [&](std::vector<uint8_t> rgba, int pw, int ph, const std::string& key) {
        RefPtr<Image> image(new Image());
        image->release();
        image->initWithRawData(std::move(rgba), pw, ph, false);
        return cache.addImage(image.get(), key);
    };
    load(std::vector<uint8_t>(size_t(30 * 30 * 4), 255), 30, 30, "atlas_test_white");  // a uniform: left out
    Texture2D* before = load(busyPicture(30, 30), 30, 30, "atlas_test_before");
    Texture2D* placed = load(busyPicture(w, h), w, h, "atlas_test_picture");
    Texture2D* after = load(busyPicture(30, 30), 30, 30, "atlas_test_after");
    ASSERT_TRUE(placed->inAtlas());
    // All three have to share one page, or there would be no neighbours that could bleed in and
    // the test would pass for the wrong reason.
    ASSERT_EQ(placed->drawnTexture(), before->drawnTexture());
    ASSERT_EQ(placed->drawnTexture(), after->drawnTexture());
    EXPECT_FALSE(cache.getTextureForKey("atlas_test_white")->inAtlas());
    RefPtr<Texture2D> own = textureOf(busyPicture(w, h), w, h, false);
    ASSERT_FALSE(own->inAtlas());

    struct Case {
        const char* name;
        bool flipX;
        float rotation, scale, x, y;
        Rect rect;
    };
    const Case cases[] = {
        {"texel for texel", false, 0, 1, 60, 66, Rect(0, 0, w, h)},
        {"texel for texel, a picture rectangle", true, 0, 1, 60, 66, Rect(3, 2, 14, 9)},
        {"enlarged", false, 0, 5, 61.3f, 66, Rect(0, 0, w, h)},
        {"flipped, turned and shrunk", true, 33, 0.7f, 61.3f, 66.4f, Rect(0, 0, w, h)},
        {"turned and enlarged", false, 200, 3.3f, 64.1f, 63.2f, Rect(0, 0, w, h)},
        {"a picture rectangle, turned", true, 15, 6, 61.3f, 66, Rect(5, 2, 14, 8)},
    };
    // Summed over the cases: 6 × 128 × 128 × 4 = 393 216 values, of which fewer than 393 may
    // differ.
    size_t differing = 0, total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels[2];
        for (int i = 0; i < 2; ++i) {
            RenderTexture* rt = RenderTexture::create(128, 128);
            Sprite* s = Sprite::createWithTexture(i == 0 ? own.get() : placed, c.rect);
            s->setFlippedX(c.flipX);
            s->setRotation(c.rotation);
            s->setScale(c.scale);
            s->setPosition(c.x, c.y);
            rt->beginWithClear(0.2f, 0.1f, 0.3f, 1);
            s->visit();
            rt->end();
            RefPtr<Image> image(rt->newImage(true));
            image->release();
            pixels[i] = image->getData();
        }
        int worst = 0;
        for (size_t k = 0; k < pixels[0].size(); ++k) {
            const int d = std::abs(pixels[0][k] - pixels[1][k]);
            worst = std::max(worst, d);
            differing += d != 0;
        }
        total += pixels[0].size();
        // Upright at scale 1 a pixel shows one texel, so nothing may differ. Elsewhere filter
        // weights computed from other texture coordinates may round to the next step.
        if (c.scale == 1 && c.rotation == 0)
            EXPECT_EQ(worst, 0);
        else
            EXPECT_LE(worst, 1);
    }
    // Turned, a few filter weights round the other way (9 of 393 216 values when this was written).
    EXPECT_LT(differing, total / 1000);

    // The page counts with the textures; a page nobody uses goes at the next sweep, and a picture
    // larger than the atlas takes keeps a texture of its own.
    EXPECT_GE(cache.totalBytes(), size_t(AtlasPage::kWidth) * AtlasPage::kHeight * 4);
    Texture2D* large = load(busyPicture(AtlasPage::kLargestPicture + 1, 8), AtlasPage::kLargestPicture + 1, 8,
                            "atlas_test_large");
    EXPECT_FALSE(large->inAtlas());
    // Counted while the pictures are still in use, so the sweep below must bring it down by
    // exactly the page they shared.
    const size_t pages = cache.atlas().pageCount();
    for (const char* key : {"atlas_test_white", "atlas_test_before", "atlas_test_picture", "atlas_test_after",
                            "atlas_test_large"})
        cache.removeTextureForKey(key);
    // The textures are still referenced by sprites waiting in the autorelease pool. A step drains
    // it, and only then can the sweep find the page unused.
    host->step(1);  // the sprites go
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.atlas().pageCount(), pages - 1);
}

TEST_F(RenderTest, UntintedSpritesDrawTheSameBytesAsThroughTheTintingShader) {
    // A batch of untinted quads is drawn with the texture alone; one tinted quad in the batch sends
    // the whole batch through the shader that multiplies by the vertex colour. The untinted sprite
    // must come out the same either way, and the tint must still show.
    constexpr int w = 23, h = 17;
    RefPtr<Texture2D> own = textureOf(busyPicture(w, h), w, h, false);
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(busyPicture(w, h), w, h, false);
    Texture2D* placed = TextureCache::getInstance().addImage(image.get(), "untinted_test_picture");
    ASSERT_TRUE(placed->inAtlas());

    struct Case {
        const char* name;
        float rotation, scale, x, y;
    };
    const Case cases[] = {
        {"texel for texel", 0, 1, 60, 66},
        {"enlarged off the grid", 0, 4.6f, 61.3f, 66},
        {"turned and shrunk", 33, 0.7f, 61.3f, 66.4f},
        {"turned and enlarged", 200, 3.3f, 64.1f, 63.2f},
    };
    // Both kinds of storage are tried, since a texture of its own and one in a page reach the
    // shader with different coordinates.
    for (Texture2D* texture : {own.get(), placed})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (texture == placed ? ", in a page" : ", own texture"));
            std::vector<uint8_t> pixels[2];
            for (int tinted = 0; tinted < 2; ++tinted) {
                RenderTexture* rt = RenderTexture::create(256, 128);
                rt->beginWithClear(0.2f, 0.1f, 0.3f, 1);
                for (float offset : {0.f, 128.f}) {  // the right one tinted in the second frame
                    Sprite* s = Sprite::createWithTexture(texture);
                    s->setRotation(c.rotation);
                    s->setScale(c.scale);
                    // The largest case is 23 × 4.6 = 105.8 wide and centred at 61.3, so it ends
                    // near 114 and does not cross into the other half at 128.
                    s->setPosition(c.x + offset, c.y);
                    // Tints the right sprite in the second pass alone. It shares a batch with the
                    // left one, whose bytes are then compared between the passes.
                    if (tinted && offset > 0) s->setColor(Color3B(255, 160, 90));
                    s->visit();
                }
                rt->end();
                RefPtr<Image> shot(rt->newImage(true));
                shot->release();
                pixels[tinted] = shot->getData();
            }
            // Byte k belongs to pixel k / 4, and the target is 256 wide, so its column is (k / 4)
            // % 256. Byte 600 is pixel 150 and falls in the right half.
            size_t leftDiffer = 0, rightDiffer = 0;
            for (size_t k = 0; k < pixels[0].size(); ++k)
                if (pixels[0][k] != pixels[1][k]) ++((k / 4) % 256 < 128 ? leftDiffer : rightDiffer);
            EXPECT_EQ(leftDiffer, 0u);
            EXPECT_GT(rightDiffer, 0u);
        }
    TextureCache::getInstance().removeTextureForKey("untinted_test_picture");
}

TEST_F(RenderTest, ATintedSpriteDrawsItsCopyWhereLaidTexelForTexelAndTheSameBytesEverywhere) {
    // Blended over a busy picture and over transparency, a TintedSprite must give the bytes of a
    // plain sprite in its colour: from its tinted copy, untinted, where it is laid texel for texel;
    // as the picture tinted where the copy would be sampled between texels or is of another look.
    constexpr int w = 23, h = 17;
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(busyPicture(w, h), w, h, false);
    Texture2D* picture = TextureCache::getInstance().addImage(image.get(), "tinted_copy_test_picture");
    RefPtr<Texture2D> backdrop = textureOf(busyPicture(64, 64), 64, 64, false);
    // Besides ordinary colours there are black and one with a channel at 1 and another at 254,
    // where rounding twice instead of once would show first.
    const Color3B colours[] = {{235, 0, 0}, {89, 100, 0}, {100, 150, 236}, {0, 0, 0}, {1, 254, 128}};
    struct Case {
        const char* name;
        float scale, x, y;
        uint8_t opacity;
        // `recoloured` gives the sprite a colour other than the one its copy was made for; `copy`
        // tells whether the copy should then be what was drawn.
        bool recoloured, copy;
    };
    const Case cases[] = {
        {"texel for texel", 1, 20, 12, 255, false, true},
        {"halved", 0.5f, 20.3f, 30.1f, 255, false, false},
        {"off the pixel grid", 1, 20.5f, 12, 255, false, false},
        {"enlarged", 2.3f, 6, 2, 255, false, false},
        {"faded", 1, 20, 12, 128, false, false},
        {"another colour since", 1, 20, 12, 255, true, false},
    };
    for (const Color3B& colour : colours) {
        Texture2D* copy = tintedCopy("tinted_copy_test_picture", colour);
        ASSERT_NE(copy, picture);
        // Asking again for the same picture and colour must return the same texture and not build
        // another.
        EXPECT_EQ(copy, tintedCopy("tinted_copy_test_picture", colour));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", colour " + std::to_string(colour.r) + " " +
                         std::to_string(colour.g) + " " + std::to_string(colour.b));
            std::vector<uint8_t> pixels[2];
            for (int tintedSprite = 0; tintedSprite < 2; ++tintedSprite) {
                RenderTexture* rt = RenderTexture::create(128, 64);
                rt->beginWithClear(0, 0, 0, 0);
                Sprite* under = Sprite::createWithTexture(backdrop.get());
                under->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
                under->visit();  // the left half: the right one stays transparent
                // The backdrop fills the left 64 of 128 columns, so the first sprite blends over a
                // busy picture and the second over transparent pixels, where a wrong alpha would
                // show.
                for (float offset : {0.f, 64.f}) {
                    Sprite* s = tintedSprite ? TintedSprite::create("tinted_copy_test_picture", colour)
                                             : Sprite::createWithTexture(picture);
                    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
                    s->setScale(c.scale);
                    s->setPosition(c.x + offset, c.y);
                    // Set on both kinds of sprite. For the tinted one it repeats the colour it was
                    // created with, except in the recoloured case.
                    s->setColor(c.recoloured ? Color3B(30, 60, 90) : colour);
                    s->setOpacity(c.opacity);
                    s->visit();
                    if (tintedSprite) {
                        // The cast holds because this branch is reached just for sprites made by
                        // TintedSprite::create.
                        EXPECT_EQ(static_cast<TintedSprite*>(s)->drewCopy(), c.copy);
                    }
                }
                rt->end();
                RefPtr<Image> shot(rt->newImage(true));
                shot->release();
                pixels[tintedSprite] = shot->getData();
            }
            EXPECT_EQ(largestDifference(pixels[0], pixels[1]), 0);
        }
    }
    TextureCache::getInstance().removeTextureForKey("tinted_copy_test_picture");
}

TEST_F(RenderTest, AClearDrawnOnlyRoundAnOpaquePictureGivesTheSameBytes) {
    std::vector<uint8_t> rgba = busyPicture(300, 400);
    // Makes the busy picture opaque. With an alpha of 255 straight and premultiplied colours are
    // the same, so the default of textureOf fits.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    RefPtr<Texture2D> opaque = textureOf(std::move(rgba), 300, 400);
    RefPtr<Texture2D> veil(solidTexture({0, 0, 100, 100}));
    struct Case {
        const char* name;
        Color4F colour;
        bool round;  // cleared only round the picture
    };
    // 0.2, 0.4 and 0.6 are exactly 51, 102 and 153 of 255. 0.3 × 255 is 76.5, which a byte cannot
    // hold; two ways of clearing might round it differently, so such a clear is expected to stay
    // whole.
    const Case cases[] = {
        {"whole 255ths", {0.2f, 0.4f, 0.6f, 1}, true},
        {"black", {0, 0, 0, 1}, true},
        {"between 255ths", {0.3f, 0.1f, 0.5f, 0.7f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels[2];
        unsigned drawCalls[2] = {};
        for (int i = 0; i < 2; ++i) {
            Renderer& r = renderer();
            r.render();
            r.resetStats();
            r.clear(c.colour);
            // With nothing queued after it yet, the clear cannot know of the picture and covers
            // the whole screen.
            if (i == 1) r.render();  // the reference: the clear goes out before the picture is queued
            spriteOver(opaque.get(), 100, 200, 300, 400)->visit();
            spriteOver(veil.get(), 50, 150, 200, 200)->visit();  // over the clear and the picture
            r.render();
            drawCalls[i] = r.stats().drawCalls;
            pixels[i] = r.readScreenPixels(nullptr, nullptr);
        }
        EXPECT_EQ(pixels[0], pixels[1]);
        // Clearing round the picture costs one draw call more than the plain clear. The equal
        // count in the last case shows that this clear was left as it was.
        EXPECT_EQ(drawCalls[0], drawCalls[1] + (c.round ? 1 : 0));
    }
}

TEST_F(RenderTest, APictureDrawnOnlyOverItsVisibleBandsGivesTheSameBytes) {
    // Blocks far apart, a stripe across and a lone texel, clear between: laid texel for texel, the
    // picture is drawn over the bands holding them alone. The reference is the same picture above a
    // tall opaque block that its sprite leaves out, which makes it a picture drawn whole.
    constexpr int w = 400, h = 360, below = 1500;
    // The texels that survive are two blocks in the top 60 rows, left of 80 and from 300 on, a
    // slanting stripe from row 200 down and the single texel at 200, 150. The rest is set to
    // transparent, all four bytes.
    std::vector<uint8_t> rgba = busyPicture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!(((x < 80 || x >= 300) && y < 60) || (y >= 200 && std::abs(x - y) < 20) ||
                  (x == 200 && y == 150)))
                std::fill_n(&rgba[(size_t(y) * w + size_t(x)) * 4], 4, uint8_t(0));
    RefPtr<Texture2D> banded = textureOf(rgba, w, h, false);
    // The rows are stored from the top, so growing the vector appends 1500 rows of opaque white
    // below and leaves the picture itself in place.
    rgba.resize(size_t(w) * (h + below) * 4, 255);
    RefPtr<Texture2D> whole = textureOf(rgba, w, h + below, false);
    // The two preconditions of the comparison: the first texture has bands to draw by and the
    // second has none.
    ASSERT_FALSE(banded->getVisibleSpans().empty());
    ASSERT_TRUE(whole->getVisibleSpans().empty());

    struct Case {
        const char* name;
        Color3B colour;
        uint8_t opacity;
        bool flipX;
        float x, y;
    };
    const Case cases[] = {
        {"untinted", Color3B::WHITE, 255, false, 50, 60},
        {"faded", Color3B::WHITE, 120, false, 50, 60},
        {"tinted and faded, mirrored", Color3B(255, 160, 90), 200, true, 50, 60},
        {"half off the target", Color3B::WHITE, 77, false, -170, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot shots[2];
        for (int i = 0; i < 2; ++i) {
            // The rectangle takes the upper 360 rows, so the white block of the reference is never
            // shown.
            Sprite* s = Sprite::createWithTexture(i == 0 ? banded.get() : whole.get(), Rect(0, 0, w, h));
            s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            s->setPosition(c.x, c.y);
            s->setColor(c.colour);
            s->setOpacity(c.opacity);
            s->setFlippedX(c.flipX);
            shots[i] = shotOf(512, 512, {0.2f, 0.1f, 0.3f, 0.6f}, [s] { s->visit(); });
        }
        EXPECT_TRUE(shots[0].pixels == shots[1].pixels);
        // The bands must save at least three tenths of the covered area; equal bytes alone would
        // not show that they were used.
        EXPECT_LT(shots[0].covered, 0.7 * shots[1].covered);
    }
}

TEST_F(RenderTest, DrawsJoinedPastWhatTheyCannotTouchGiveTheSameBytes) {
    // Pictures from two atlas pages by turns under three blends (one that writes where the picture
    // is clear), laid apart or overlapping, upright on whole pixels or turned and scaled off them,
    // over a busy background: the same bytes with draws joined and as they were queued.
    TextureAtlas atlas;
    std::vector<RefPtr<Texture2D>> pictures;
    // Adds pictures to the test's own atlas until the newest lies on another page than the first.
    // How many fit on a page need not be known.
    while (pictures.size() < 2 || pictures.back()->drawnTexture() == pictures.front()->drawnTexture()) {
        RefPtr<Image> image(new Image());
        image->release();
        image->initWithRawData(busyPicture(250, 250), 250, 250, false);
        RefPtr<Texture2D> t(new Texture2D());
        t->release();
        ASSERT_TRUE(t->initWithImage(image.get(), &atlas));
        ASSERT_TRUE(t->inAtlas());
        pictures.push_back(t);
    }
    Texture2D* pages[2] = {pictures.front().get(), pictures.back().get()};
    const BlendFunc blends[] = {
        BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ADDITIVE, {blend::DST_COLOR, blend::ZERO}};
    RefPtr<Texture2D> background = textureOf(busyPicture(256, 256), 256, 256, false);

    struct Case {
        const char* name;
        float step;  // between the 40 × 30 sprites' centres
        int perRow;
        float rotation, scale, offset;
        bool joins;
    };
    // Turned by 17 degrees and scaled by 1.6, a 40 × 30 sprite is about 75 wide and 65 high, which
    // still fits steps of 90 across and 110 up. At a step of 15 neighbours overlap and no draw may
    // move past another.
    const Case cases[] = {
        {"apart, upright on whole pixels", 40, 12, 0, 1, 0, true},
        {"overlapping, upright on whole pixels", 15, 48, 0, 1, 0, false},
        {"apart, turned and scaled", 90, 8, 17, 1.6f, 0.37f, true},
        {"overlapping, turned and scaled", 15, 48, 17, 1.6f, 0.37f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        Sprite* back = Sprite::createWithTexture(background.get());
        back->setAnchorPoint(Vec2(0, 0));
        back->setScale(3);
        scene->addChild(back);
        for (int k = 0; k < 48; ++k) {
            Sprite* s =
                Sprite::createWithTexture(pages[k % 2], Rect(float(k % 5) * 30, float(k % 7) * 20, 40, 30));
            // Two pages and three blends by turns give six combinations, and neighbours in the
            // queue never share both. Without joining, each sprite needs a draw of its own;
            // joined, there are six plus the background, the 7 allowed below.
            s->setBlendFunc(blends[k % 3]);
            s->setRotation(c.rotation);
            s->setScale(c.scale);
            // The row comes from a division of whole numbers. With 12 in a row, sprite 13 is in
            // column 1 of row 1, at 60 + 40 = 100 and 80 + 110 = 190.
            s->setPosition(60 + c.step * float(k % c.perRow) + c.offset,
                           80 + 110 * float(k / c.perRow) + c.offset);
            scene->addChild(s);
        }
        Director::getInstance()->replaceScene(scene);
        host->step(2);
        std::vector<uint8_t> pixels[2];
        unsigned calls[2] = {};
        for (int joining = 0; joining < 2; ++joining) {
            // Switches joining for the whole renderer, off in the first pass and on in the second.
            // The scene is not touched in between, so any difference comes from the joining.
            renderer().setJoining(joining == 1);
            renderer().resetStats();
            pixels[joining] = drawnScreen();
            calls[joining] = renderer().stats().drawCalls;
        }
        EXPECT_TRUE(pixels[0] == pixels[1]);
        if (c.joins)
            EXPECT_LE(calls[1], 7u) << "the background and one draw for each page and blend";
        else
            EXPECT_EQ(calls[1], calls[0]);
    }
    // Leaves the renderer with joining on, whatever the last pass set.
    renderer().setJoining(true);
}
