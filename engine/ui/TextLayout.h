#pragma once
// Lays out text runs in a box with FontMetrics: words wrap at the box's width (a word wider
// than a line breaks after its last "/" that fits, or before a "#", "?" or "&", as addresses
// read; else between characters), "\n" breaks a line, lines align left, centre or
// right and the block aligns top, middle or bottom. Overflow decides what happens to lines
// below the box (or past `maxLines`): drawn anyway, dropped, or dropped with an ellipsis on the
// last kept line. With `minFontSize`, text that would be cut at `fontSize` is set at the largest
// whole size down to `minFontSize` that holds it, and is cut only when that one does not.
// Positions are relative to the box's top-left corner.

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };
enum class TextOverflow : std::uint8_t { Overflow, Truncate, Ellipsis };

struct TextSettings {
    float fontSize = 24;
    FontStyle style = FontStyle::Regular;
    Color color;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1;  // multiplies the font's line height
    float spriteScale = 1;  // an inline sprite's side, in font sizes
    // The last two words of each paragraph wrap as one (when they fit a line together), so a
    // wrapped paragraph never ends in a word left alone on its line.
    bool keepLastWordsTogether = false;
    // At most this many lines (0: as many as the box holds); needs an overflow that cuts.
    int maxLines = 0;
    // The smallest size text may shrink to rather than be cut (0: it never shrinks); needs an
    // overflow that cuts.
    float minFontSize = 0;
};

// One piece of one line in one style: text or an inline sprite.
struct TextPiece {
    float x = 0;  // from the box's left
    float width = 0;
    std::string text;
    float size = 24;
    FontStyle style = FontStyle::Regular;
    Color color;
    bool underline = false;
    std::string link;
    int spriteIndex = -1;
};

struct TextLine {
    float top = 0;       // from the box's top
    float height = 0;    // line height
    float baseline = 0;  // from the box's top
    float width = 0;
    std::vector<TextPiece> pieces;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines, before overflow
    bool truncated = false;
};

// `boxWidth` < 0: no wrapping width (preferred width). `boxHeight` < 0: no overflow.
TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextSettings& settings,
                            const FontMetrics& fonts, float boxWidth, float boxHeight);

}  // namespace engine::ui
