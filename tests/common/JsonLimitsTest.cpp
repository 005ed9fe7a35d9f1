// Bounds on JSON read from outside: nesting counted outside strings, sizes.
#include <gtest/gtest.h>

#include "common/json/Limits.h"
#include "common/json/Record.h"

namespace {

using common::json::ExceedsLimits;
using common::json::NestingDepth;

TEST(JsonLimitsTest, NestingIsCountedOutsideStringsOnly) {
    struct Case {
        std::string text;
        std::size_t depth;
    };
    const Case cases[] = {
        {"5", 0},
        {"{}", 1},
        {R"({"a":[1,{"b":[]}]})", 4},
        {R"({"a":"[[[[{{{{"})", 1},
        {R"({"a":"quote \" then [[[["})", 1},
        {R"({"a":"backslash \\"}[[[)", 3},  // the string ends after the escaped backslash
        {"]]]]{", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NestingDepth(c.text), c.depth) << c.text;
    }
    // Counting stops at the bound, however deep the text goes.
    EXPECT_EQ(NestingDepth(std::string(1'000'000, '['), 65), 65u);
}

TEST(JsonLimitsTest, DocumentsBeyondTheLimitsAreRefusedBeforeParsing) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    EXPECT_NE(ExceedsLimits(deep), "");
    EXPECT_THROW(common::json::Document::Parse(deep), common::json::JsonError);
    common::json::Builder builder;
    builder.BeginObject({});
    EXPECT_THROW(builder.Raw("deep", deep), common::json::JsonError);
    const std::string fine = std::string(64, '[') + std::string(64, ']');
    EXPECT_EQ(ExceedsLimits(fine), "");
    EXPECT_NO_THROW(common::json::Document::Parse(fine));
    EXPECT_NE(ExceedsLimits("\"" + std::string(100, 'x') + "\"", {50, 64}), "");
}

}  // namespace
