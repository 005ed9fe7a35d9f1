/*
 * Feeds short JSON texts to PutArraysInStupidJson and compares the whole result, to pin down how
 * strings wrapped in a marker character become arrays and which other text is left alone.
 */
#include <gtest/gtest.h>

#include "game/core/GameManager.h"

namespace {

struct MarkerCase {
    const char* name;
    const char* in;
    const char* out;
};

class ArrayMarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(ArrayMarkerTest, ConvertsMarkedStringsOnly) {
    EXPECT_EQ(GameManager::PutArraysInStupidJson('|', GetParam().in), GetParam().out);
}

// An apostrophe inside an item, as in Mo's, survives because only the quotes at an item's edges
// are replaced.
INSTANTIATE_TEST_SUITE_P(
    Texts, ArrayMarkerTest,
    ::testing::Values(
        MarkerCase{"two_items", R"({"opts": "|'x','y'|"})", R"({"opts": ["x","y"]})"},
        MarkerCase{"one_item", R"({"opts": "|'only'|"})", R"({"opts": ["only"]})"},
        MarkerCase{"empty", R"({"opts": "||"})", R"({"opts": []})"},
        MarkerCase{"digits", R"({"opts": "|'1','2','3'|"})", R"({"opts": ["1","2","3"]})"},
        MarkerCase{"unmarked_text_kept", R"({"q": "a|b", "n": 3})", R"({"q": "a|b", "n": 3})"},
        // Without the marker only the three single-quote patterns change.
        MarkerCase{"quote_patterns_without_marker", "['a','b']", "[\"a\",\"b\"]"},
        MarkerCase{"apostrophe_inside_item", R"({"o": "|'Mo's','x'|"})", R"({"o": ["Mo's","x"]})"}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// Only the marker passed in counts: with '#', a string wrapped in '|' keeps both its marks and its
// single quotes.
TEST(ArrayMarker, OtherMarkerCharacter) {
    EXPECT_EQ(GameManager::PutArraysInStupidJson('#', R"({"o": "#'a'#", "p": "|'b'|"})"),
              R"({"o": ["a"], "p": "|'b'|"})");
}

}  // namespace
