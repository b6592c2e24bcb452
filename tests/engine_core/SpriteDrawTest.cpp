// Sprites on real GL (SDL's offscreen driver): the picture rectangle, flips, rotation and the
// premultiplied vertex colour, drawn into a render texture and read back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "platform/desktop/Host.h"
#include "tests/support/BlankApp.h"

namespace eng {
namespace {

// A texture from rows of premultiplied pixels, top row first.
Texture2D* texture(const std::vector<std::vector<Color4B>>& rows) {
    std::vector<uint8_t> rgba;
    for (const auto& row : rows)
        for (const Color4B& c : row) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    auto* image = new Image();
    image->initWithRawData(std::move(rgba), int(rows[0].size()), int(rows.size()), true);
    auto* t = new Texture2D();
    t->initWithImage(image);
    t->setAliasTexParameters();  // whole texels, so each quarter shows one
    image->release();
    t->autorelease();
    return t;
}

constexpr Color4B R{255, 0, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255}, CLEAR{0, 0, 0, 0};

class SpriteDrawTest : public ::testing::Test {
protected:
    // One host for the whole run, never torn down: the GL driver stays loaded, so what it keeps for
    // itself is still reachable when the leak checker looks at the end.
    static void SetUpTestSuite() {
        host = new desktop::Host(desktop::HostOptions{});
        ASSERT_TRUE(host->start(new test_support::BlankApp));
    }
    void TearDown() override {
        Director::getInstance()->getRunningScene()->removeAllChildren();
        host->step();  // drains the pool
    }

    /// The sprite, bottom-left anchored at the origin, scaled to 8 × 8, drawn alone into an 8 × 8 target:
    /// the colours of the four quarter centres, top left, top right, bottom left, bottom right.
    std::vector<Color4B> quarters(Sprite* s) {
        const Size size = s->getContentSize();
        s->setScale(8 / size.width, 8 / size.height);
        RenderTexture* rt = RenderTexture::create(8, 8);
        rt->beginWithClear(0, 0, 0, 0);
        s->visit();
        rt->end();
        RefPtr<Image> image(rt->newImage(true));
        image->release();
        return {image->pixelAt(2, 2), image->pixelAt(6, 2), image->pixelAt(2, 6), image->pixelAt(6, 6)};
    }
    static inline desktop::Host* host = nullptr;
};

TEST_F(SpriteDrawTest, PictureRectangleFlipsAndRotation) {
    Texture2D* picture = texture({{R, B}, {W, CLEAR}});  // red | blue over white | clear
    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation;
        Rect rect;
        std::vector<Color4B> expected;
    };
    const Case cases[] = {
        {"as stored, top row on top", false, false, 0, {0, 0, 2, 2}, {R, B, W, CLEAR}},
        {"flipped in x", true, false, 0, {0, 0, 2, 2}, {B, R, CLEAR, W}},
        {"flipped in y", false, true, 0, {0, 0, 2, 2}, {W, CLEAR, R, B}},
        {"both", true, true, 0, {0, 0, 2, 2}, {CLEAR, W, B, R}},
        {"turned 90 clockwise", false, false, 90, {0, 0, 2, 2}, {W, R, CLEAR, B}},
        {"the picture rectangle picks the right column", false, false, 0, {1, 0, 1, 2}, {B, B, CLEAR, CLEAR}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = Sprite::createWithTexture(picture, c.rect);
        EXPECT_EQ(s->getContentSize(), c.rect.size);
        s->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        s->setPosition(4, 4);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setRotation(c.rotation);
        EXPECT_EQ(quarters(s), c.expected);
    }
}

TEST_F(SpriteDrawTest, VertexColourIsTheDisplayedColourPremultiplied) {
    Sprite* s = Sprite::createWithTexture(texture({{W}}));
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(s);
    parent->setOpacity(128);
    s->setColor(Color3B{255, 128, 0});
    const Color4B got = quarters(s)[0];
    EXPECT_NEAR(got.r, 128, 1);
    EXPECT_NEAR(got.g, 64, 1);
    EXPECT_EQ(got.b, 0);
    EXPECT_NEAR(got.a, 128, 1);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(SpriteDrawTest, RenderFrameDrawsTheRunningSceneOverBlack) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    const Size win = director->getWinSize();
    auto* band = LayerColor::create(Color4B{0, 255, 0, 255}, win.width / 2, win.height);  // the left half
    scene->addChild(band);
    director->renderFrame();
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = Director::getInstance()->getRenderer()->readScreenPixels(&w, &h);
    ASSERT_EQ(pixels.size(), size_t(w) * size_t(h) * 4);
    auto at = [&](int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(w / 4, h / 2), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(at(3 * w / 4, h / 2), (Color4B{0, 0, 0, 255}));
}

}  // namespace
}  // namespace eng
