/*
 * Turns styled runs into positioned lines in a box. The runs are cut into tokens, the last two
 * words of a paragraph may be merged, and Builder places the tokens one by one, closing a line
 * when the next does not fit. LayoutText then drops or trims what overflows, and only after that
 * shifts lines and pieces for alignment, since trimming works on positions counted from the line's
 * start. Tokens point into the caller's runs, which must stay unchanged during the layout.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace engine::ui {
namespace {

// Treats value 1 of FontStyle as the bold bit and 2 as the italic bit, so the enum must keep to
// that: a bold base (1) with an italic run gives 3. A run can add to the base style but not take
// from it.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
    const int b = static_cast<int>(base);
    const bool isBold = bold || (b & 1) != 0;
    const bool isItalic = italic || (b & 2) != 0;
    return static_cast<FontStyle>((isBold ? 1 : 0) | (isItalic ? 2 : 0));
}

// Reads the length from the lead byte. A stray byte counts as one, and a sequence cut off by the
// end of the string is shortened to what is there, so a caller stepping by the result always moves
// on. `i` must be below s.size().
std::size_t Utf8Length(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xe  ? 3
                    : (c >> 3) == 0x1e ? 4
                                       : 1;
    return std::min(n, s.size() - i);
}

// A unit that wrapping never splits (unless it alone is too wide): a word, a run of
// spaces, a line break or a sprite.
struct Token {
    enum class Kind { Word, Space, Break, Sprite } kind;
    std::string text;
    const TextRun* run;
};

class Builder {
public:
    Builder(const TextSettings& settings, const FontMetrics& fonts, float boxWidth)
        : settings_(settings), fonts_(fonts), boxWidth_(boxWidth) {}

    void Add(const Token& token) {
        switch (token.kind) {
            case Token::Kind::Break:
                // NewLine clears wrapped_, so blanks typed after a line break are kept as an
                // indent.
                NewLine();
                return;
            case Token::Kind::Space: {
                if (line_.pieces.empty() && !lines_.empty() && wrapped_) {
                    return;  // no leading blanks on a wrapped line
                }
                Append(token.text, *token.run, Measure(token.text, *token.run));
                return;
            }
            case Token::Kind::Sprite: {
                const float side = SizeOf(*token.run) * settings_.spriteScale;
                if (Wraps() && !line_.pieces.empty() && cursor_ + side > boxWidth_) {
                    Wrap();
                }
                TextPiece piece = PieceFor(*token.run);
                piece.x = cursor_;
                piece.width = side;
                piece.spriteIndex = token.run->spriteIndex;
                cursor_ += side;
                line_.pieces.push_back(std::move(piece));
                return;
            }
            case Token::Kind::Word: {
                const float w = Measure(token.text, *token.run);
                // With a box of 100 and the cursor at 60, a word 50 wide starts a new line and
                // lands at 0. One 250 wide also moves to a new line first and is then split by
                // BreakWord.
                if (Wraps() && cursor_ + w > boxWidth_ && !line_.pieces.empty()) {
                    Wrap();
                }
                if (Wraps() && w > boxWidth_) {
                    BreakWord(token);
                } else {
                    Append(token.text, *token.run, w);
                }
                return;
            }
        }
    }

    // Closes the line in progress, even an empty one, so the result has at least one line and
    // empty text still takes a line's height. The lines are moved out, so this must be the last
    // call on the builder.
    std::vector<TextLine> Finish() {
        NewLine();
        return std::move(lines_);
    }

private:
    bool Wraps() const { return settings_.wrap && boxWidth_ >= 0; }
    float SizeOf(const TextRun& run) const { return run.size.value_or(settings_.fontSize); }
    FontStyle StyleOf(const TextRun& run) const {
        return Combine(settings_.style, run.bold, run.italic);
    }
    float Measure(const std::string& text, const TextRun& run) const {
        return fonts_.MeasureWidth(text, SizeOf(run), StyleOf(run));
    }

    TextPiece PieceFor(const TextRun& run) const {
        TextPiece piece;
        piece.size = SizeOf(run);
        piece.style = StyleOf(run);
        piece.color = run.color.value_or(settings_.color);
        piece.underline = run.underline;
        piece.link = run.link;
        return piece;
    }

    void Append(const std::string& text, const TextRun& run, float width) {
        // Joins the previous piece when the style is the same: fewer draw commands.
        if (!line_.pieces.empty()) {
            TextPiece& last = line_.pieces.back();
            TextPiece probe = PieceFor(run);
            // Comparing the link as well keeps two neighbouring links in pieces of their own,
            // which Text::LinkAt needs to tell them apart. A sprite piece is not extended, as it
            // carries no text.
            if (last.spriteIndex < 0 && last.size == probe.size && last.style == probe.style &&
                last.color == probe.color && last.underline == probe.underline &&
                last.link == probe.link) {
                last.text += text;
                last.width += width;
                cursor_ += width;
                return;
            }
        }
        TextPiece piece = PieceFor(run);
        piece.x = cursor_;
        piece.width = width;
        piece.text = text;
        cursor_ += width;
        line_.pieces.push_back(std::move(piece));
    }

    // Where a word too wide for a line reads best broken, in `part` (0: nowhere): after its
    // last slash, or before its last "#", "?" or "&", never at its very start or end.
    static std::size_t BreakPoint(const std::string& part) {
        // Goes from the end so the first hit leaves the longest head; `k` is where the next line
        // starts. In "a/b/cd" it is 4, giving "a/b/" and "cd". The test for c != '/' keeps a
        // double slash whole.
        for (std::size_t k = part.size(); k-- > 1;) {
            const char c = part[k];
            if (c == '#' || c == '?' || c == '&') {
                return k;
            }
            if (part[k - 1] == '/' && c != '/') {
                return k;
            }
        }
        return 0;
    }

    // Grows `part` character by character and measures it whole each time. Where 8 equally wide
    // characters fit, "docs/page/one" stops at "docs/pag"; the break after the slash puts "docs/"
    // on the line and carries "pag" plus the waiting "e" over, so the next line reads "page/one".
    void BreakWord(const Token& token) {
        std::string part;
        float partWidth = 0;
        for (std::size_t i = 0; i < token.text.size();) {
            const std::size_t n = Utf8Length(token.text, i);
            const std::string glyph = token.text.substr(i, n);
            const float gw = Measure(part + glyph, *token.run);
            // An empty part takes the character whatever its width, so one wider than the box gets
            // a line to itself without an empty line before it.
            if (!part.empty() && cursor_ + gw > boxWidth_) {
                const std::size_t at = BreakPoint(part);
                const std::string rest = at > 0 ? part.substr(at) + glyph : glyph;
                if (at > 0) {
                    part.resize(at);
                    partWidth = Measure(part, *token.run);
                }
                Append(part, *token.run, partWidth);
                Wrap();
                part = rest;
                partWidth = Measure(part, *token.run);
            } else {
                part += glyph;
                partWidth = gw;
            }
            i += n;
        }
        if (!part.empty()) {
            Append(part, *token.run, partWidth);
        }
    }

    void Wrap() {
        // Trailing blanks do not count towards a wrapped line's width.
        if (!line_.pieces.empty()) {
            TextPiece& last = line_.pieces.back();
            while (last.spriteIndex < 0 && !last.text.empty() && last.text.back() == ' ') {
                last.text.pop_back();
                const float w = fonts_.MeasureWidth(last.text, last.size, last.style);
                // NewLine takes the line's width from cursor_, so the trimmed width has to come
                // off there too.
                cursor_ -= last.width - w;
                last.width = w;
            }
        }
        NewLine();
        // Set after NewLine, which resets it; Add reads it to drop blanks at the start of this
        // line.
        wrapped_ = true;
    }

    void NewLine() {
        line_.width = cursor_;
        // The base font size is the floor, so an empty line, or one with only smaller runs, is as
        // tall as a plain one.
        float height = fonts_.LineHeight(settings_.fontSize);
        float ascent = fonts_.Ascent(settings_.fontSize);
        for (const TextPiece& p : line_.pieces) {
            height = std::max(height, fonts_.LineHeight(p.size));
            ascent = std::max(ascent, fonts_.Ascent(p.size));
        }
        line_.height = height * settings_.lineSpacing;
        line_.baseline = ascent;  // made absolute by LayoutText
        lines_.push_back(std::move(line_));
        line_ = {};
        cursor_ = 0;
        wrapped_ = false;
    }

    const TextSettings& settings_;
    const FontMetrics& fonts_;
    float boxWidth_;
    std::vector<TextLine> lines_;
    TextLine line_;
    float cursor_ = 0;
    bool wrapped_ = false;
};

// Each token lies within one run, whose style it takes, so a word that changes style midway
// becomes two tokens. The text "a  b" gives a word, one token for both blanks, and a word.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    for (const TextRun& run : runs) {
        if (run.spriteIndex >= 0) {
            tokens.push_back({Token::Kind::Sprite, {}, &run});
            continue;
        }
        std::size_t i = 0;
        while (i < run.text.size()) {
            const char c = run.text[i];
            if (c == '\n') {
                tokens.push_back({Token::Kind::Break, {}, &run});
                ++i;
                continue;
            }
            const bool space = c == ' ' || c == '\t';
            std::size_t j = i;
            while (j < run.text.size() && run.text[j] != '\n' &&
                   ((run.text[j] == ' ' || run.text[j] == '\t') == space)) {
                ++j;
            }
            tokens.push_back(
                {space ? Token::Kind::Space : Token::Kind::Word, run.text.substr(i, j - i), &run});
            i = j;
        }
    }
    return tokens;
}

// Joins the last two words of each paragraph (a word, one blank, a word, in one run) into one
// unit, where the two fit a line of `boxWidth` together.
void KeepLastWordsTogether(std::vector<Token>& tokens, const TextSettings& settings,
                           const FontMetrics& fonts, float boxWidth) {
    std::vector<Token> out;
    out.reserve(tokens.size());
    // Works on the paragraph at the end of `out`: word, blank, word, blank, word becomes word,
    // blank and one joined word. Blanks after the last word stay where they are.
    const auto closeParagraph = [&] {
        std::size_t last = out.size();
        while (last > 0 && out[last - 1].kind == Token::Kind::Space) {
            --last;
        }
        if (last < 3) {
            return;
        }
        const Token& second = out[last - 1];
        const Token& blank = out[last - 2];
        const Token& first = out[last - 3];
        // The kind tests also stop at a Break, so a paragraph of one word is not joined to the
        // paragraph before it. Both words and the blank must share a run, since the merged token
        // can carry only one.
        if (second.kind != Token::Kind::Word || blank.kind != Token::Kind::Space ||
            first.kind != Token::Kind::Word || first.run != second.run || blank.run != second.run) {
            return;
        }
        const TextRun& run = *second.run;
        const std::string joined = first.text + blank.text + second.text;
        if (fonts.MeasureWidth(joined, run.size.value_or(settings.fontSize),
                               Combine(settings.style, run.bold, run.italic)) > boxWidth) {
            return;
        }
        // Built before the erase, as `first`, `blank` and `second` refer to elements of `out`.
        Token merged{Token::Kind::Word, joined, second.run};
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(last - 3),
                  out.begin() + static_cast<std::ptrdiff_t>(last));
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(last - 3), std::move(merged));
    };
    for (Token& token : tokens) {
        if (token.kind == Token::Kind::Break) {
            // Must run before the Break is added, or the Break would be the last token and nothing
            // would be joined.
            closeParagraph();
        }
        out.push_back(std::move(token));
    }
    closeParagraph();
    tokens = std::move(out);
}

// Cuts whole characters off the end of `line` until it fits `limit`, leaving room for an
// ellipsis when `ellipsis` is set (which it then appends).
void FitLine(TextLine& line, float limit, const TextSettings& settings, const FontMetrics& fonts,
             bool ellipsis) {
    const char* dotsText = "\xE2\x80\xA6";
    const float reserve =
        ellipsis ? fonts.MeasureWidth(dotsText, settings.fontSize, settings.style) : 0;
    while (!line.pieces.empty() &&
           line.pieces.back().x + line.pieces.back().width + reserve > limit) {
        TextPiece& p = line.pieces.back();
        if (p.spriteIndex >= 0 || p.text.empty()) {
            line.pieces.pop_back();
            continue;
        }
        std::size_t cut = p.text.size() - 1;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a two-byte
        // character goes as a whole.
        while (cut > 0 && (static_cast<unsigned char>(p.text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        p.text.resize(cut);
        p.width = fonts.MeasureWidth(p.text, p.size, p.style);
        if (p.text.empty()) {
            line.pieces.pop_back();
        }
    }
    // No blank before the dots.
    while (ellipsis && !line.pieces.empty() && line.pieces.back().spriteIndex < 0 &&
           !line.pieces.back().text.empty() && line.pieces.back().text.back() == ' ') {
        TextPiece& p = line.pieces.back();
        p.text.pop_back();
        p.width = fonts.MeasureWidth(p.text, p.size, p.style);
    }
    line.width = line.pieces.empty() ? 0 : line.pieces.back().x + line.pieces.back().width;
    if (!ellipsis) {
        return;
    }
    // Takes the look of the last kept piece but not its link or underline, so a tap on the dots
    // finds no link.
    TextPiece dots;
    if (!line.pieces.empty()) {
        const TextPiece& prev = line.pieces.back();
        dots.size = prev.size;
        dots.style = prev.style;
        dots.color = prev.color;
    } else {
        dots.size = settings.fontSize;
        dots.style = settings.style;
        dots.color = settings.color;
    }
    dots.x = line.width;
    dots.text = dotsText;
    dots.width = fonts.MeasureWidth(dotsText, dots.size, dots.style);
    line.pieces.push_back(dots);
    line.width = dots.x + dots.width;
}

}  // namespace

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextSettings& settings,
                            const FontMetrics& fonts, float boxWidth, float boxHeight) {
    const bool cuts = settings.overflow != TextOverflow::Overflow;
    // Tries sizes from fontSize down in steps of 1 and takes the first that cuts nothing: 24 with
    // a minimum of 18 tries 24 to 19, and 18 is then used whether it cuts or not. Runs with a size
    // of their own do not shrink.
    if (cuts && settings.minFontSize > 0 && settings.minFontSize < settings.fontSize) {
        TextSettings fixed = settings;
        // Ends the recursion: the inner calls skip this block.
        fixed.minFontSize = 0;
        for (float size = settings.fontSize; size > settings.minFontSize; size -= 1) {
            fixed.fontSize = size;
            TextLayoutResult whole = LayoutText(runs, fixed, fonts, boxWidth, boxHeight);
            if (!whole.truncated) {
                return whole;
            }
        }
        fixed.fontSize = settings.minFontSize;
        return LayoutText(runs, fixed, fonts, boxWidth, boxHeight);
    }
    Builder builder(settings, fonts, boxWidth);
    std::vector<Token> tokens = Tokenize(runs);
    if (settings.keepLastWordsTogether && settings.wrap && boxWidth >= 0) {
        KeepLastWordsTogether(tokens, settings, fonts, boxWidth);
    }
    for (const Token& token : tokens) {
        builder.Add(token);
    }
    TextLayoutResult result;
    result.lines = builder.Finish();
    for (const TextLine& line : result.lines) {
        result.width = std::max(result.width, line.width);
        result.height += line.height;
    }

    if (cuts && (boxHeight >= 0 || settings.maxLines > 0)) {
        const std::size_t lineCap = settings.maxLines > 0
                                        ? static_cast<std::size_t>(settings.maxLines)
                                        : result.lines.size();
        float used = 0;
        std::size_t keep = 0;
        // Half a unit of slack absorbs rounding: three lines of 33.4 add up to 100.2 and still fit
        // a box of 100.
        while (keep < result.lines.size() && keep < lineCap &&
               (boxHeight < 0 || used + result.lines[keep].height <= boxHeight + 0.5f)) {
            used += result.lines[keep].height;
            ++keep;
        }
        if (keep < result.lines.size()) {
            result.truncated = true;
            // A box lower than one line still keeps the first.
            result.lines.resize(std::max<std::size_t>(keep, 1));
            if (settings.overflow == TextOverflow::Ellipsis) {
                TextLine& last = result.lines.back();
                // With no width limit the line's own width is the limit, so its last characters
                // make room for the dots.
                FitLine(last, boxWidth >= 0 ? boxWidth : last.width, settings, fonts, true);
            }
        }
    }
    // Unwrapped lines wider than the box are cut (with an ellipsis when asked).
    if (!settings.wrap && boxWidth >= 0 && cuts) {
        for (TextLine& line : result.lines) {
            if (line.width > boxWidth + 0.5f) {
                FitLine(line, boxWidth, settings, fonts,
                        settings.overflow == TextOverflow::Ellipsis);
                result.truncated = true;
            }
        }
    }

    // Counted again, as result.height still includes dropped lines and would misplace the block.
    // For a box of 100 and lines of 60 in all, Middle starts at 20 and Bottom at 40; with either,
    // a block taller than the box starts above it.
    float blockHeight = 0;
    for (const TextLine& line : result.lines) {
        blockHeight += line.height;
    }
    float top = 0;
    if (boxHeight >= 0) {
        if (settings.vertical == VerticalAlign::Middle) {
            top = (boxHeight - blockHeight) / 2.0f;
        } else if (settings.vertical == VerticalAlign::Bottom) {
            top = boxHeight - blockHeight;
        }
    }
    const float alignWidth = boxWidth >= 0 ? boxWidth : result.width;
    for (TextLine& line : result.lines) {
        // Ascent sits in the middle of any extra line spacing.
        const float natural = line.height / settings.lineSpacing;
        line.top = top;
        // A natural height of 30 with spacing 1.5 gives 45, so the ascent starts 7.5 below the
        // line's top. The division above needs a lineSpacing other than 0.
        line.baseline = top + (line.height - natural) / 2.0f + line.baseline;
        float shift = 0;
        if (settings.horizontal == HorizontalAlign::Center) {
            shift = (alignWidth - line.width) / 2.0f;
        } else if (settings.horizontal == HorizontalAlign::Right) {
            shift = alignWidth - line.width;
        }
        for (TextPiece& piece : line.pieces) {
            piece.x += shift;
        }
        top += line.height;
    }
    return result;
}

}  // namespace engine::ui
