/*
 * Splits marked-up label text into runs of one style each. The parser walks the source once,
 * gathering characters in a buffer while a running style tracks the open tags. Before a recognised
 * tag takes effect, the buffer is closed into a run with the style held so far, so a run never
 * mixes styles. A tag that is not recognised, or whose value does not parse, goes into the buffer
 * character by character.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace engine::ui {
namespace {

struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Tags with a value keep a stack, so closing an inner one brings back the outer: red, then
    // blue, then one </color> gives red again. The last entry is the one in force.
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<std::string> links;
};

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// Needs exactly six or eight hex digits after the '#', counted once the quotes are off; anything
// else gives no colour, and the tag then stays as text.
std::optional<Color> ParseHexColor(std::string_view v) {
    v = Unquote(v);
    if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9)) {
        return std::nullopt;
    }
    unsigned value = 0;
    auto [end, error] = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
    // Parsing must reach the end of the text, or trailing rubbish such as "#12345z" would pass as
    // a shorter number.
    if (error != std::errc() || end != v.data() + v.size()) {
        return std::nullopt;
    }
    if (v.size() == 7) {
        return Color::Hex(value);
    }
    // The lowest byte is the alpha and the rest the colour: #ff000080 gives 0xff0000 with alpha
    // 128 / 255, about 0.5.
    return Color::Hex(value >> 8, static_cast<float>(value & 0xff) / 255.0f);
}

// Labels may show text that came from elsewhere (a player's display name): a size tag in it
// must not ask the renderer for glyphs as big as a city.
constexpr float MAX_TAG_SIZE = 256;

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    float value = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes. Infinity passes here and is cut to the maximum below.
    if (error != std::errc() || end != v.data() + v.size() || !(value > 0)) {
        return std::nullopt;
    }
    return std::min(value, MAX_TAG_SIZE);
}

// Good for one Run: the runs are moved out at the end, and the source is only viewed, so its
// characters must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view source) : source_(source) {}

    std::vector<TextRun> Run() {
        std::size_t i = 0;
        while (i < source_.size()) {
            if (source_[i] == '<') {
                const std::size_t close = source_.find('>', i + 1);
                if (close != std::string_view::npos && Tag(source_.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Only the '<' itself is taken as text when a tag fails, so a later tag is still
            // found: in "a < b <i>c" the first try reads " b <i" and fails, then "<i>" is
            // recognised.
            text_ += source_[i];
            ++i;
        }
        Flush();
        return std::move(runs_);
    }

private:
    // Closes the buffered text into a run with the current style, so it must come before any
    // change of style. An empty buffer adds nothing, which keeps adjacent tags from leaving empty
    // runs.
    void Flush() {
        if (text_.empty()) {
            return;
        }
        TextRun run = Current();
        run.text = std::move(text_);
        // A moved-from string has no guaranteed content, so it is emptied before more text is
        // gathered.
        text_.clear();
        runs_.push_back(std::move(run));
    }

    TextRun Current() const {
        TextRun run;
        run.bold = style_.bold;
        run.italic = style_.italic;
        run.underline = style_.underline;
        if (!style_.colors.empty()) {
            run.color = style_.colors.back();
        }
        if (!style_.sizes.empty()) {
            run.size = style_.sizes.back();
        }
        if (!style_.links.empty()) {
            run.link = style_.links.back();
        }
        return run;
    }

    // Applies a tag; false when it is not one of ours (then it stays text).
    bool Tag(std::string_view tag) {
        // Flushes first so that the text before the tag keeps its old style, and returns true so
        // that Run skips the tag.
        auto change = [this](auto apply) {
            Flush();
            apply();
            return true;
        };
        if (tag == "b")
            return change([this] { style_.bold = true; });
        if (tag == "/b")
            return change([this] { style_.bold = false; });
        if (tag == "i")
            return change([this] { style_.italic = true; });
        if (tag == "/i")
            return change([this] { style_.italic = false; });
        if (tag == "u")
            return change([this] { style_.underline = true; });
        if (tag == "/u")
            return change([this] { style_.underline = false; });
        if (tag == "/color")
            return change([this] { Pop(style_.colors); });
        if (tag == "/size")
            return change([this] { Pop(style_.sizes); });
        if (tag == "/link")
            return change([this] { Pop(style_.links); });
        if (tag.starts_with("color=")) {
            auto c = ParseHexColor(tag.substr(6));
            // A bad value gives false before anything is flushed, leaving the parser as it was.
            return c && change([&] { style_.colors.push_back(*c); });
        }
        if (tag.starts_with("size=")) {
            auto s = ParseSize(tag.substr(5));
            return s && change([&] { style_.sizes.push_back(*s); });
        }
        if (tag.starts_with("link=")) {
            const std::string id(Unquote(tag.substr(5)));
            return change([&] { style_.links.push_back(id); });
        }
        std::string_view index;
        if (tag.starts_with("sprite index=")) {
            index = tag.substr(13);
        } else if (tag.starts_with("sprite=")) {
            index = tag.substr(7);
        } else {
            return false;
        }
        index = Unquote(index);
        int n = 0;
        auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), n);
        if (error != std::errc() || end != index.data() + index.size() || n < 0) {
            return false;
        }
        // Text before the sprite must become its own run first, to keep the order. The sprite run
        // has no text but takes the current style, so it can lie inside a link.
        Flush();
        TextRun run = Current();
        run.spriteIndex = n;
        runs_.push_back(std::move(run));
        return true;
    }

    template <typename T>
    static void Pop(std::vector<T>& stack) {
        // A closing tag with nothing open changes no style, yet it still counts as a tag and is
        // not shown.
        if (!stack.empty()) {
            stack.pop_back();
        }
    }

    std::string_view source_;
    Style style_;
    std::string text_;
    std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view source) {
    return Parser(source).Run();
}

std::vector<TextRun> PlainText(std::string_view source) {
    std::vector<TextRun> runs;
    // Empty text gives no runs at all, as ParseRichText does.
    if (!source.empty()) {
        TextRun run;
        run.text = std::string(source);
        runs.push_back(std::move(run));
    }
    return runs;
}

std::string StripRichText(std::string_view source) {
    std::string out;
    for (const TextRun& run : ParseRichText(source)) {
        out += run.text;
    }
    return out;
}

}  // namespace engine::ui
