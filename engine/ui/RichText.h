#pragma once
// The rich-text subset of our labels, parsed into runs of one style each:
//   <b>..</b> bold, <i>..</i> italic, <u>..</u> underline,
//   <color=#rrggbb>..</color> (or #rrggbbaa, quotes allowed), <size=N>..</size> (N up to
//   256; larger sizes are cut to 256),
//   <sprite index=N> an inline sprite (the label's sprite N: 0 is the currency icon),
//   <link="id">..</link> a link, found again by hit testing.
// Tags nest; a closing tag ends the innermost open tag of its kind. Anything that is not a
// well-formed tag of this list is kept as text, so a stray "<" shows as typed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct TextRun {
    std::string text;  // empty for a sprite
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<Color> color;
    std::optional<float> size;
    std::string link;      // empty: not in a link
    int spriteIndex = -1;  // >= 0: this run is an inline sprite
};

std::vector<TextRun> ParseRichText(std::string_view source);
// The runs of plain text: one run, tags not interpreted.
std::vector<TextRun> PlainText(std::string_view source);
// The text without its tags (sprites dropped): what the label reads as.
std::string StripRichText(std::string_view source);

}  // namespace engine::ui
