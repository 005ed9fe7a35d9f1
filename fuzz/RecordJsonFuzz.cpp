// JSON for plain records: any text reads into a record or throws JsonError; a record that reads
// writes back to text that reads to the same record.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/json/Record.h"

namespace {

struct Inner {
    std::string code;
    std::int32_t level = 0;
    template <typename V>
    void VisitFields(V& v) {
        v("code", code);
        v("level", level);
    }
    bool operator==(const Inner&) const = default;
};

struct Outer {
    std::string name;
    std::int64_t stamp = 0;
    double ratio = 0;
    bool open = false;
    std::vector<Inner> items;
    std::map<std::string, std::int32_t> levels;
    std::vector<std::string> tags;
    template <typename V>
    void VisitFields(V& v) {
        v("name", name);
        v("stamp", stamp);
        v("ratio", ratio);
        v("open", open);
        v("items", items);
        v("levels", levels);
        v("tags", tags);
    }
    bool operator==(const Outer&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Outer record;
    try {
        common::json::FromJson(text, record);
    } catch (const common::json::JsonError&) {
        return 0;
    }
    // NaN never comes from JSON text, so equality is a fair test of the round trip.
    Outer again;
    common::json::FromJson(common::json::ToJson(record), again);
    if (!(again == record)) {
        std::abort();
    }
    return 0;
}
