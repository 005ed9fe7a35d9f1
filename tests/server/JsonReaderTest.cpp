// The request reader against the JSON library's own parser: the same texts accepted, the same
// documents built (types, key order, numbers), the same texts refused.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "server/JsonReader.h"

namespace {

using Json = nlohmann::ordered_json;

// Equal down to each value's type and each object's key order.
bool Same(const Json& a, const Json& b) {
    if (a.type() != b.type()) {
        return false;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) {
            return false;
        }
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if (x.key() != y.key() || !Same(x.value(), y.value())) {
                return false;
            }
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Same(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

// Empty when the reader and the library agree on `text`; otherwise what differs.
std::string Disagreement(const std::string& text) {
    Json expected = Json::parse(text, nullptr, false);
    auto read = server::ReadJson(text, 1000);
    if (expected.is_discarded()) {
        return read ? "accepted what the library refuses: " + read->dump() : "";
    }
    if (!read) {
        return "refused what the library reads as " + expected.dump();
    }
    return Same(expected, *read) ? "" : "read " + read->dump() + ", the library " + expected.dump();
}

TEST(JsonReaderTest, ReadsAndRefusesWhatTheLibraryDoes) {
    const std::vector<std::string> texts = {
        // Scalars and numbers: unsigned without a sign, signed with one, doubles past 64 bits
        "0",
        "-0",
        "7",
        "-7",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "1.5",
        "-0.0",
        "1e3",
        "1E+3",
        "2e-3",
        "1e400",
        "-1e400",
        "1e-400",
        "0.1e1",
        "123456789012345678901234567890",
        "01",
        "-",
        "+1",
        ".5",
        "1.",
        "1e",
        "1e+",
        "--1",
        "0x10",
        "1.5.2",
        "true",
        "false",
        "null",
        "tru",
        "nul",
        "True",
        "NaN",
        "Infinity",
        // Strings: escapes, surrogates, control characters, UTF-8
        R"("")",
        R"("plain")",
        R"("\"\\\/\b\f\n\r\t")",
        R"("\u0041\u00e9\u20AC")",
        R"("\u0000")",
        R"("\ud83d\ude00")",
        R"("\ud83d")",
        R"("\ude00")",
        R"("\ud83d\u0041")",
        R"("\ud83dx")",
        R"("\u12")",
        R"("\u12g4")",
        R"("\x")",
        R"("\)",
        "\"a\tb\"",
        "\"a\nb\"",
        "\"a\x01\"",
        "\"\x7f\"",
        "\"caf\xc3\xa9\"",
        "\"\xe2\x82\xac\"",
        "\"\xf0\x9f\x98\x80\"",
        "\"\xc3\"",
        "\"\xc0\xaf\"",
        "\"\xc1\xbf\"",
        "\"\xe0\x80\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xf5\x80\x80\x80\"",
        "\"\xff\"",
        "\"\x80\"",
        "\"\xe2\x82\"",
        "\"unterminated",
        std::string("\"a\0b\"", 5),
        // Structure: key order, a key given twice, nesting, separators
        "{}",
        "[]",
        R"({"b":1,"a":2})",
        R"({"a":1,"b":2,"a":3})",
        R"({"a":{"a":{"a":[1,[2]]}}})",
        R"([1,"two",[3],{"four":4},null,true])",
        R"({"a":1,})",
        "[1,]",
        "[,1]",
        R"({"a" 1})",
        R"({a:1})",
        R"({"a":1 "b":2})",
        "[1 2]",
        "{",
        "[",
        "}",
        "]",
        R"({"a":})",
        R"({1:2})",
        "[[[]]]",
        "[[]",
        R"({"":""})",
        // Around the value: white space, a byte-order mark, something after it
        " \t\r\n{} \n",
        "\xef\xbb\xbf{}",
        "\xef\xbb{}",
        "\xef{}",
        " \xef\xbb\xbf{}",
        "{}{}",
        "{} x",
        "1 2",
        "",
        "   ",
        std::string("{}\0", 3),
        "\f{}",
    };
    for (const auto& text : texts) {
        EXPECT_EQ(Disagreement(text), "") << "text: " << text;
    }
    // Long strings are scanned several bytes at a time: a byte that matters at each offset of
    // such a run.
    for (const std::string piece : {"\\n", "\\\"", "\x01", "\x1f", "\x7f", "\xc3\xa9", "\xc3",
                                    "\xff", "\xf0\x9f\x98\x80", "\xed\xa0\x80", "\"", "\\"}) {
        for (std::size_t at = 0; at <= 17; ++at) {
            std::string text = "[\"" + std::string(24, 'x') + "\"]";
            text.insert(2 + at, piece);
            EXPECT_EQ(Disagreement(text), "") << "text: " << text;
        }
    }
}

// Random edits of real request bodies (a byte replaced, inserted or removed, with the bytes
// that matter to a parser): the reader and the library must agree on every one.
TEST(JsonReaderTest, AgreesWithTheLibraryOnEditedRequests) {
    const std::vector<std::string> seeds = {
        R"({"Data":{"SaveData":"{\"tiles\":[1,2,3],\"name\":\"caf\u00e9\"}"},"Permission":"Private"})",
        R"({"FunctionName":"SendToServerPlayerInventory","FunctionParameter":{"quorvaleDollar":1000,"diceRolls":-3,"rides":1.25e2},"GeneratePlayStreamEvent":true})",
        R"({"Keys":["a","b"],"PlayFabId":null,"Statistics":[{"StatisticName":"x","Value":18446744073709551615}]})",
        "{\"TitleId\":\"QRV1\",\"CustomId\":\"\xe2\x82\xac\\ud83d\\ude00\",\"CreateAccount\":"
        "false}",
    };
    const char* bytes =
        "{}[]\":,\\/ \t\n0123456789-+.eEuntrfalsd\x01\x7f\xc3\xa9\xed\xa0\xf0\x80\xbf\xef";
    const std::string alphabet = std::string(bytes) + '\0';
    std::mt19937 random(18);
    for (int i = 0; i < 20000; ++i) {
        std::string text = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            const char byte = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0:
                    text[at] = byte;
                    break;
                case 1:
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
                    break;
                default:
                    text.erase(at, 1);
                    break;
            }
        }
        const std::string why = Disagreement(text);
        ASSERT_EQ(why, "") << "text: " << text;
    }
}

TEST(JsonReaderTest, RefusesTextsNestedPastItsDepth) {
    auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') + "1" +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    EXPECT_TRUE(server::ReadJson(nested(64), 64));
    EXPECT_FALSE(server::ReadJson(nested(65), 64));
    EXPECT_TRUE(server::ReadJson(R"({"a":{"b":1}})", 2));
    EXPECT_FALSE(server::ReadJson(R"({"a":{"b":[1]}})", 2));
    EXPECT_TRUE(server::ReadJson("7", 0));
}

}  // namespace
