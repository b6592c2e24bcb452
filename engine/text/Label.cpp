// Labels: the text is laid out once per change into glyph rectangles in the label's own space; each
// draw maps them through the node's transform into one batch of quads from the font's atlas.
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace eng {

namespace {
// Upper bound for the rasterised glyph size; relayout() clamps larger font sizes to it.
constexpr int kLargestPixelSize = 1024;
}

// What draw() needs from the last relayout(). The atlas is shared and not owned; generation
// records the state of its texture coordinates that block was laid out with.
struct Label::Layout {
    text::GlyphAtlas* atlas = nullptr;
    unsigned generation = 0;
    text::TextBlock block;
    std::vector<Quad> quads;  // kept between frames so drawing does not allocate
};

// The label keeps the requested family as its name, even when font.path leads to a substitute; the
// fallback flag tells the two cases apart.
Label* Label::createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    text::FontChoice font = text::findSystemFont(family);
    return createWithFont(text, family, font.path, font.fallback, fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    text::FontChoice font = text::findFontFile(fontFile);
    return createWithFont(text, fontFile, font.path, font.fallback, fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithFont(const std::string& text, const std::string& name, const std::string& fontPath,
                             bool fallback, float fontSize, const Size& dimensions, TextHAlignment hAlign,
                             TextVAlignment vAlign) {
    auto* label = new Label();
    label->_family = name;
    label->_fontPath = fontPath;
    label->_fallback = fallback;
    label->_text = text;
    label->_fontSize = fontSize;
    // Negative dimensions become 0 on each axis separately, so -5 by 40 is stored as 0 by 40.
    label->_dimensions = Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
    label->_hAlign = hAlign;
    label->_vAlign = vAlign;
    // Must exist before relayout(), which returns at once without it. If init() fails, deleting
    // the label frees it through the destructor.
    label->_layout = new Layout();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->relayout();
    label->autorelease();
    return label;
}

Label::~Label() {
    delete _layout;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setSystemFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    relayout();
}

// Has no check for unchanged values, so each call lays the text out again.
void Label::setDimensions(float width, float height) {
    _dimensions = Size(std::max(0.f, width), std::max(0.f, height));
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    relayout();
}

// Needs no relayout: draw() applies the colour to every quad, so the next draw shows it.
void Label::setTextColor(const Color4B& color) {
    _textColor = color;
}

void Label::relayout() {
    if (!_layout) return;
    // The finite test comes first because clamping NaN would give NaN. Sizes are then rounded to
    // whole pixels, so that close sizes share an atlas: 17.4 uses 17, 0.2 uses 1, 5000 uses 1024,
    // and NaN or infinity uses 1.
    const float size = std::isfinite(_fontSize) ? std::clamp(_fontSize, 1.f, float(kLargestPixelSize)) : 1.f;
    const int pixels = int(std::lround(size));
    _layout->atlas = _fontPath.empty() ? nullptr : text::GlyphAtlas::get(_fontPath, pixels);
    if (_layout->atlas) {
        _layout->block = text::layOut(*_layout->atlas, _text, _dimensions, _hAlign, _vAlign);
        _layout->generation = _layout->atlas->generation();
    } else {
        // Without a font the label has no glyphs, but it still takes the requested dimensions as
        // its content size.
        _layout->block = {{}, _dimensions};
    }
    setContentSize(_layout->block.size);
}

// Steps depend on order: a stale layout is redone first, then the texture is fetched, so that it
// includes any glyphs the new layout added and fits the coordinates used below.
void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    Layout& layout = *_layout;
    if (!layout.atlas || layout.block.glyphs.empty()) return;
    // Another label may have grown the shared atlas since: its texture coordinates moved.
    if (layout.generation != layout.atlas->generation()) relayout();
    Texture2D* texture = layout.atlas->texture();
    if (!texture) return;

    // Colours are premultiplied, with integer division rounding down at each step. Text red 200,
    // node red 128, text alpha 255 and opacity 128 give a = 128, then 200 * 128 / 255 = 100, then
    // 100 * 128 / 255 = 50.
    const unsigned a = unsigned(_textColor.a) * _displayedOpacity / 255;
    const auto channel = [a](uint8_t text, uint8_t node) {
        return uint8_t(unsigned(text) * node / 255 * a / 255);
    };
    const Color4B c{channel(_textColor.r, _displayedColor.r), channel(_textColor.g, _displayedColor.g),
                    channel(_textColor.b, _displayedColor.b), uint8_t(a)};
    if (c.a == 0) return;

    const auto& glyphs = layout.block.glyphs;
    // The vector keeps its capacity, so a label whose glyph count does not rise reuses the same
    // memory.
    layout.quads.resize(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const text::PlacedGlyph& g = glyphs[i];
        const Rect& r = g.rect;
        Quad& q = layout.quads[i];
        // The label's y axis points up while bitmap rows run down, so the bottom corners take v1
        // and the top corners v0.
        q.bl = {transform.apply(Vec2(r.getMinX(), r.getMinY())), c, g.u0, g.v1};
        q.br = {transform.apply(Vec2(r.getMaxX(), r.getMinY())), c, g.u1, g.v1};
        q.tl = {transform.apply(Vec2(r.getMinX(), r.getMaxY())), c, g.u0, g.v0};
        q.tr = {transform.apply(Vec2(r.getMaxX(), r.getMaxY())), c, g.u1, g.v0};
    }
    // The blend mode must match the premultiplied vertex colours and atlas pixels; multiplying by
    // alpha again would darken the glyph edges.
    renderer.addQuads(layout.quads.data(), layout.quads.size(), texture, BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace eng
