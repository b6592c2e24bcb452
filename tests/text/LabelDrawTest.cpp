// Labels drawn in a running scene: one batch per label, and the glyphs land where the layout says.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "platform/desktop/Host.h"
#include "tests/support/BlankApp.h"

TEST(LabelDraw, EachLabelIsOneBatchOfItsGlyphs) {
    eng::desktop::HostOptions options;
    eng::desktop::Host host(options);
    ASSERT_TRUE(host.start(new test_support::BlankApp()));
    host.step(2);  // the first scene runs from the second frame
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    scene->addChild(eng::LayerColor::create(eng::Color4B::BLACK), -1);
    host.step(2);
    const auto& stats = eng::Director::getInstance()->getRenderer()->lastFrameStats();
    const unsigned before = stats.drawCalls, quadsBefore = stats.quads;

    auto* label =
        eng::Label::createWithTTF("Hi there", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40);
    label->setTextColor({255, 0, 0, 255});
    label->setPosition(384, 512);
    scene->addChild(label);
    host.step(2);  // the frame statistics trail by one frame
    EXPECT_EQ(stats.drawCalls, before + 1);
    EXPECT_EQ(stats.quads, quadsBefore + 7);  // no quad for the space

    auto* second = eng::Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40);
    second->setPosition(384, 300);
    scene->addChild(second);
    host.step(2);
    EXPECT_EQ(stats.drawCalls, before + 2);

    const std::string shot = ::testing::TempDir() + "label.png";
    ASSERT_TRUE(host.screenshot(shot));
    auto* image = new eng::Image();
    ASSERT_TRUE(image->initWithImageFile(shot));
    // Somewhere inside the red label's box there is red ink; outside it the background is black.
    const eng::Rect box = label->getBoundingBox();
    bool red = false;
    for (int y = int(box.getMinY()); y < int(box.getMaxY()); ++y)
        for (int x = int(box.getMinX()); x < int(box.getMaxX()); ++x) {
            eng::Color4B p = image->pixelAt(x, image->getHeight() - 1 - y);
            if (p.r > 200 && p.g < 40 && p.b < 40) red = true;
        }
    EXPECT_TRUE(red);
    EXPECT_EQ(image->pixelAt(10, 10).r, 0);
    image->release();
    std::filesystem::remove(shot);
}
