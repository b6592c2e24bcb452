// The render queue without GL: what it culls, how it batches, what opaque quads hide and cut, and
// what it counts. Textures here are measured pictures that were never uploaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"

using namespace eng;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};

// A measured picture of w × h texels, every one `texel` (premultiplied); `hole` makes texel (0, 0)
// transparent, so a picture of one colour is drawn as a picture.
struct Picture {
    explicit Picture(Color4B texel, int w = 64, int h = 64, bool hole = false) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {texel.r, texel.g, texel.b, texel.a});
        if (hole) std::fill_n(rgba.begin(), 4, uint8_t(0));
        texture->measure(w, h, rgba.data());
    }
    ~Picture() { texture->release(); }
    Texture2D* texture = new Texture2D();
};

// An upright quad over (x, y, w, h) showing the whole texture (v = 0 at the top).
Quad rect(float x, float y, float w, float h, Color4B c = kWhite) {
    return {{{x, y}, c, 0, 1}, {{x + w, y}, c, 1, 1}, {{x, y + h}, c, 0, 0}, {{x + w, y + h}, c, 1, 0}};
}

// The queue's draw commands, in order.
std::vector<RenderQueue::Command> draws(const RenderQueue& q) {
    std::vector<RenderQueue::Command> out;
    for (const auto& c : q.commands())
        if (c.kind == RenderQueue::Kind::Draw) out.push_back(c);
    return out;
}

// The kinds of the queue's commands, in order.
std::vector<RenderQueue::Kind> kinds(const RenderQueue& q) {
    std::vector<RenderQueue::Kind> out;
    for (const auto& c : q.commands()) out.push_back(c.kind);
    return out;
}

struct RenderQueueTest : ::testing::Test {
    RenderQueueTest() { queue.setScreen(Size(100, 100), 100, 100); }
    RenderQueue queue;
};

}  // namespace

TEST_F(RenderQueueTest, QuadsThatCanNeverShowAreCulledAtQueueTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Picture clearPicture({0, 0, 0, 0});
    Picture grey({128, 128, 128, 255}, 64, 64, true);
    struct Case {
        const char* what;
        Quad quad;
        Texture2D* texture;
        BlendFunc blend;
        bool culled;
    };
    const Case cases[] = {
        {"inside", rect(10, 10, 20, 20), grey.texture, BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"touching the right edge", rect(100, 10, 20, 20), grey.texture, BlendFunc::ALPHA_PREMULTIPLIED,
         false},
        {"left of the target", rect(-30, 10, 20, 20), grey.texture, BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"above the target", rect(10, 101, 20, 20), grey.texture, BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"not a number", rect(nan, 10, 20, 20), grey.texture, BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"scaled to no width", rect(10, 10, 0, 20), grey.texture, BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"scaled to no height", rect(10, 10, 20, 0), grey.texture, BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"clear vertex colour", rect(10, 10, 20, 20, {0, 0, 0, 0}), grey.texture,
         BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"clear vertex colour, additive", rect(10, 10, 20, 20, {0, 0, 0, 0}), grey.texture,
         BlendFunc::ADDITIVE, true},
        // (ONE, ZERO) writes the clear source over what is below: it shows.
        {"clear vertex colour, no blending", rect(10, 10, 20, 20, {0, 0, 0, 0}), grey.texture,
         BlendFunc::DISABLE, false},
        {"fully transparent picture", rect(10, 10, 20, 20), clearPicture.texture,
         BlendFunc::ALPHA_PREMULTIPLIED, true},
    };
    for (const Case& c : cases) {
        RenderQueue q;
        q.setScreen(Size(100, 100), 100, 100);
        q.add(&c.quad, 1, c.texture, c.blend, ShaderKind::TextureColor);
        EXPECT_EQ(q.stats().culled, c.culled ? 1u : 0u) << c.what;
        EXPECT_EQ(q.stats().quads, c.culled ? 0u : 1u) << c.what;
        EXPECT_EQ(draws(q).size(), c.culled ? 0u : 1u) << c.what;
    }
}

TEST_F(RenderQueueTest, RunsOfTheSameStateShareOneDrawInQueueOrder) {
    Picture a({200, 0, 0, 200}, 64, 64, true), b({0, 200, 0, 200}, 64, 64, true);
    const Quad q = rect(10, 10, 20, 20);
    struct Step {
        Texture2D* texture;
        BlendFunc blend;
    };
    // a a b a (additive) a: four runs.
    const Step steps[] = {{a.texture, BlendFunc::ALPHA_PREMULTIPLIED},
                          {a.texture, BlendFunc::ALPHA_PREMULTIPLIED},
                          {b.texture, BlendFunc::ALPHA_PREMULTIPLIED},
                          {a.texture, BlendFunc::ADDITIVE},
                          {a.texture, BlendFunc::ALPHA_PREMULTIPLIED}};
    for (const Step& s : steps) queue.add(&q, 1, s.texture, s.blend, ShaderKind::TextureColor);
    const auto d = draws(queue);
    ASSERT_EQ(d.size(), 4u);
    const uint32_t counts[] = {2, 1, 1, 1};
    const Texture2D* textures[] = {a.texture, b.texture, a.texture, a.texture};
    uint32_t first = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i].count, counts[i]) << i;
        EXPECT_EQ(d[i].first, first) << i;
        EXPECT_EQ(d[i].texture, textures[i]) << i;
        first += d[i].count;
    }
    EXPECT_EQ(d[2].blend, BlendFunc::ADDITIVE);
    // A mask change between two equal quads splits them too.
    queue.setColorMask(false, false, false, true);
    queue.add(&q, 1, a.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    EXPECT_EQ(draws(queue).size(), 5u);
    EXPECT_EQ(queue.commands().back().kind, RenderQueue::Kind::Draw);
    // Queued commands hold their textures until they are cleared.
    EXPECT_GT(a.texture->getReferenceCount(), 1u);
    queue.clearCommands();
    EXPECT_EQ(a.texture->getReferenceCount(), 1u);
}

TEST_F(RenderQueueTest, ATintedOrFadedQuadJoinsTheRunAndMarksItTinted) {
    // The executor draws an untinted run with the texture alone; a quad whose vertices are not
    // opaque white must not split the run, only mark it.
    Picture a({128, 64, 32, 200}, 8, 8, true);
    const struct {
        const char* what;
        Color4B colour;
        bool tinted;
    } cases[] = {{"white", kWhite, false},
                 {"tinted", {255, 160, 90, 255}, true},
                 {"faded", {128, 128, 128, 128}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        queue.clearCommands();
        const Quad white = rect(10, 10, 8, 8), other = rect(30, 10, 8, 8, c.colour);
        queue.add(&white, 1, a.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
        EXPECT_FALSE(draws(queue).at(0).tinted);
        queue.add(&other, 1, a.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
        queue.add(&white, 1, a.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
        const auto d = draws(queue);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].count, 3u);
        EXPECT_EQ(d[0].tinted, c.tinted);
    }
}

TEST_F(RenderQueueTest, BlendingIsDroppedOnlyWhereTheSourceIsOpaque) {
    Picture opaque({10, 20, 30, 255}, 64, 64), translucent({10, 20, 30, 128}, 64, 64, true);
    struct Case {
        const char* what;
        Texture2D* texture;
        ShaderKind shader;
        BlendFunc blend;
        uint8_t vertexAlpha;
        bool blending;
    };
    const Case cases[] = {
        {"opaque picture, premultiplied alpha", opaque.texture, ShaderKind::TextureColor,
         BlendFunc::ALPHA_PREMULTIPLIED, 255, false},
        {"opaque picture, straight alpha", opaque.texture, ShaderKind::TextureColor,
         BlendFunc::ALPHA_NON_PREMULTIPLIED, 255, false},
        {"opaque picture faded", opaque.texture, ShaderKind::TextureColor, BlendFunc::ALPHA_PREMULTIPLIED,
         254, true},
        {"opaque picture, additive", opaque.texture, ShaderKind::TextureColor, BlendFunc::ADDITIVE, 255,
         true},
        {"translucent picture", translucent.texture, ShaderKind::TextureColor, BlendFunc::ALPHA_PREMULTIPLIED,
         255, true},
        {"plain colour", nullptr, ShaderKind::Color, BlendFunc::ALPHA_PREMULTIPLIED, 255, false},
        {"glyphs", opaque.texture, ShaderKind::TextureAlphaOnly, BlendFunc::ALPHA_PREMULTIPLIED, 255, true},
        {"blending off", translucent.texture, ShaderKind::TextureColor, BlendFunc::DISABLE, 128, false},
    };
    for (const Case& c : cases) {
        RenderQueue q;
        q.setScreen(Size(100, 100), 100, 100);
        const Quad quad = rect(10, 10, 20, 20, {c.vertexAlpha, c.vertexAlpha, c.vertexAlpha, c.vertexAlpha});
        q.add(&quad, 1, c.texture, c.blend, c.shader);
        const auto d = draws(q);
        ASSERT_EQ(d.size(), 1u) << c.what;
        EXPECT_EQ(d[0].blending, c.blending) << c.what;
    }
}

TEST_F(RenderQueueTest, APictureOfOneColourGoesOutAsPlainColourAtFullVertexColour) {
    Picture veil({0, 0, 40, 128});
    const Quad full = rect(0, 0, 50, 50), tinted = rect(50, 0, 50, 50, {128, 128, 128, 128});
    queue.add(&full, 1, veil.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    queue.add(&tinted, 1, veil.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    const auto d = draws(queue);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].shader, ShaderKind::Color);
    EXPECT_EQ(d[0].texture, nullptr);
    EXPECT_EQ(queue.quads()[0].tr.color, (Color4B{0, 0, 40, 128}));
    // Tinted, the picture's colour times the vertex colour: still sampled.
    EXPECT_EQ(d[1].shader, ShaderKind::TextureColor);
    EXPECT_EQ(d[1].texture, veil.texture);
}

TEST_F(RenderQueueTest, AnOpaqueQuadOverTheWholeTargetDropsWhatCameBeforeButNotNestedTargets) {
    Picture back({10, 20, 30, 255}), sprite({90, 0, 0, 200}, 64, 64, true), inner({1, 2, 3, 4}, 32, 32, true);
    const Color4F clear{0, 0, 0, 0};
    queue.clear(clear);
    const Quad small = rect(10, 10, 20, 20);
    queue.add(&small, 1, sprite.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    // Drawing into a render target in between stays: its picture is used later.
    queue.pushTarget(nullptr, 32, 32, inner.texture, &clear);
    const Quad intoTarget = rect(0, 0, 8, 8);
    queue.add(&intoTarget, 1, sprite.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    ASSERT_TRUE(queue.popTarget());
    const Quad whole = rect(-5, -5, 110, 110);
    queue.add(&whole, 1, back.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);

    using Kind = RenderQueue::Kind;
    EXPECT_EQ(kinds(queue), (std::vector<Kind>{Kind::Dropped, Kind::Dropped, Kind::PushTarget, Kind::Draw,
                                               Kind::PopTarget, Kind::Draw}));
    EXPECT_TRUE(queue.commands()[2].hasClear);
    EXPECT_EQ(queue.stats().quads, 2u);
    EXPECT_EQ(queue.stats().culled, 1u);
    EXPECT_DOUBLE_EQ(queue.stats().coveredPixels, 64 + 100 * 100);
    // The render target's picture is the box of what was drawn into it.
    EXPECT_EQ(inner.texture->getVisibleRect().size.width, 8);

    // A turned or translucent full quad hides nothing.
    RenderQueue q;
    q.setScreen(Size(100, 100), 100, 100);
    q.add(&small, 1, sprite.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    const Quad faded = rect(0, 0, 100, 100, {200, 200, 200, 200});
    q.add(&faded, 1, back.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    EXPECT_EQ(draws(q).size(), 2u);
}

TEST_F(RenderQueueTest, OpaqueRectanglesEmptyWhatLiesWhollyUnderAndCutExactQuadsRoundThem) {
    queue.setScreen(Size(200, 200), 200, 200);
    Picture soft({90, 0, 0, 200}, 64, 64, true);
    // A quad wholly under the lid, a plain-colour quad reaching out on the left, a picture reaching
    // out too (kept whole: cutting it would move its samples).
    const Quad under = rect(60, 60, 20, 20), plain = rect(10, 60, 100, 80, {0, 0, 90, 200}),
               picture = rect(10, 100, 100, 20);
    queue.add(&under, 1, soft.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    queue.add(&plain, 1, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::Color);
    queue.add(&picture, 1, soft.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    const double before = queue.stats().coveredPixels;
    EXPECT_DOUBLE_EQ(before, 400 + 8000 + 2000);
    // The lid: an opaque plain colour over (50, 50)-(150, 150).
    const Quad lid = rect(50, 50, 100, 100, {20, 20, 20, 255});
    queue.add(&lid, 1, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::Color);

    const auto d = draws(queue);
    ASSERT_EQ(d.size(), 3u);  // the emptied quad's command is dropped
    EXPECT_EQ(d[0].shader, ShaderKind::Color);
    EXPECT_EQ(d[0].count, 1u);  // the plain quad's left part
    const Quad& left = queue.quads()[d[0].first];
    EXPECT_EQ(left.bl.position.x, 10);
    EXPECT_EQ(left.br.position.x, 50);
    EXPECT_EQ(d[1].count, 1u);  // the picture, whole
    EXPECT_EQ(queue.quads()[d[1].first].br.position.x, 110);
    EXPECT_FALSE(d[2].blending);  // the lid
    EXPECT_EQ(queue.stats().culled, 1u);
    EXPECT_DOUBLE_EQ(queue.stats().coveredPixels, 3200 + 2000 + 10000);
}

TEST_F(RenderQueueTest, APictureHidesOnlyUnderItsOpaqueRectangleLessAFringe) {
    queue.setScreen(Size(200, 200), 200, 200);
    // 160 × 160: a transparent frame 32 texels wide round an opaque middle (32..128).
    std::vector<uint8_t> rgba(160 * 160 * 4, 0);
    for (int y = 32; y < 128; ++y)
        for (int x = 32; x < 128; ++x) std::fill_n(&rgba[size_t(y * 160 + x) * 4], 4, uint8_t(255));
    Texture2D* card = new Texture2D();
    card->measure(160, 160, rgba.data());
    ASSERT_EQ(card->getOpaqueRects()[0].size.width, 96);
    Picture soft({90, 0, 0, 200}, 64, 64, true);
    // Drawn at (0, 0) one to one, the card hides (33, 33)-(127, 127).
    const Quad inside = rect(33, 33, 94, 94), reachingOut = rect(32, 33, 95, 94);
    queue.add(&inside, 1, soft.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    queue.add(&reachingOut, 1, soft.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    const Quad cardQuad = rect(0, 0, 160, 160);
    queue.add(&cardQuad, 1, card, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    EXPECT_EQ(queue.stats().culled, 1u);
    EXPECT_EQ(queue.stats().quads, 2u);
    card->release();
}

TEST_F(RenderQueueTest, CoveredPixelsAreEachQuadClippedToItsTargetInPixels) {
    struct Case {
        const char* what;
        Quad quad;
        double pixels;
    };
    const Quad turned = {{{50, 0}, kWhite, 0, 1},
                         {{100, 50}, kWhite, 1, 1},
                         {{0, 50}, kWhite, 0, 0},
                         {{50, 100}, kWhite, 1, 0}};
    const Case cases[] = {
        {"inside", rect(10, 10, 20, 30), 600},
        {"half out", rect(-10, 10, 20, 30), 300},
        {"over everything", rect(-50, -50, 200, 200), 10000},
        {"a diamond touching the edges", turned, 5000},
    };
    for (const Case& c : cases) {
        // The design is drawn twice as large on each side: four pixels a point.
        RenderQueue q;
        q.setScreen(Size(100, 100), 200, 200);
        q.add(&c.quad, 1, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::Color);
        EXPECT_NEAR(q.stats().coveredPixels, c.pixels * 4, 1e-6) << c.what;
    }
}

TEST_F(RenderQueueTest, OnlyQuadsLayingTexelsOneToOneOnWholePixelsAreSampledNearest) {
    Picture picture({90, 0, 0, 200}, 64, 64, true);
    struct Case {
        const char* what;
        Quad quad;
        int screenPixels;
        bool nearest;
    };
    const Case cases[] = {
        {"one to one on whole pixels", rect(10, 20, 64, 64), 100, true},
        {"on half a pixel", rect(10.5f, 20, 64, 64), 100, false},
        {"stretched", rect(10, 20, 64, 72), 100, false},
        {"on a screen of other pixels than points", rect(10, 20, 64, 64), 200, false},
    };
    for (const Case& c : cases) {
        RenderQueue q;
        q.setScreen(Size(100, 100), c.screenPixels, c.screenPixels);
        q.add(&c.quad, 1, picture.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
        const auto d = draws(q);
        ASSERT_EQ(d.size(), 1u) << c.what;
        EXPECT_EQ(d[0].nearest, c.nearest) << c.what;
    }
}

TEST_F(RenderQueueTest, TargetsNestAndEndingOneNeverBegunQueuesNothing) {
    EXPECT_FALSE(queue.popTarget());
    EXPECT_TRUE(queue.empty());
    Picture target({0, 0, 0, 0}, 16, 16), sprite({90, 0, 0, 200}, 64, 64, true);
    const Color4F red{1, 0, 0, 1}, none{0, 0, 0, 0};
    // A clear with a colour fills the target's picture, a transparent one empties it.
    queue.pushTarget(nullptr, 16, 16, target.texture, &red);
    EXPECT_EQ(target.texture->getVisibleRect().size.width, 16);
    queue.clear(none);
    EXPECT_EQ(target.texture->getVisibleRect().size.width, 0);
    // Culling follows the target: (20, 20) lies outside 16 × 16 but inside the screen.
    const Quad beyond = rect(20, 20, 4, 4);
    queue.add(&beyond, 1, sprite.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    EXPECT_EQ(queue.stats().culled, 1u);
    EXPECT_TRUE(queue.popTarget());
    queue.add(&beyond, 1, sprite.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    EXPECT_EQ(queue.stats().quads, 1u);
    EXPECT_FALSE(queue.popTarget());
}

TEST_F(RenderQueueTest, PicturesSharingAnAtlasPageShareADrawReadingTheirPlaceInThePage) {
    auto* page = new AtlasPage();
    Picture a({200, 0, 0, 200}, 64, 32, true), b({0, 200, 0, 200}, 16, 16, true),
        own({0, 0, 200, 200}, 64, 64, true);
    int ax = 0, ay = 0, bx = 0, by = 0;
    ASSERT_TRUE(page->reserve(66, 34, &ax, &ay));
    ASSERT_TRUE(page->reserve(18, 18, &bx, &by));
    a.texture->setAtlasPlace(page, ax + 1, ay + 1);
    b.texture->setAtlasPlace(page, bx + 1, by + 1);
    page->release();  // the pictures keep it

    // a b a, then a picture of its own: two draws, the first from the page.
    const Quad q = rect(10, 10, 20, 20);
    for (Texture2D* t : {a.texture, b.texture, a.texture, own.texture})
        queue.add(&q, 1, t, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    const auto d = draws(queue);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].count, 3u);
    EXPECT_EQ(d[0].texture, page);
    EXPECT_EQ(d[1].texture, own.texture);
    // Texture coordinates 0..1 over a picture land on its texels in the page.
    const float pageW = float(AtlasPage::kWidth), pageH = float(AtlasPage::kHeight);
    const Quad& first = queue.quads()[0];
    EXPECT_FLOAT_EQ(first.bl.u * pageW, float(ax + 1));
    EXPECT_FLOAT_EQ(first.tr.u * pageW, float(ax + 1 + 64));
    EXPECT_FLOAT_EQ(first.tr.v * pageH, float(ay + 1));
    EXPECT_FLOAT_EQ(first.bl.v * pageH, float(ay + 1 + 32));
    EXPECT_FLOAT_EQ(queue.quads()[1].bl.u * pageW, float(bx + 1));
    EXPECT_FLOAT_EQ(queue.quads()[3].bl.u, 0.f);

    // Texel for texel is judged on the picture's own texels; a picture set to nearest sampling is
    // sampled so in its own draw (the page stays linear for the others).
    queue.clearCommands();
    const Quad exact = rect(10, 10, 64, 32);
    queue.add(&exact, 1, a.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    b.texture->setAliasTexParameters();
    queue.add(&q, 1, b.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    queue.add(&q, 1, a.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    const auto e = draws(queue);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(e[0].nearest);
    EXPECT_EQ(e[0].count, 2u);
    EXPECT_FALSE(e[1].nearest);
    queue.clearCommands();
    EXPECT_EQ(page->residents(), 2);
}

TEST(AtlasPage, PicturesGoOnShelvesAndAFreedSlotTakesTheNextThatFillsIt) {
    AtlasPage page;
    int x = 0, y = 0;
    ASSERT_TRUE(page.reserve(100, 50, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(page.reserve(30, 40, &x, &y));  // beside it on the first shelf
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(page.reserve(30, 60, &x, &y));  // too tall for it: a new shelf below
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 50);
    EXPECT_FALSE(page.reserve(AtlasPage::kWidth + 1, 10, &x, &y));
    EXPECT_EQ(page.residents(), 3);

    page.vacate(100, 0, 30, 40);
    EXPECT_EQ(page.residents(), 2);
    ASSERT_TRUE(page.reserve(10, 10, &x, &y));  // fills too little of the freed 30 × 50 slot
    EXPECT_NE(x, 100);
    ASSERT_TRUE(page.reserve(28, 30, &x, &y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);

    // Filled to the bottom: what needs a new shelf is refused.
    AtlasPage full;
    for (int row = 0; row < AtlasPage::kHeight / 256; ++row)
        for (int col = 0; col < AtlasPage::kWidth / 128; ++col) ASSERT_TRUE(full.reserve(128, 256, &x, &y));
    EXPECT_FALSE(full.reserve(10, 10, &x, &y));
}

TEST(AtlasPage, WhereAPictureLandsDoesNotDependOnTheOrderSlotsWereFreedIn) {
    // Three pictures of one size side by side, the outer two freed in either order: the next picture
    // of that size takes the leftmost.
    for (const bool leftFirst : {true, false}) {
        AtlasPage page;
        int x = 0, y = 0;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(page.reserve(40, 40, &x, &y));
        page.vacate(leftFirst ? 0 : 80, 0, 40, 40);
        page.vacate(leftFirst ? 80 : 0, 0, 40, 40);
        ASSERT_TRUE(page.reserve(40, 40, &x, &y));
        EXPECT_EQ(x, 0) << (leftFirst ? "left freed first" : "right freed first");
        EXPECT_EQ(y, 0);
    }
}

TEST_F(RenderQueueTest, ACommandLeftOutIsNotDrawnWhileTheTargetsStillPair) {
    Picture sprite({90, 0, 0, 200}, 64, 64, true), inner({1, 2, 3, 4}, 32, 32, true);
    const Color4F clear{0, 0, 0, 0};
    queue.clear(clear);
    const Quad small = rect(10, 10, 20, 20);
    queue.add(&small, 1, sprite.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    queue.pushTarget(nullptr, 32, 32, inner.texture, &clear);
    queue.add(&small, 1, sprite.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
    queue.setColorMask(true, true, true, false);
    ASSERT_TRUE(queue.popTarget());
    const size_t count = queue.commands().size();
    for (size_t i = 0; i <= count; ++i) queue.leaveOut(i);  // one past the end is ignored

    using Kind = RenderQueue::Kind;
    EXPECT_EQ(kinds(queue), (std::vector<Kind>{Kind::Dropped, Kind::Dropped, Kind::PushTarget, Kind::Dropped,
                                               Kind::Mask, Kind::PopTarget}));
    EXPECT_FALSE(queue.commands()[2].hasClear);
    EXPECT_EQ(queue.commands()[1].texture, nullptr);  // the picture is no longer held
}

TEST_F(RenderQueueTest, AClearWhoseMiddleAnOpaquePictureHidesClearsOnlyRoundIt) {
    Picture opaque({10, 20, 30, 255});
    struct Case {
        const char* what;
        Color4F colour;
        bool maskedBetween;  // a colour mask set and put back between the clear and the picture
        Quad picture;
        std::vector<RenderQueue::Kind> kinds;
    };
    using Kind = RenderQueue::Kind;
    const Case cases[] = {
        {"whole 255ths", {0.2f, 0.4f, 0.6f, 1}, false, rect(10, 10, 80, 80), {Kind::Draw, Kind::Draw}},
        {"a colour between 255ths",
         {0.3f, 0.1f, 0.5f, 1},
         false,
         rect(10, 10, 80, 80),
         {Kind::Clear, Kind::Draw}},
        {"a mask between",
         {0, 0, 0, 1},
         true,
         rect(10, 10, 80, 80),
         {Kind::Clear, Kind::Mask, Kind::Mask, Kind::Draw}},
        {"too small to look under", {0, 0, 0, 1}, false, rect(10, 10, 40, 40), {Kind::Clear, Kind::Draw}},
        {"the whole target", {0, 0, 0, 1}, false, rect(-5, -5, 110, 110), {Kind::Dropped, Kind::Draw}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue.reset();
        queue.resetStats();
        queue.clear(c.colour);
        if (c.maskedBetween) {
            queue.setColorMask(true, true, true, false);
            queue.setColorMask(true, true, true, true);
        }
        queue.add(&c.picture, 1, opaque.texture, BlendFunc::ALPHA_PREMULTIPLIED, ShaderKind::TextureColor);
        EXPECT_EQ(kinds(queue), c.kinds);
        // The clear's quads are not counted as drawn: the counters are the picture's alone.
        EXPECT_EQ(queue.stats().quads, 1u);
        EXPECT_EQ(queue.stats().culled, 0u);
        const RenderQueue::Command& first = queue.commands()[0];
        if (first.kind != Kind::Draw) continue;
        // Round the picture (a plain colour: 10 to 90) in the clear's colour, without blending, before
        // the picture and apart from it.
        EXPECT_TRUE(first.clearing);
        EXPECT_FALSE(first.blending);
        EXPECT_EQ(first.shader, ShaderKind::Color);
        double area = 0;
        for (uint32_t k = first.first; k < first.first + first.count; ++k) {
            const Quad& q = queue.quads()[k];
            EXPECT_EQ(q.tr.color, (Color4B{51, 102, 153, 255}));
            area += double(q.tr.position.x - q.bl.position.x) * double(q.tr.position.y - q.bl.position.y);
        }
        EXPECT_DOUBLE_EQ(area, 100.0 * 100.0 - 80.0 * 80.0);
        EXPECT_EQ(queue.commands()[1].first, first.first + first.count);
    }
}

TEST_F(RenderQueueTest, APictureLaidTexelForTexelIsDrawnOnlyOverItsVisibleBands) {
    // 320 × 320 texels, visible in two blocks 220 columns apart in the top band of 32 rows and in one
    // texel in the fourth: three rectangles, a twelfth of the visible rectangle.
    constexpr int w = 320, h = 320;
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
    const auto show = [&](int x, int y) {
        std::fill_n(&rgba[(size_t(y) * w + size_t(x)) * 4], 4, uint8_t(90));
    };
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) show(x, y), show(x + 260, y);
    show(150, 100);
    Texture2D* picture = new Texture2D();
    picture->measure(w, h, rgba.data());
    ASSERT_EQ(picture->getVisibleSpans().size(), 3u);
    EXPECT_TRUE(picture->getVisibleSpans()[0].equals(Rect(0, 0, 40, 32)));
    EXPECT_TRUE(picture->getVisibleSpans()[2].equals(Rect(150, 96, 1, 5)));

    Quad mirrored = rect(10, 20, 320, 320);
    for (V2F_C4B_T2F* v : {&mirrored.bl, &mirrored.br, &mirrored.tl, &mirrored.tr}) v->u = 1 - v->u;
    struct Case {
        const char* what;
        Quad quad;
        BlendFunc blend;
        unsigned quads;
        double covered;
    };
    const Case cases[] = {
        {"one to one, faded", rect(10, 20, 320, 320, {120, 120, 120, 120}), BlendFunc::ALPHA_PREMULTIPLIED, 3,
         2 * 40 * 32 + 5},
        {"one to one, mirrored", mirrored, BlendFunc::ALPHA_PREMULTIPLIED, 3, 2 * 40 * 32 + 5},
        {"stretched: sampled linearly", rect(10, 20, 320, 330), BlendFunc::ALPHA_PREMULTIPLIED, 1, 320 * 330},
        {"a blend under which clear texels change the target",
         rect(10, 20, 320, 320),
         {blend::ONE_MINUS_DST_ALPHA, blend::SRC_ALPHA},
         1,
         320 * 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderQueue q;
        q.setScreen(Size(400, 400), 400, 400);
        q.add(&c.quad, 1, picture, c.blend, ShaderKind::TextureColor);
        EXPECT_EQ(q.stats().quads, c.quads);
        EXPECT_NEAR(q.stats().coveredPixels, c.covered, 1e-3);
        ASSERT_EQ(draws(q).size(), 1u);
    }
    picture->release();
}

TEST_F(RenderQueueTest, ADrawJoinsTheLastOfItsStateWhenItTouchesNothingQueuedBetween) {
    Picture a({200, 0, 0, 200}, 64, 64, true), b({0, 200, 0, 200}, 64, 64, true),
        inner({1, 2, 3, 4}, 32, 32, true);
    const BlendFunc normal = BlendFunc::ALPHA_PREMULTIPLIED;
    const auto picture = [&](Texture2D* t, Quad q, BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED) {
        return [=](RenderQueue& queue) { queue.add(&q, 1, t, blend, ShaderKind::TextureColor); };
    };
    // Plain colour: opaque (drawn without blending, and hiding what is under it) or translucent.
    const auto plain = [&](Quad q) {
        return [=](RenderQueue& queue) { queue.add(&q, 1, nullptr, normal, ShaderKind::Color); };
    };
    const Color4B opaque{20, 20, 20, 255}, translucent{0, 0, 90, 200};
    using Step = std::function<void(RenderQueue&)>;
    const Step between[] = {
        [&](RenderQueue& queue) {
            const Color4F clear{0, 0, 0, 0};
            queue.pushTarget(nullptr, 32, 32, inner.texture, &clear);
            picture(b.texture, rect(0, 0, 8, 8))(queue);
            queue.popTarget();
        },
        [&](RenderQueue& queue) {
            queue.setColorMask(false, false, false, true);
            picture(b.texture, rect(150, 150, 20, 20))(queue);
            queue.setColorMask(true, true, true, true);
        },
        [&](RenderQueue& queue) {
            queue.clear(Color4F{0, 0, 0, 1});
        },
    };
    // n one-pixel columns of a picture, every other pixel from x = `from`.
    const auto columns = [&](Texture2D* t, int n, float from) {
        return [=](RenderQueue& queue) {
            for (int k = 0; k < n; ++k) picture(t, rect(from + 2.f * float(k), 10, 1, 10))(queue);
        };
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        size_t draws;
        bool scaled = false;  // a screen of 100 × 100 points drawn on 200 × 200 pixels
    };
    const Case cases[] = {
        {"apart", {picture(a.texture, rect(10, 10, 20, 20)), picture(b.texture, rect(40, 10, 20, 20)),
                   picture(a.texture, rect(70, 10, 20, 20))}, 2},
        {"edge to edge on whole pixels", {picture(a.texture, rect(10, 10, 20, 20)), picture(b.texture, rect(30, 10, 20, 20)),
                                          picture(a.texture, rect(50, 10, 20, 20))}, 2},
        {"over a pixel of what lies between", {picture(a.texture, rect(10, 10, 20, 20)), picture(b.texture, rect(30, 10, 20, 20)),
                                               picture(a.texture, rect(49.4f, 10, 20, 20))}, 3},
        {"by a pixel's centre that both come within a hair of",
         {picture(a.texture, rect(10, 10, 20, 20)), picture(b.texture, rect(30, 10, 20.47f, 20)),
          picture(a.texture, rect(50.49f, 10, 20, 20))}, 3},
        {"under a window pixel's centre, less than a point over", {picture(a.texture, rect(0, 0, 5, 5)), picture(b.texture, rect(10.2f, 10, 10.15f, 10)),
                                                  picture(a.texture, rect(20.15f, 10, 10, 10))}, 3, true},
        {"between window pixels' centres, less than a point over", {picture(a.texture, rect(0, 0, 5, 5)), picture(b.texture, rect(10.2f, 10, 10.35f, 10)),
                                                 picture(a.texture, rect(20.45f, 10, 10, 10))}, 2, true},
        {"past another blend, apart", {picture(a.texture, rect(10, 10, 20, 20)), picture(a.texture, rect(40, 10, 20, 20), BlendFunc::ADDITIVE),
                                       picture(a.texture, rect(70, 10, 20, 20))}, 2},
        {"past drawing into another target", {picture(a.texture, rect(10, 10, 20, 20)), between[0], picture(a.texture, rect(70, 10, 20, 20))}, 3},
        {"past a mask change", {picture(a.texture, rect(10, 10, 20, 20)), between[1], picture(a.texture, rect(70, 10, 20, 20))}, 3},
        {"past a clear", {picture(a.texture, rect(10, 10, 20, 20)), between[2], picture(a.texture, rect(70, 10, 20, 20))}, 2},
        // The second opaque square joins the first past the picture it hides.
        {"past a quad emptied under it", {plain(rect(0, 0, 20, 20, opaque)), [&](RenderQueue& queue) {
                                              const Quad two[] = {rect(60, 60, 20, 20), rect(150, 0, 20, 20)};
                                              queue.add(two, 2, b.texture, normal, ShaderKind::TextureColor);
                                          },
                                          plain(rect(50, 50, 100, 100, opaque))}, 2},
        {"past a plain quad cut round it", {plain(rect(0, 0, 20, 20, opaque)), plain(rect(20, 20, 120, 120, translucent)),
                                            plain(rect(30, 30, 80, 80, opaque))}, 2},
        {"between columns of what lies between, each quad compared",
         {picture(a.texture, rect(0, 0, 5, 5)), columns(b.texture, 60, 1), columns(a.texture, 60, 0)}, 2},
        {"past more quads than it compares, taken to touch",
         {picture(a.texture, rect(0, 0, 5, 5)), columns(b.texture, 70, 1), columns(a.texture, 70, 0)}, 3},
        {"not past a picture it would not cut", {plain(rect(0, 0, 20, 20, opaque)), picture(b.texture, rect(20, 20, 120, 120)),
                                                 plain(rect(30, 30, 80, 80, opaque))}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderQueue q;
        q.setScreen(c.scaled ? Size(100, 100) : Size(200, 200), 200, 200);
        for (const Step& step : c.steps) step(q);
        const RenderStats before = q.stats();
        const size_t drawsBefore = draws(q).size(), quadsBefore = q.quads().size();
        q.joinDraws();
        const auto d = draws(q);
        EXPECT_EQ(d.size(), c.draws);
        EXPECT_EQ(drawsBefore - d.size(),
                  size_t(std::count_if(q.commands().begin(), q.commands().end(),
                                       [](const auto& k) { return k.kind == RenderQueue::Kind::Joined; })));
        // Each draw's quads in a row, in the order of the draws; nothing counted twice or lost.
        uint32_t next = 0;
        for (const auto& k : d) {
            EXPECT_EQ(k.first, next);
            next = k.first + k.count;
        }
        EXPECT_EQ(q.quads().size(), drawsBefore > d.size() ? next : quadsBefore);
        EXPECT_EQ(q.stats().quads, before.quads);
        EXPECT_DOUBLE_EQ(q.stats().coveredPixels, before.coveredPixels);
    }

    // Joined, the later quad follows the earlier one's; the joined draw lets its picture go, and
    // leaving the draw out leaves out both.
    RenderQueue q;
    q.setScreen(Size(200, 200), 200, 200);
    for (const Step& step : cases[0].steps) step(q);
    const unsigned held = a.texture->getReferenceCount();
    q.joinDraws();
    q.joinDraws();  // nothing queued since: nothing to do
    EXPECT_EQ(a.texture->getReferenceCount(), held - 1);
    const auto d = draws(q);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].texture, a.texture);
    EXPECT_EQ(d[0].count, 2u);
    EXPECT_EQ(q.quads()[d[0].first + 1].bl.position.x, 70);
    EXPECT_EQ(d[1].texture, b.texture);
    EXPECT_DOUBLE_EQ(d[0].covered, 800);
    q.leaveOut(0);
    EXPECT_EQ(draws(q).size(), 1u);
}

TEST_F(RenderQueueTest, EveryPictureTooLargeForAnAtlasPageHasItsVisibleBandsMeasured) {
    // Two blocks at the far corners, clear between: worth cutting at any size. A picture an atlas page
    // takes is drawn from the page and never cut; one wider or taller than a page is, however small its
    // area (the first view's shower, 190 × 300).
    struct Case {
        int w, h;
        bool bands;
    };
    const Case cases[] = {{256, 256, false}, {190, 300, true}, {300, 190, true}, {320, 320, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        std::vector<uint8_t> rgba(size_t(c.w) * size_t(c.h) * 4, 0);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                std::fill_n(&rgba[(size_t(y) * size_t(c.w) + size_t(x)) * 4], 4, uint8_t(90));
                std::fill_n(&rgba[(size_t(c.h - 1 - y) * size_t(c.w) + size_t(c.w - 1 - x)) * 4], 4,
                            uint8_t(90));
            }
        Texture2D* picture = new Texture2D();
        picture->measure(c.w, c.h, rgba.data());
        EXPECT_EQ(!picture->getVisibleSpans().empty(), c.bands);
        picture->release();
    }
}
