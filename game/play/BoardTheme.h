#pragma once
// How each board looks: the colours of its base, centre piece, tiles, names and background,
// the title and line of its centre piece and the picture behind them. The themes are data,
// read once from the content folder's board-themes.json (assets/content/); a board the file
// does not name, or a file that cannot be read, gets the city's own look (logged once for a
// file that fails). A picture names any atlas and sprite, so drawn art can take the place of
// a built-in icon by changing the file alone.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace play {

struct BoardTheme {
    engine::Color background = engine::Color::Hex(0x0f1a16);
    engine::Color base = engine::Color::Hex(0x1d3b2f);
    engine::Color centre = engine::Color::Hex(0x24493b);
    // A thin frame round the centre piece (alpha 0 for none).
    engine::Color centreFrame{0, 0, 0, 0};
    engine::Color tile = engine::Color::Hex(0xf3ead3);
    engine::Color cornerTile = engine::Color::Hex(0xe6d8b3);
    engine::Color name = engine::Color::Hex(0x1f2433);
    std::string title = "QUORVALE";
    engine::Color titleColour = engine::Color::Hex(0xffc94a);
    // Under the title; empty: the board's full name.
    std::string subtitle;
    engine::Color subtitleColour = engine::Color::Hex(0xf1f4fa);
    // Behind the title, tinted (none when empty).
    engine::SpriteRef picture;
    engine::Color pictureTint{1, 1, 1, 0.3f};
};

// The theme of the board with this slug.
const BoardTheme& ThemeOf(std::string_view board);

// Reads themes from JSON text ({"themes": [{"board": slug, ...}]}, colours as "#rrggbb" or
// "#rrggbbaa"); a field left out keeps the city's look. Throws std::runtime_error on text that
// is not such a document.
struct BoardThemes {
    static BoardThemes FromJson(std::string_view text);
    const BoardTheme& Of(std::string_view board) const;

    std::vector<std::pair<std::string, BoardTheme>> themes;
    BoardTheme fallback;
};

}  // namespace play
