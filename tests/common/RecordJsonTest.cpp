// JSON for plain records: field order, missing and unknown keys, wrong types.
#include <gtest/gtest.h>

#include <map>

#include "common/json/Record.h"

namespace {

// The gap in the values matters: Special is expected in the text as 2, its underlying number,
// where its position would give 1.
enum class Kind { Plain = 0, Special = 2 };

struct Item {
    std::string code;
    int count = 0;
    // The key names appear nowhere else in the record, and the order of these calls is the order
    // of keys in the text. Fields go to the visitor as non-const references, so one that reads can
    // assign them.
    template <typename V>
    void VisitFields(V& v) {
        v("code", code);
        v("count", count);
    }
    bool operator==(const Item&) const = default;
};

struct Bag {
    std::string name;
    std::int64_t stamp = 0;
    float ratio = 0;
    bool open = false;
    Kind kind = Kind::Plain;
    std::vector<Item> items;
    std::vector<std::string> tags;
    std::map<std::string, int> levels;
    Item best;
    template <typename V>
    void VisitFields(V& v) {
        v("name", name);
        v("stamp", stamp);
        v("ratio", ratio);
        v("open", open);
        v("kind", kind);
        v("items", items);
        v("tags", tags);
        v("levels", levels);
        v("best", best);
    }
    bool operator==(const Bag&) const = default;
};

using common::json::FromJson;
using common::json::JsonError;
using common::json::ToJson;

TEST(RecordJsonTest, WritesFieldsInDeclarationOrderAndReadsThemBack) {
    // The initialisers go by position, so they must follow the member order of Bag. Each value
    // differs from its default, so a field lost in writing or reading breaks one of the
    // comparisons.
    Bag bag{"b",         1700000000123, 0.1f,        true,     Kind::Special,
            {{"F3", 2}}, {"x", "y"},    {{"S1", 3}}, {"G6", 1}};
    const std::string text = ToJson(bag);
    EXPECT_EQ(text, R"({"name":"b","stamp":1700000000123,"ratio":0.1,"open":true,"kind":2,)"
                    R"("items":[{"code":"F3","count":2}],"tags":["x","y"],"levels":{"S1":3},)"
                    R"("best":{"code":"G6","count":1}})");
    EXPECT_EQ(FromJson<Bag>(text), bag);
}

TEST(RecordJsonTest, MissingKeysReadAsEmptyAndUnknownKeysAreIgnored) {
    const Bag bag = FromJson<Bag>(R"({"name":"n","extra":{"deep":[1,2]},"items":[{}]})");
    EXPECT_EQ(bag.name, "n");
    EXPECT_EQ(bag.stamp, 0);
    EXPECT_TRUE(bag.tags.empty());
    ASSERT_EQ(bag.items.size(), 1u);
    EXPECT_EQ(bag.items[0], Item{});
}

TEST(RecordJsonTest, WrongTypesAndMalformedTextAreErrorsNamingTheKey) {
    struct Case {
        const char* text;
        const char* mention;
    };
    // An error inside a list names the element counting from zero: the second item's bad count
    // gives items[1].count. The stamp case exceeds the 64-bit range, and 1E400 exceeds that of a
    // double.
    const Case cases[] = {
        {R"({"count":"three"})", "\"count\""},
        {R"({"name":5})", "\"name\""},
        {R"({"items":{"code":1}})", "\"items\""},
        {R"({"items":[{"code":"a"},{"count":true}]})", "items[1].count"},
        {R"({"best":{"count":1.5}})", "best.count"},
        {R"({"stamp":99999999999999999999})", "stamp"},
        {R"({"name": )", "malformed"},
        {R"({"ratio":1E400})", "malformed"},
        {R"([1,2])", "(root)"},
    };
    for (const Case& c : cases) {
        Bag bag;
        bag.name = "kept";
        try {
            // Only Item has a top-level count; Bag would ignore it as an unknown key and raise no
            // error.
            if (std::string(c.text).find("count\":\"three") != std::string::npos) {
                Item item;
                FromJson(c.text, item);
            } else {
                FromJson(c.text, bag);
            }
            // Reached only when the read did not throw; the failure is recorded and the loop goes
            // on to the next case.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos)
                << e.what() << " should mention " << c.mention;
        }
        EXPECT_EQ(bag.name, "kept") << "a failed read leaves the record as it was";
    }
}

TEST(RecordJsonTest, IntegersOutOfTheFieldRangeAreRefused) {
    Item item;
    // 4294967296 is 2^32, which cut to 32 bits would become 0 and look like a missing key.
    EXPECT_THROW(FromJson(R"({"count":4294967296})", item), JsonError);
    EXPECT_NO_THROW(FromJson(R"({"count":-2147483648})", item));
    EXPECT_EQ(item.count, -2147483648LL);
}

}  // namespace
