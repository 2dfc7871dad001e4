#pragma once
// Text: a text label. Draws UTF-8 text in its rectangle with the toolkit's font (or its own),
// aligned left/centre/right and top/middle/bottom, with an optional outline and drop shadow.
// Lines break at '\n' and, with wrap on, at spaces where a line would overflow the width.
// Labels are not raycast targets unless raycastTarget is set (the control they sit on is).
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Font;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 48.0f;  // canvas units, ascender to descender
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool wrap = false;
    // Shrinks the size (down to minFontSize) until the text fits the rectangle.
    bool autoShrink = false;
    float minFontSize = 16.0f;
    // Outline width in canvas units (0 = none; at most about a tenth of the size).
    float outlineWidth = 0.0f;
    render::Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Drop shadow offset in canvas units ((0, 0) = none).
    Vec2 shadowOffset{0.0f};
    render::Color shadowColor{0.0f, 0.0f, 0.0f, 0.45f};
    // Font of this label; the toolkit's default font when empty.
    std::shared_ptr<Font> font;

    void SetText(std::string value) { text = std::move(value); }
    // Width and height the text needs in canvas units (unwrapped lines); (0, 0) without a font.
    Vec2 PreferredSize() const;

    void Populate(DrawList& list) const override;

private:
    Font* ResolveFont() const;
};

}  // namespace engine::ui
