// Text labels: a system font looked up by family name through fontconfig (with a clear fallback when
// the family is not installed) or a TrueType file among the resources. FreeType glyphs in one atlas per
// font and size; UTF-8 text; the content size follows the laid-out text (or the fixed dimensions).
// A family whose name says "Bold" asks fontconfig for the bold weight. The anchor point is the middle.
// Lines break at '\n' and, with a fixed width, between words (a longer word between letters).
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    static Label* createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    const char* className() const override { return "Label"; }
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    /// System-font labels: the size in points. TTF labels: the same.
    void setSystemFontSize(float size);
    void setTTFFontSize(float size) { setSystemFontSize(size); }
    float getFontSize() const { return _fontSize; }
    void setDimensions(float width, float height);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlign, v); }
    /// The glyphs' colour (multiplied by the node's colour and opacity).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    /// The font file actually used (after fallback).
    const std::string& getFontPath() const { return _fontPath; }
    bool usedFallbackFont() const { return _fallback; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Label() = default;
    /// Both create functions end here once the font file is chosen.
    static Label* createWithFont(const std::string& text, const std::string& name,
                                 const std::string& fontPath, bool fallback, float fontSize,
                                 const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);
    void relayout();

    std::string _text, _fontPath, _family;
    float _fontSize = 12;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    bool _fallback = false;
    struct Layout;
    Layout* _layout = nullptr;
};

}  // namespace eng
