/*
 * Parses a JSON text into an ordered tree by recursive descent, in one forward walk without going
 * back. Every reading method begins at the first byte of its value and, on success, leaves the
 * shared cursor at_ just past it, so the caller can go on with the separator. The first error
 * returns false through all levels; the cursor and the partly filled tree are then of no use, and
 * ReadJson drops them. Besides the grammar, it enforces a nesting limit, well-formed UTF-8 and
 * finite numbers.
 */
#include "server/JsonReader.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace server {
namespace {

using Json = nlohmann::ordered_json;

// The "C" locale for strtod_l: a decimal point is '.' whatever the process's locale says.
locale_t CLocale() {
    // Created once, on first use, and kept for the life of the process; the language makes this
    // first call thread-safe.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Points into the caller's text without copying it, so the text must outlive the reader. The text
// need not end in a NUL, which is why reads are preceded by a comparison with end_.
class Reader {
public:
    Reader(std::string_view text, std::size_t maxDepth)
        : at_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    bool ReadDocument(Json& out) {
        // A UTF-8 byte-order mark may open the text; a partial one is an error.
        if (at_ != end_ && static_cast<unsigned char>(*at_) == 0xEF) {
            // The length is tested first, so that the two bytes after the lead are read only if
            // they exist.
            if (end_ - at_ < 3 || static_cast<unsigned char>(at_[1]) != 0xBB ||
                static_cast<unsigned char>(at_[2]) != 0xBF) {
                return false;
            }
            at_ += 3;
        }
        SkipSpace();
        if (!ReadValue(out, 0)) {
            return false;
        }
        SkipSpace();
        // The library reads a NUL byte outside a string as the end of the text.
        return at_ == end_ || *at_ == '\0';
    }

private:
    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) {
            ++at_;
        }
    }

    // Matches the word and no more. In "truex" the first four bytes are taken, and the x is then
    // refused by whoever expects a separator or the end.
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    // Chooses the reader by the first byte alone. Only objects and arrays add to the depth, so a
    // plain value is never refused for it.
    bool ReadValue(Json& out, std::size_t depth) {
        if (at_ == end_) {
            return false;
        }
        switch (*at_) {
            case '{':
                return ReadObject(out, depth + 1);
            case '[':
                return ReadArray(out, depth + 1);
            case '"': {
                std::string text;
                if (!ReadString(text)) {
                    return false;
                }
                out = std::move(text);
                return true;
            }
            case 't':
                // Set before the word is checked; if the check fails, the value is dropped with
                // the rest of the document.
                out = true;
                return Literal("true");
            case 'f':
                out = false;
                return Literal("false");
            case 'n':
                out = nullptr;
                return Literal("null");
            default:
                // Any other byte lands here too, and ReadNumber refuses what does not begin with a
                // digit or a minus sign.
                return ReadNumber(out);
        }
    }

    bool ReadObject(Json& out, std::size_t depth) {
        // The outermost container has depth 1. With a limit of 1, [1] is read and [[1]] is
        // refused; a limit of 0 leaves only plain values. This also bounds the recursion, and so
        // the stack used.
        if (depth > maxDepth_) {
            return false;
        }
        ++at_;  // '{'
        // Replaces whatever out held, which matters for a repeated key: {"a":{"x":1},"a":{"y":2}}
        // gives a only y, with nothing merged.
        out = Json::object();
        SkipSpace();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            // Checked again after each comma, so a trailing one as in {"a":1,} is refused.
            if (at_ == end_ || *at_ != '"') {
                return false;
            }
            std::string key;
            if (!ReadString(key)) {
                return false;
            }
            SkipSpace();
            if (at_ == end_ || *at_ != ':') {
                return false;
            }
            ++at_;
            SkipSpace();
            // A key given twice keeps its first place and takes the last value.
            if (!ReadValue(out[std::move(key)], depth)) {
                return false;
            }
            SkipSpace();
            if (at_ == end_) {
                return false;
            }
            if (*at_ == '}') {
                ++at_;
                return true;
            }
            if (*at_ != ',') {
                return false;
            }
            ++at_;
            SkipSpace();
        }
    }

    bool ReadArray(Json& out, std::size_t depth) {
        if (depth > maxDepth_) {
            return false;
        }
        ++at_;  // '['
        out = Json::array();
        SkipSpace();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            // The element is added as null and then filled in place, which saves a copy. The
            // reference from back() stays valid because this array does not grow again until the
            // element has been read.
            out.push_back(Json());
            // After a trailing comma, as in [1,], this meets the closing bracket, which begins no
            // value, and fails.
            if (!ReadValue(out.back(), depth)) {
                return false;
            }
            SkipSpace();
            if (at_ == end_) {
                return false;
            }
            if (*at_ == ']') {
                ++at_;
                return true;
            }
            if (*at_ != ',') {
                return false;
            }
            ++at_;
            SkipSpace();
        }
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    // The four hex digits after "\u"; -1 when they are not.
    int ReadHex4() {
        if (end_ - at_ < 4) {
            return -1;
        }
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(at_[i]);
            if (digit < 0) {
                return -1;
            }
            // For "00e9" the value goes 0, 0, 14, and then 14 * 16 + 9 = 233.
            value = value * 16 + digit;
        }
        at_ += 4;
        return value;
    }

    // Expects a code point up to 0x10FFFF that is no surrogate; ReadString makes sure of both. For
    // example 0xE9 takes two bytes: 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9. Code 0 becomes a real
    // NUL byte inside the text.
    static void AppendUtf8(std::string& text, std::uint32_t code) {
        if (code < 0x80) {
            text.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (code >> 6)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            text.push_back(static_cast<char>(0xE0 | (code >> 12)));
            text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            text.push_back(static_cast<char>(0xF0 | (code >> 18)));
            text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // The length of the well-formed UTF-8 sequence of two to four bytes at `p` (its lead byte
    // at or above 0x80), or 0.
    std::size_t Utf8Length(const char* p) const {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
        const std::size_t left = static_cast<std::size_t>(end_ - p);
        // Tests the position before reading the byte, so a sequence cut off by the end of the text
        // counts as malformed.
        const auto inRange = [&](std::size_t i, unsigned lo, unsigned hi) {
            return i < left && byte(i) >= lo && byte(i) <= hi;
        };
        const unsigned lead = byte(0);
        // Leads 0xC0 and 0xC1 are left out because they could only spell ASCII in two bytes. They
        // fall through to 0, as does a stray continuation byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            return inRange(1, 0x80, 0xBF) ? 2 : 0;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            // After 0xE0 a second byte below 0xA0 would be an overlong form, and after 0xED one
            // above 0x9F would encode a surrogate.
            const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = lead == 0xED ? 0x9F : 0xBF;
            return inRange(1, lo, hi) && inRange(2, 0x80, 0xBF) ? 3 : 0;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            // The same for four bytes: 0xF0 needs at least 0x90 to get past 0xFFFF, and 0xF4 at
            // most 0x8F to stay within 0x10FFFF.
            const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
            return inRange(1, lo, hi) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    // Appends to text, so callers pass an empty one. Each round copies a run of ordinary bytes and
    // then handles the byte that ended it: the closing quote, an escape, or an error.
    bool ReadString(std::string& text) {
        ++at_;  // the opening quote
        for (;;) {
            // A run of bytes that stand for themselves is copied at once.
            const char* run = at_;
            for (;;) {
                // Eight bytes at a time while none of them is a quote, a backslash, a control
                // character or part of a multi-byte character.
                constexpr std::uint64_t ONES = 0x0101010101010101ULL;
                constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;
                while (end_ - at_ >= 8) {
                    std::uint64_t word = 0;
                    // Copied with memcpy because at_ can have any alignment.
                    std::memcpy(&word, at_, sizeof word);
                    // Nonzero exactly when some byte of v is zero. A borrow may also mark a byte
                    // above the zero one, so the result tells whether there is a hit, not where.
                    const auto hasZero = [](std::uint64_t v) { return (v - ONES) & ~v & HIGHS; };
                    // Subtracting 0x20 sets the top bit of a byte below it: 0x0A gives 0xEA, while
                    // 0x41 gives 0x21. The XOR turns a quote or a backslash into a zero byte for
                    // hasZero to find.
                    const std::uint64_t special = ((word - ONES * 0x20) & ~word & HIGHS) |
                                                  hasZero(word ^ (ONES * '"')) |
                                                  hasZero(word ^ (ONES * '\\')) | (word & HIGHS);
                    if (special != 0) {
                        // The code below then walks byte by byte to the special one, trying a
                        // whole word again after each step.
                        break;
                    }
                    at_ += 8;
                }
                if (at_ == end_) {
                    break;
                }
                const auto c = static_cast<unsigned char>(*at_);
                if (c == '"' || c == '\\' || c < 0x20) {
                    break;
                }
                if (c < 0x80) {
                    ++at_;
                    continue;
                }
                const std::size_t length = Utf8Length(at_);
                // Raw bytes are copied into the result as they are, so malformed UTF-8 has to be
                // stopped here.
                if (length == 0) {
                    return false;
                }
                at_ += length;
            }
            text.append(run, static_cast<std::size_t>(at_ - run));
            if (at_ == end_) {
                return false;
            }
            // The run ended before the end of the text, so this byte is a quote, a backslash or a
            // control character.
            const char c = *at_++;
            if (c == '"') {
                return true;
            }
            if (c != '\\') {
                return false;  // a control character
            }
            if (at_ == end_) {
                return false;
            }
            switch (*at_++) {
                case '"':
                    text.push_back('"');
                    break;
                case '\\':
                    text.push_back('\\');
                    break;
                case '/':
                    text.push_back('/');
                    break;
                case 'b':
                    text.push_back('\b');
                    break;
                case 'f':
                    text.push_back('\f');
                    break;
                case 'n':
                    text.push_back('\n');
                    break;
                case 'r':
                    text.push_back('\r');
                    break;
                case 't':
                    text.push_back('\t');
                    break;
                case 'u': {
                    const int first = ReadHex4();
                    if (first < 0) {
                        return false;
                    }
                    std::uint32_t code = static_cast<std::uint32_t>(first);
                    if (code >= 0xDC00 && code <= 0xDFFF) {
                        return false;  // a low surrogate without its high one
                    }
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') {
                            return false;
                        }
                        at_ += 2;
                        const int second = ReadHex4();
                        // Also catches the -1 that ReadHex4 returns for bad digits.
                        if (second < 0xDC00 || second > 0xDFFF) {
                            return false;
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) +
                               (static_cast<std::uint32_t>(second) - 0xDC00);
                    }
                    AppendUtf8(text, code);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? ; an integer that fits 64 bits is one
    // (unsigned without a sign, signed with one), any other number a finite double.
    bool ReadNumber(Json& out) {
        const char* start = at_;
        bool negative = false;
        if (at_ != end_ && *at_ == '-') {
            negative = true;
            ++at_;
        }
        if (at_ == end_ || !Digit(*at_)) {
            return false;
        }
        // A leading zero stands alone: for "01" this reads 0 and leaves the 1, which the caller
        // refuses.
        if (*at_ == '0') {
            ++at_;
        } else {
            while (at_ != end_ && Digit(*at_)) {
                ++at_;
            }
        }
        // Decided by the spelling, not the value: 1.0 and 1e2 become doubles although they are
        // whole.
        bool integer = true;
        if (at_ != end_ && *at_ == '.') {
            integer = false;
            ++at_;
            if (at_ == end_ || !Digit(*at_)) {
                return false;
            }
            while (at_ != end_ && Digit(*at_)) {
                ++at_;
            }
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integer = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) {
                ++at_;
            }
            if (at_ == end_ || !Digit(*at_)) {
                return false;
            }
            while (at_ != end_ && Digit(*at_)) {
                ++at_;
            }
        }
        if (integer) {
            if (negative) {
                std::int64_t value = 0;
                if (auto [p, ec] = std::from_chars(start, at_, value);
                    ec == std::errc() && p == at_) {
                    out = value;
                    return true;
                }
            } else {
                // 18446744073709551615 still fits; one more makes from_chars report a range error,
                // and the number goes on to the double below.
                std::uint64_t value = 0;
                if (auto [p, ec] = std::from_chars(start, at_, value);
                    ec == std::errc() && p == at_) {
                    out = value;
                    return true;
                }
            }
        }
        // Past 64 bits, or with a fraction or exponent: a double, which must be finite.
        const std::string token(start, at_);
        char* parsed = nullptr;
        const double value = strtod_l(token.c_str(), &parsed, CLocale());
        // 1e999 overflows to infinity and is refused, while a number too small for a double is
        // accepted as what strtod_l rounds it to.
        if (parsed != token.c_str() + token.size() || !std::isfinite(value)) {
            return false;
        }
        out = value;
        return true;
    }

    const char* at_;
    const char* end_;
    std::size_t maxDepth_;
};

}  // namespace

// An empty optional means the text was refused. The text "null" is valid and gives an optional
// that holds a null value, so callers must tell the two apart.
std::optional<nlohmann::ordered_json> ReadJson(std::string_view text, std::size_t maxDepth) {
    Json document;
    if (!Reader(text, maxDepth).ReadDocument(document)) {
        return std::nullopt;
    }
    return document;
}

}  // namespace server
