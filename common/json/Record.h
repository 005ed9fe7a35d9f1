#pragma once
// JSON for plain records, without pulling a JSON library into every file that declares one.
//
// A record lists its fields once, in declaration order, in a member template:
//
//     struct Reward {
//         std::string key;
//         int amount = 0;
//         template <typename V> void VisitFields(V& v) { v("key", key); v("amount", amount); }
//     };
//
// `ToJson(record)` writes the fields under their own names in that order; `FromJson(text,
// record)` reads them back: a missing key leaves the field empty or zero, an unknown key is
// ignored, and a value of the wrong type throws `JsonError` whose message names the key (its
// path, for nested records). Malformed text throws `JsonError` too; nothing crashes.
//
// Field types: bool, the integer types, float, double, std::string, enumerations (as their
// integer value), nested records, std::vector of any of these, and std::map<std::string, T>.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace common::json {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A read-only view of one JSON value inside a parsed document (owned by `Document`).
class Node {
public:
    enum class Kind { Null, Bool, Integer, Float, String, Array, Object };

    Kind kind() const;
    bool IsNull() const { return kind() == Kind::Null; }
    // Null node when the key is absent or this is not an object.
    Node Member(std::string_view key) const;
    bool HasMember(std::string_view key) const;
    std::size_t Size() const;  // elements of an array, members of an object, else 0
    Node At(std::size_t index) const;
    std::vector<std::string> Keys() const;  // object keys in document order

    // Readers throw JsonError naming `path` when the value has another type.
    bool AsBool(const std::string& path) const;
    std::int64_t AsInt64(const std::string& path) const;
    std::uint64_t AsUint64(const std::string& path) const;
    double AsDouble(const std::string& path) const;
    std::string AsString(const std::string& path) const;
    // The value written back as compact JSON text.
    std::string Dump() const;

private:
    friend class Document;
    explicit Node(const void* value) : value_(value) {}
    const void* value_ = nullptr;
};

// Owns a parsed JSON text.
class Document {
public:
    // Throws JsonError with the parser's position and reason, and for a text beyond the
    // limits of common/json/Limits.h (checked before parsing).
    static Document Parse(std::string_view text);
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();
    Node Root() const;

private:
    Document();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Builds a JSON text, member by member, keeping insertion order.
class Builder {
public:
    Builder();
    ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    void BeginObject(std::string_view key);  // key ignored inside arrays and at the top
    void EndObject();
    void BeginArray(std::string_view key);
    void EndArray();
    void Bool(std::string_view key, bool value);
    void Int64(std::string_view key, std::int64_t value);
    void Uint64(std::string_view key, std::uint64_t value);
    void Double(std::string_view key, double value);
    void Float(std::string_view key, float value);  // written in its shortest exact form
    void String(std::string_view key, std::string_view value);
    // Inserts already-written JSON text as a value. Throws JsonError when it is malformed or
    // beyond the limits of common/json/Limits.h.
    void Raw(std::string_view key, std::string_view jsonText);
    std::string Finish(bool pretty = false);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

namespace detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename T, typename C, typename A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <typename T>
void WriteValue(Builder& b, std::string_view key, const T& value);

struct WriteVisitor {
    Builder& b;
    template <typename T>
    void operator()(const char* key, const T& value) {
        WriteValue(b, key, value);
    }
};

template <typename T>
void WriteValue(Builder& b, std::string_view key, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        b.Bool(key, value);
    } else if constexpr (std::is_enum_v<T>) {
        b.Int64(key, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        b.Int64(key, value);
    } else if constexpr (std::is_integral_v<T>) {
        b.Uint64(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        b.Float(key, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        b.Double(key, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        b.String(key, value);
    } else if constexpr (IsVector<T>::value) {
        b.BeginArray(key);
        for (const auto& element : value) {
            WriteValue(b, {}, element);
        }
        b.EndArray();
    } else if constexpr (IsStringMap<T>::value) {
        b.BeginObject(key);
        for (const auto& [k, v] : value) {
            WriteValue(b, k, v);
        }
        b.EndObject();
    } else {
        b.BeginObject(key);
        WriteVisitor visitor{b};
        const_cast<T&>(value).VisitFields(visitor);
        b.EndObject();
    }
}

template <typename T>
void ReadValue(const Node& node, const std::string& path, T& out);

struct ReadVisitor {
    const Node& node;
    const std::string& path;
    template <typename T>
    void operator()(const char* key, T& field) {
        Node member = node.Member(key);
        if (member.IsNull()) {
            field = T{};
            return;
        }
        ReadValue(member, path.empty() ? std::string(key) : path + "." + key, field);
    }
};

template <typename T>
void ReadValue(const Node& node, const std::string& path, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = node.AsBool(path);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(node.AsInt64(path));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        const std::int64_t v = node.AsInt64(path);
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
            throw JsonError("JSON value of \"" + path + "\" is out of range");
        }
        out = static_cast<T>(v);
    } else if constexpr (std::is_integral_v<T>) {
        const std::uint64_t v = node.AsUint64(path);
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            throw JsonError("JSON value of \"" + path + "\" is out of range");
        }
        out = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(node.AsDouble(path));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = node.AsString(path);
    } else if constexpr (IsVector<T>::value) {
        if (node.kind() != Node::Kind::Array) {
            throw JsonError("JSON value of \"" + path + "\" should be an array");
        }
        out.clear();
        out.resize(node.Size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            Node element = node.At(i);
            const std::string elementPath = path + "[" + std::to_string(i) + "]";
            if (element.IsNull()) {
                continue;
            }
            ReadValue(element, elementPath, out[i]);
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (node.kind() != Node::Kind::Object) {
            throw JsonError("JSON value of \"" + path + "\" should be an object");
        }
        out.clear();
        for (const auto& key : node.Keys()) {
            ReadValue(node.Member(key), path + "." + key, out[key]);
        }
    } else {
        if (node.kind() != Node::Kind::Object) {
            throw JsonError("JSON value of \"" + (path.empty() ? std::string("(root)") : path) +
                            "\" should be an object");
        }
        out = T{};
        ReadVisitor visitor{node, path};
        out.VisitFields(visitor);
    }
}

}  // namespace detail

template <typename T>
std::string ToJson(const T& record, bool pretty = false) {
    Builder builder;
    detail::WriteValue(builder, {}, record);
    return builder.Finish(pretty);
}

// Reads `text` into `record`. On error the record is left as it was and JsonError is thrown.
template <typename T>
void FromJson(std::string_view text, T& record) {
    Document document = Document::Parse(text);
    T parsed{};
    detail::ReadValue(document.Root(), {}, parsed);
    record = std::move(parsed);
}

template <typename T>
T FromJson(std::string_view text) {
    T record{};
    FromJson(text, record);
    return record;
}

// Reads a record from a node of an already parsed document.
template <typename T>
void FromNode(const Node& node, T& record, const std::string& path = {}) {
    T parsed{};
    detail::ReadValue(node, path, parsed);
    record = std::move(parsed);
}

}  // namespace common::json
