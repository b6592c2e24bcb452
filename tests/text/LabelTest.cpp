// Label layout without drawing: sizes, alignment, wrapping, UTF-8 and the font fallbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/Ref.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "tests/storage/LogCapture.h"

using eng::Size;
using eng::TextHAlignment;
using eng::TextVAlignment;

namespace {

// The font must be installed at this absolute path; the first test checks that no fallback took
// its place.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Labels made outside a running host go back with the pool at the end of each test.
class LabelLayout : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::getInstance().clear(); }
};

// The box around every glyph of a layout.
eng::Rect inkOf(const eng::text::TextBlock& block) {
    // Starts from a real glyph, so that the origin is not drawn into the union by an empty box.
    // at(0) throws if the layout has no glyphs.
    eng::Rect ink = block.glyphs.at(0).rect;
    for (const auto& g : block.glyphs) ink = ink.unionWithRect(g.rect);
    return ink;
}

}  // namespace

// Measures "Hello" at size 20 once and judges the later layouts by their ratio to it, so little
// depends on the font's exact metrics.
TEST_F(LabelLayout, SizeFollowsTextAndFontSize) {
    eng::Label* label = eng::Label::createWithTTF("Hello", kFont, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->usedFallbackFont());
    const Size hello = label->getContentSize();
    EXPECT_GT(hello.width, 30);
    EXPECT_NEAR(hello.height, 24, 2);  // one line of a 20-pixel font

    label->setString("Hello world");
    EXPECT_GT(label->getContentSize().width, hello.width * 1.8f);
    label->setString("Hello\nworld");
    EXPECT_NEAR(label->getContentSize().height, 2 * hello.height, 1.5f);

    // Back to the single line first, so that only the font size differs from the measured label.
    label->setString("Hello");
    label->setSystemFontSize(40);
    EXPECT_NEAR(label->getContentSize().width, 2 * hello.width, 3);
    EXPECT_NEAR(label->getContentSize().height, 2 * hello.height, 3);

    // Empty text takes no space at all, not even the height of one line.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

// Three cases use each horizontal and each vertical alignment once. The y axis points up, so in a
// box 200 high text at the top has its ink near 200 and text at the bottom near 0.
TEST_F(LabelLayout, FixedDimensionsAlignTheText) {
    auto* atlas = eng::text::GlyphAtlas::get(kFont, 20);
    ASSERT_NE(atlas, nullptr);
    const Size box(300, 200);
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // A negative value skips the check of the middle; the edge cases are checked by their own
        // side instead. For the centred case the middle is half of 300 × 200, so 150 and 100.
        float inkX, inkY;  // expected middle of the ink
    };
    for (const Case& c : {Case{TextHAlignment::LEFT, TextVAlignment::TOP, -1, -1},
                          Case{TextHAlignment::CENTER, TextVAlignment::CENTER, 150, 100},
                          Case{TextHAlignment::RIGHT, TextVAlignment::BOTTOM, -1, -1}}) {
        auto block = eng::text::layOut(*atlas, "Hi", box, c.h, c.v);
        EXPECT_EQ(block.size, box);
        eng::Rect ink = inkOf(block);
        if (c.h == TextHAlignment::LEFT) {
            EXPECT_NEAR(ink.getMinX(), 0, 3);
        }
        if (c.h == TextHAlignment::RIGHT) {
            EXPECT_NEAR(ink.getMaxX(), 300, 3);
        }
        if (c.v == TextVAlignment::TOP) {
            EXPECT_NEAR(ink.getMaxY(), 200, 6);
        }
        if (c.v == TextVAlignment::BOTTOM) {
            EXPECT_NEAR(ink.getMinY(), 0, 6);
        }
        if (c.inkX >= 0) {
            EXPECT_NEAR(ink.getMidX(), c.inkX, 3);
        }
        if (c.inkY >= 0) {
            // The slack is wider than across, because the ink of "Hi" has no descender and so does
            // not sit exactly in the middle of its line.
            EXPECT_NEAR(ink.getMidY(), c.inkY, 6);
        }
    }

    eng::Label* label = eng::Label::createWithTTF("Hi", kFont, 20, box, TextHAlignment::CENTER);
    EXPECT_EQ(label->getContentSize(), box);
    // Zero dimensions lift the fixed box, and the content size shrinks from 300 back to the width
    // of the text.
    label->setDimensions(0, 0);
    EXPECT_LT(label->getContentSize().width, 40);
}

TEST_F(LabelLayout, LongLinesWrapWithinTheWidth) {
    auto* atlas = eng::text::GlyphAtlas::get(kFont, 20);
    // A height of 0 leaves the block free to grow downwards line by line, while the width stays at
    // the 120 asked for.
    auto block = eng::text::layOut(*atlas, "the quick brown fox jumps over the lazy dog", Size(120, 0),
                                   TextHAlignment::LEFT, TextVAlignment::TOP);
    EXPECT_EQ(block.size.width, 120);
    EXPECT_GT(block.size.height, 3 * atlas->lineHeight() - 1);  // at least four lines
    for (const auto& g : block.glyphs) EXPECT_LE(g.rect.getMaxX(), 121);
    // A word longer than the width is broken between letters.
    auto narrow =
        eng::text::layOut(*atlas, "abcdefghijklmnop", Size(40, 0), TextHAlignment::LEFT, TextVAlignment::TOP);
    for (const auto& g : narrow.glyphs) EXPECT_LE(g.rect.getMaxX(), 41);
    // One glyph for each of the 16 letters: breaking the word neither drops a letter nor adds a
    // hyphen.
    EXPECT_EQ(narrow.glyphs.size(), 16u);
}

TEST_F(LabelLayout, Utf8DecodesAndMalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // A valid sequence becomes one character: c3 a4 gives (3 << 6) + 0x24 = 0xe4. In a rejected
    // sequence each byte gets its own replacement, hence three for the overlong and surrogate
    // cases. The literal with ff is split before the b, which would otherwise be read as another
    // hex digit of the escape.
    for (const Case& c : {Case{"Zeh\xc3\xa4", U"Zeh\u00e4"}, Case{"\xf0\x9f\xa6\xb6!", U"\U0001F9B6!"},
                          Case{"a\xff"
                               "b",
                               U"a\uFFFDb"},
                          Case{"\xc3", U"\uFFFD"}, Case{"\xe0\x80\xaf", U"\uFFFD\uFFFD\uFFFD"} /* overlong */,
                          Case{"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"} /* surrogate */}) {
        EXPECT_EQ(eng::text::decodeUtf8(c.in), c.out);
    }
}

// Two labels ask for the same unknown family at sizes 40 and 20, and a single line is expected for
// both, so the log must not repeat itself for another size. The capture has to exist before the
// first label, or that line would be missed.
TEST_F(LabelLayout, AMissingFontFallsBackWithOneLogLine) {
    LogCapture log;
    eng::Label* first = eng::Label::createWithSystemFont("Privacy Policy", "No Such Family Zq", 40);
    eng::Label* second = eng::Label::createWithSystemFont("again", "No Such Family Zq", 20);
    EXPECT_TRUE(first->usedFallbackFont());
    EXPECT_TRUE(second->usedFallbackFont());
    EXPECT_FALSE(first->getFontPath().empty());
    EXPECT_GT(first->getContentSize().width, 100);  // the fallback still draws the text
    ASSERT_EQ(log.lines.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(log.lines[0].rfind("TEXT: ", 0), 0u);
    EXPECT_NE(log.lines[0].find("No Such Family Zq"), std::string::npos);

    // A family naming itself bold asks for the bold weight.
    eng::Label* bold = eng::Label::createWithSystemFont("Privacy Policy", "Zq Rounded MT Bold", 40);
    EXPECT_TRUE(bold->usedFallbackFont());
    EXPECT_NE(bold->getFontPath().find("Bold"), std::string::npos);

    // Drops what the family lookups logged, so that the count below covers the missing font file
    // alone.
    log.lines.clear();
    eng::Label* ttf = eng::Label::createWithTTF("x", "No_Such_Font.ttf", 20);
    EXPECT_TRUE(ttf->usedFallbackFont());
    EXPECT_GT(ttf->getContentSize().width, 0);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(LabelLayout, TheGamesFontsLoadFromTheResources) {
    // The search paths belong to the shared FileUtils instance and stay set after this test, since
    // TearDown clears only the pool.
    eng::FileUtils::getInstance().setSearchPaths({ENG_RESOURCES_DIR});
    // Checked before any label is made, so a missing file is reported as such and not as an
    // unexpected fallback.
    ASSERT_FALSE(eng::FileUtils::getInstance().fullPathForFilename("Cheesburger.ttf").empty())
        << "Cheesburger.ttf is missing from the committed resources";
    eng::Label* label = eng::Label::createWithTTF("You Lose.......", "Cheesburger.ttf", 50, Size::ZERO,
                                                  TextHAlignment::CENTER, TextVAlignment::TOP);
    EXPECT_FALSE(label->usedFallbackFont());
    EXPECT_GT(label->getContentSize().width, 100);

    // The rounded system font is shipped: found among the resources before any installed font.
    eng::Label* rounded = eng::Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40);
    EXPECT_FALSE(rounded->usedFallbackFont());
    const std::filesystem::path shipped = rounded->getFontPath();
    EXPECT_EQ(shipped.filename(), "Arial Rounded MT Bold.ttf");
    // Compares the folders themselves rather than their spelling, so a trailing slash or a
    // symbolic link makes no difference. It throws if the folder does not exist.
    EXPECT_TRUE(std::filesystem::equivalent(shipped.parent_path(), ENG_RESOURCES_DIR)) << shipped;
}
