/*
 * Splits a name into words and tries sizes from the preferred one down, keeping the first at which
 * the wrapped lines fit both the height and the width. If none does, it works at the smallest
 * size: long words are hyphenated if asked, and failing that the lines are cut with the marker.
 * Widths are measured in the one STYLE, so the result holds only for text drawn in that style.
 */
#include "game/play/TileNameFit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"

namespace play {

namespace {

constexpr float SIZE_STEP = 0.5f;
constexpr engine::FontStyle STYLE = engine::FontStyle::Bold;
const std::string ELLIPSIS = "...";

// Runs of spaces and spaces at either end yield no empty words, so a blank name gives an empty
// list.
std::vector<std::string> Words(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        if (c == ' ') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// Greedy wrapping at spaces; a word wider than `width` keeps a line of its own.
std::vector<std::string> Wrap(const std::vector<std::string>& words, float width, float size,
                              const engine::FontMetrics& fonts) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& w : words) {
        const std::string next = line.empty() ? w : line + " " + w;
        if (line.empty() || fonts.MeasureWidth(next, size, STYLE) <= width) {
            line = next;
        } else {
            lines.push_back(line);
            line = w;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Needed after Wrap, which lets a single overwide word through.
bool AllFit(const std::vector<std::string>& lines, float width, float size,
            const engine::FontMetrics& fonts) {
    return std::all_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return fonts.MeasureWidth(l, size, STYLE) <= width;
    });
}

int LinesThatFit(float height, float size, const engine::FontMetrics& fonts, int maxLines) {
    const float lineHeight = fonts.LineHeight(size);
    if (lineHeight <= 0) {
        return 0;
    }
    // Rounds down: a height of 50 and a line height of 20 give 2 lines, or 1 if maxLines is 1.
    return std::min(maxLines, static_cast<int>(std::floor(height / lineHeight)));
}

// The words with each one wider than `width` broken into pieces that fit, every piece but the
// last ending in a hyphen; empty when not even one character and the hyphen fit.
std::vector<std::string> BreakWideWords(const std::vector<std::string>& words, float width,
                                        float size, const engine::FontMetrics& fonts) {
    std::vector<std::string> out;
    for (const std::string& word : words) {
        std::string rest = word;
        // Each pass takes at least one byte off `rest`, because a cut of 0 returns, so the loop
        // ends.
        while (fonts.MeasureWidth(rest, size, STYLE) > width) {
            // The longest head of whole UTF-8 characters that fits with its hyphen.
            std::size_t cut = 0;
            for (std::size_t i = 1; i < rest.size(); ++i) {
                // Bytes of the form 10xxxxxx continue a character, so no cut is allowed before
                // them: a two-byte letter stays whole.
                if ((static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80) {
                    continue;
                }
                if (fonts.MeasureWidth(rest.substr(0, i) + "-", size, STYLE) > width) {
                    break;
                }
                cut = i;
            }
            if (cut == 0) {
                return {};
            }
            out.push_back(rest.substr(0, cut) + "-");
            rest = rest.substr(cut);
        }
        out.push_back(rest);
    }
    return out;
}

// `text` shortened by whole UTF-8 characters until it fits with "..." after it; "" when not
// even the marker fits.
std::string Cut(std::string text, float width, float size, const engine::FontMetrics& fonts) {
    while (!text.empty() && fonts.MeasureWidth(text + ELLIPSIS, size, STYLE) > width) {
        text.pop_back();
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
            text.pop_back();
        }
    }
    // Keeps the marker attached to the last word: "Park " becomes "Park...", not "Park ...".
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    // The first loop also stops on empty text, so the marker alone still has to be measured.
    if (fonts.MeasureWidth(text + ELLIPSIS, size, STYLE) > width) {
        return {};
    }
    return text + ELLIPSIS;
}

}  // namespace

FittedName FitTileName(const std::string& name, engine::Vec2 box, float preferredSize,
                       float smallestSize, const engine::FontMetrics& fonts, int maxLines,
                       bool breakLongWords) {
    const std::vector<std::string> words = Words(name);
    if (words.empty() || box.x <= 0 || box.y <= 0) {
        return {};
    }
    // A smallest size above the preferred one could skip the loop and then be used below, giving
    // larger text than asked for.
    smallestSize = std::min(smallestSize, preferredSize);
    // Half a step of slack keeps rounding from losing the last size: from 12 to 10 the limit is
    // 9.75 and the sizes tried are 12, 11.5, 11, 10.5 and 10.
    for (float size = preferredSize; size > smallestSize - SIZE_STEP / 2; size -= SIZE_STEP) {
        const int room = LinesThatFit(box.y, size, fonts, maxLines);
        if (room < 1) {
            continue;
        }
        std::vector<std::string> lines = Wrap(words, box.x, size, fonts);
        if (static_cast<int>(lines.size()) <= room && AllFit(lines, box.x, size, fonts)) {
            return {std::move(lines), size};
        }
    }
    // Not even the smallest size holds the whole name: break its long words where asked, else
    // keep what fits and mark the cut.
    const float size = smallestSize;
    const int room = LinesThatFit(box.y, size, fonts, maxLines);
    if (room < 1) {
        return {};
    }
    if (breakLongWords) {
        const std::vector<std::string> pieces = BreakWideWords(words, box.x, size, fonts);
        std::vector<std::string> broken = Wrap(pieces, box.x, size, fonts);
        // AllFit is true for an empty list, so without the test on `pieces` a failed break would
        // return no lines instead of going on to the cut.
        if (!pieces.empty() && static_cast<int>(broken.size()) <= room &&
            AllFit(broken, box.x, size, fonts)) {
            return {std::move(broken), size};
        }
    }
    std::vector<std::string> lines = Wrap(words, box.x, size, fonts);
    const bool dropped = static_cast<int>(lines.size()) > room;
    if (dropped) {
        lines.resize(static_cast<std::size_t>(room));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        // With room for 2 of 3 lines, the second gets the marker even if it fits, to show that
        // text is missing; the other lines are cut only when too wide.
        if ((last && dropped) || fonts.MeasureWidth(lines[i], size, STYLE) > box.x) {
            lines[i] = Cut(lines[i], box.x, size, fonts);
        }
    }
    // Cut gives "" when the marker itself is too wide; such lines are removed so the caller gets
    // no blank ones.
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    if (lines.empty()) {
        return {};
    }
    return {std::move(lines), size};
}

}  // namespace play
