// The mask node on real GL (offscreen): an object with a mask sprite's shape cut out of it, read back
// from the node's render texture and from the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/cast/MaskNode.h"
#include "platform/desktop/Host.h"
#include "tests/support/BlankApp.h"

using namespace eng;

namespace {

// A sprite of one colour (straight alpha), w × h points.
Sprite* solidSprite(const std::string& key, Color4B colour, int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = colour.r;
        rgba[i + 1] = colour.g;
        rgba[i + 2] = colour.b;
        rgba[i + 3] = colour.a;
    }
    auto* image = new Image();
    image->initWithRawData(std::move(rgba), w, h, false);
    Texture2D* texture = TextureCache::getInstance().addImage(image, key);
    image->release();
    return Sprite::createWithTexture(texture);
}

class MaskNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop::HostOptions options;
        host = std::make_unique<desktop::Host>(options);
        ASSERT_TRUE(host->start(new test_support::BlankApp));
        scene = Director::getInstance()->getRunningScene();
        // A red square, 200 × 200 at (300, 400), and a mask of 100 × 100, both in the scene.
        object = solidSprite("object", {220, 30, 40, 255}, 200, 200);
        object->setPosition(300, 400);
        scene->addChild(object);
        maskSprite = solidSprite("mask", {255, 255, 255, 255}, 100, 100);
        scene->addChild(maskSprite);
    }
    void TearDown() override { host.reset(); }

    MaskNode* makeNode() {
        MaskNode* node = MaskNode::createMaskForObject(object, maskSprite);
        scene->addChild(node);
        return node;
    }

    // The node's result, top row first; `at` reads a design point (origin bottom left).
    struct Picture {
        RefPtr<Image> image;
        Color4B at(float x, float y) const { return image->pixelAt(int(x), image->getHeight() - 1 - int(y)); }
    };
    static Picture result(MaskNode* node) {
        Image* image = node->getMasked()->newImage(true);
        Picture picture{image};
        image->release();
        return picture;
    }

    std::unique_ptr<desktop::Host> host;
    Scene* scene = nullptr;
    Sprite* object = nullptr;
    Sprite* maskSprite = nullptr;
};

TEST_F(MaskNodeTest, MaskOutsideTheObjectLeavesItWhole) {
    maskSprite->setPosition(650, 900);
    MaskNode* node = makeNode();
    node->mask();
    const Picture p = result(node);
    for (Vec2 inside : {Vec2(300, 400), Vec2(205, 305), Vec2(395, 495)}) {
        const Color4B c = p.at(inside.x, inside.y);
        EXPECT_EQ(c.a, 255) << inside.x << "," << inside.y;
        EXPECT_EQ(c.r, 220);
        EXPECT_EQ(c.g, 30);
    }
    EXPECT_EQ(p.at(100, 100).a, 0);  // nothing but the object lands in the picture
    EXPECT_EQ(p.at(650, 900).a, 0);  // the mask itself never shows
}

TEST_F(MaskNodeTest, MaskOverTheObjectCutsItAway) {
    maskSprite->setScale(2.5f);  // 250 × 250 over the 200 × 200 object
    maskSprite->setPosition(300, 400);
    MaskNode* node = makeNode();
    node->mask();
    const Picture p = result(node);
    for (int y = 300; y < 500; y += 7)
        for (int x = 200; x < 400; x += 7) ASSERT_EQ(p.at(float(x), float(y)).a, 0) << x << "," << y;

    // A partial cover cuts just that part, keeping the rest of the object.
    maskSprite->setScale(1);
    maskSprite->setPosition(250, 400);  // covers x 200..300
    node->mask();
    const Picture half = result(node);
    EXPECT_EQ(half.at(250, 400).a, 0);
    EXPECT_EQ(half.at(350, 400).a, 255);
}

TEST_F(MaskNodeTest, MaskTwiceEqualsOnceAndWithoutClearDrawsTheObjectAgain) {
    object->setOpacity(128);  // half transparent, so a second drawing shows
    maskSprite->setPosition(650, 900);
    MaskNode* node = makeNode();
    node->mask();
    const Picture once = result(node);
    node->mask();
    const Picture twice = result(node);
    EXPECT_EQ(once.image->getData(), twice.image->getData());
    const int alphaOnce = once.at(300, 400).a;
    EXPECT_NEAR(alphaOnce, 128, 2);

    node->maskWithoutClear();
    const Picture over = result(node);
    // a + a·(1 − a): the object lies on itself.
    EXPECT_NEAR(over.at(300, 400).a, alphaOnce + alphaOnce * (255 - alphaOnce) / 255, 3);
    EXPECT_GT(over.at(300, 400).a, alphaOnce + 40);

    // A clear colour fills the rest of the picture.
    node->maskWithClear(0, 0, 1, 1);
    const Picture cleared = result(node);
    EXPECT_EQ(cleared.at(100, 100).b, 255);
    EXPECT_EQ(cleared.at(100, 100).a, 255);
}

TEST_F(MaskNodeTest, MovingAfterTheCutChangesNothingUntilTheNextCut) {
    maskSprite->setPosition(650, 900);
    MaskNode* node = makeNode();
    node->mask();
    object->setPosition(600, 200);
    maskSprite->setPosition(300, 400);
    const Picture moved = result(node);
    EXPECT_EQ(moved.at(300, 400).a, 255);
    EXPECT_EQ(moved.at(600, 200).a, 0);

    // reDrawMask cuts again where the mask is now, without drawing the object anew.
    node->reDrawMask();
    const Picture recut = result(node);
    EXPECT_EQ(recut.at(300, 400).a, 0);
    EXPECT_EQ(recut.at(220, 320).a, 255);
    EXPECT_EQ(recut.at(600, 200).a, 0);

    node->mask();
    const Picture again = result(node);
    EXPECT_EQ(again.at(600, 200).a, 255);
    EXPECT_EQ(again.at(300, 400).a, 0);
}

TEST_F(MaskNodeTest, TheResultShowsOnScreenWhereTheObjectIs) {
    auto* background = LayerColor::create({0, 0, 255, 255});
    scene->addChild(background, -10);
    maskSprite->setPosition(250, 400);
    MaskNode* node = makeNode();
    node->mask();
    object->setVisible(false);
    maskSprite->setVisible(false);
    host->step();
    // A name of this process's own: test runs may go side by side.
    const std::string shot = ::testing::TempDir() + "mask_node_screen_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(host->screenshot(shot));
    Image screen;
    ASSERT_TRUE(screen.initWithImageFile(shot));
    std::remove(shot.c_str());
    auto at = [&](int x, int y) { return screen.pixelAt(x, screen.getHeight() - 1 - y); };
    EXPECT_EQ(at(350, 400).r, 220);  // the object's uncut half
    EXPECT_EQ(at(250, 400).b, 255);  // the hole shows the blue below
    EXPECT_EQ(at(250, 400).r, 0);
    EXPECT_EQ(at(100, 100).b, 255);

    // The node holds the object, the mask and the result, and lets them go with itself.
    EXPECT_EQ(node->maskSprite(), maskSprite);
    RefPtr<RenderTexture> other(RenderTexture::create(8, 8));
    const unsigned held = other->getReferenceCount();
    node->setMasked(other.get());
    node->setMasked(other.get());  // the same one again changes nothing
    EXPECT_EQ(node->getMasked(), other.get());
    EXPECT_EQ(other->getReferenceCount(), held + 1);
}

}  // namespace
