/*
 * Reads and writes JSON through nlohmann's ordered_json, kept out of the header by void pointers
 * and Impl structs. Reading runs from Document::Parse to Root and on through Node, whose pointers
 * lead into the document's tree and are valid only while that tree lives. Writing runs through
 * Builder, where paired Begin and End calls move a stack of open containers and Finish turns the
 * tree into text.
 */
#include "common/json/Record.h"

#include "common/json/Limits.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <vector>

namespace common::json {

using Json = nlohmann::ordered_json;

namespace {

// The cast is unchecked: it relies on each Node holding the address of a Json, which the private
// constructor leaves to Node and Document.
const Json& AsJson(const void* value) {
    return *static_cast<const Json*>(value);
}

// One static null stands in for whatever is absent, so lookups can be chained:
// Member("a").Member("b") answers null when "a" is missing.
const Json& NullJson() {
    static const Json null;
    return null;
}

[[noreturn]] void TypeError(const std::string& path, const char* expected, const Json& value) {
    throw JsonError("JSON value of \"" + path + "\" should be " + expected + ", found " +
                    value.type_name());
}

}  // namespace

Node::Kind Node::kind() const {
    const Json& v = AsJson(value_);
    switch (v.type()) {
        case Json::value_t::boolean:
            return Kind::Bool;
        case Json::value_t::number_integer:
        // The parser stores 5 as unsigned and -5 as signed; callers see one integer kind for both.
        case Json::value_t::number_unsigned:
            return Kind::Integer;
        case Json::value_t::number_float:
            return Kind::Float;
        case Json::value_t::string:
            return Kind::String;
        case Json::value_t::array:
            return Kind::Array;
        case Json::value_t::object:
            return Kind::Object;
        default:
            return Kind::Null;
    }
}

Node Node::Member(std::string_view key) const {
    const Json& v = AsJson(value_);
    if (!v.is_object()) {
        return Node(&NullJson());
    }
    auto it = v.find(key);
    // A missing key and a stored null look alike in the result; HasMember tells them apart.
    return it == v.end() ? Node(&NullJson()) : Node(&*it);
}

bool Node::HasMember(std::string_view key) const {
    const Json& v = AsJson(value_);
    return v.is_object() && v.contains(key);
}

std::size_t Node::Size() const {
    const Json& v = AsJson(value_);
    return (v.is_array() || v.is_object()) ? v.size() : 0;
}

Node Node::At(std::size_t index) const {
    const Json& v = AsJson(value_);
    // An object answers null here for any index although its Size counts members; walk it with
    // Keys and Member.
    if (!v.is_array() || index >= v.size()) {
        return Node(&NullJson());
    }
    return Node(&v[index]);
}

std::vector<std::string> Node::Keys() const {
    std::vector<std::string> keys;
    const Json& v = AsJson(value_);
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            keys.push_back(it.key());
        }
    }
    return keys;
}

bool Node::AsBool(const std::string& path) const {
    const Json& v = AsJson(value_);
    if (!v.is_boolean()) {
        TypeError(path, "a boolean", v);
    }
    return v.get<bool>();
}

std::int64_t Node::AsInt64(const std::string& path) const {
    const Json& v = AsJson(value_);
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // A larger value would turn negative in the cast, so 9223372036854775808 is reported as
        // out of range, not as a wrong type.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw JsonError("JSON value of \"" + path + "\" is out of range");
        }
        return static_cast<std::int64_t>(u);
    }
    // 1.0 is stored as a float and refused, even though its value is whole.
    if (!v.is_number_integer()) {
        TypeError(path, "an integer", v);
    }
    return v.get<std::int64_t>();
}

std::uint64_t Node::AsUint64(const std::string& path) const {
    const Json& v = AsJson(value_);
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>();
    }
    // Parsed numbers reach this test only when written with a minus sign: -1 is refused, -0 reads
    // as 0.
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0) {
        TypeError(path, "a non-negative integer", v);
    }
    return static_cast<std::uint64_t>(v.get<std::int64_t>());
}

double Node::AsDouble(const std::string& path) const {
    const Json& v = AsJson(value_);
    // Integers are accepted too, so 3 reads as 3.0; beyond 2^53 they may be rounded.
    if (!v.is_number()) {
        TypeError(path, "a number", v);
    }
    return v.get<double>();
}

std::string Node::AsString(const std::string& path) const {
    const Json& v = AsJson(value_);
    if (!v.is_string()) {
        TypeError(path, "a string", v);
    }
    return v.get<std::string>();
}

std::string Node::Dump() const {
    return AsJson(value_).dump();
}

struct Document::Impl {
    Json root;
};

Document::Document() : impl_(std::make_unique<Impl>()) {}
// A move hands over the heap-allocated Impl, so nodes taken earlier stay valid; the moved-from
// document has no tree left, and Root must not be called on it.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::Parse(std::string_view text) {
    if (std::string why = ExceedsLimits(text); !why.empty()) {
        throw JsonError("refused JSON: " + why);
    }
    Document document;
    try {
        // An empty text is no JSON value and also ends in the catch below, which leaves callers a
        // single exception type to handle.
        document.impl_->root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Syntax errors, and numbers too large for any number type (out_of_range 406).
        throw JsonError(std::string("malformed JSON: ") + e.what());
    }
    return document;
}

Node Document::Root() const {
    return Node(&impl_->root);
}

struct Builder::Impl {
    Json root;
    // The open containers, outermost first. The pointers stay valid because values are added only
    // to the innermost one, so an outer container cannot reallocate while something inside it is
    // open.
    std::vector<Json*> stack;

    // Returns where the value now sits, so that a Begin call can push that address. With nothing
    // open the value replaces the root; in an object, a repeated key overwrites the earlier value
    // and keeps its position.
    Json& Place(std::string_view key, Json value) {
        if (stack.empty()) {
            root = std::move(value);
            return root;
        }
        Json& parent = *stack.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        Json& slot = parent[std::string(key)];
        slot = std::move(value);
        return slot;
    }
};

Builder::Builder() : impl_(std::make_unique<Impl>()) {}
Builder::~Builder() = default;

void Builder::BeginObject(std::string_view key) {
    impl_->stack.push_back(&impl_->Place(key, Json::object()));
}
void Builder::EndObject() {
    // The object already sits in its parent, so closing it only makes the parent current again. A
    // matching Begin must have come first, since pop_back on an empty vector is undefined.
    impl_->stack.pop_back();
}
void Builder::BeginArray(std::string_view key) {
    impl_->stack.push_back(&impl_->Place(key, Json::array()));
}
void Builder::EndArray() {
    impl_->stack.pop_back();
}
void Builder::Bool(std::string_view key, bool value) {
    impl_->Place(key, value);
}
void Builder::Int64(std::string_view key, std::int64_t value) {
    impl_->Place(key, value);
}
void Builder::Uint64(std::string_view key, std::uint64_t value) {
    impl_->Place(key, value);
}
void Builder::Double(std::string_view key, double value) {
    impl_->Place(key, value);
}

void Builder::Float(std::string_view key, float value) {
    // The shortest text that reads back as this float, read as a double: 0.1f stays 0.1.
    char text[32];
    // Widening 0.1f directly would give 0.10000000149011612 in the output. Infinity and NaN are
    // written as null by the dump.
    auto result = std::to_chars(text, text + sizeof text, value);
    double wide = value;
    std::from_chars(text, result.ptr, wide);
    impl_->Place(key, wide);
}

void Builder::String(std::string_view key, std::string_view value) {
    impl_->Place(key, std::string(value));
}

void Builder::Raw(std::string_view key, std::string_view jsonText) {
    if (std::string why = ExceedsLimits(jsonText); !why.empty()) {
        throw JsonError("refused JSON: " + why);
    }
    try {
        // Parsing finishes before Place runs, so a malformed text leaves the tree unchanged.
        impl_->Place(key, Json::parse(jsonText.begin(), jsonText.end()));
    } catch (const Json::exception& e) {
        throw JsonError(std::string("malformed JSON: ") + e.what());
    }
}

// The tree is kept, so this can be called again; with nothing placed the text is "null". An indent
// of -1 puts everything on one line.
std::string Builder::Finish(bool pretty) {
    // Non-UTF-8 bytes are replaced rather than thrown on: a record never fails to save.
    return impl_->root.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace common::json
