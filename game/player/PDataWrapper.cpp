/*
 * Turns the player record into JSON text and back, with a tag beside each value. Both directions
 * go through VisitFields, which hands the keys and fields to a SealWriter or a SealReader, so the
 * two share one list of keys. The tag covers the CompactText of the value, made once on writing
 * and again on reading. A text that is unusable as a whole throws SaveFormatError, whereas a
 * single bad value only leaves its field empty.
 */
#include "game/player/PDataWrapper.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "common/json/Limits.h"
#include "engine/core/Log.h"
#include "game/player/SaveSeal.h"

namespace {

using Json = nlohmann::ordered_json;

// Part of the saved format: with either name changed, existing records would read as absent.
constexpr const char* VALUE_KEY = "v";
constexpr const char* TAG_KEY = "h";

// The one text form of a value, used both for the tag and in the saved text; invalid UTF-8 is
// replaced rather than thrown on, so a record always saves and its tag still matches.
std::string CompactText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Strict by type, with no conversion: 1 is not read as a bool, nor 1.0 as an integer. `out` is
// written only on success.
template <typename T>
bool ReadAs(const Json& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) {
            return false;
        }
        out = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) {
            return false;
        }
        // Non-negative numbers are parsed as unsigned, so they are compared as such: 3000000000 is
        // refused for a 32-bit field, whose maximum is 2147483647. Negative ones take the signed
        // path below.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                return false;
            }
            out = static_cast<T>(u);
            return true;
        }
        const auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) {
            return false;
        }
        out = static_cast<T>(i);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) {
            return false;
        }
        out = value.get<std::string>();
    } else {
        if (!value.is_array()) {
            return false;
        }
        // Filled aside, so one bad element refuses the whole list and leaves `out` as it was.
        T items;
        items.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!ReadAs(value[i], items[i])) {
                return false;
            }
        }
        out = std::move(items);
    }
    return true;
}

struct SealWriter {
    const SaveSeal& seal;
    Json& root;
    template <typename T>
    void operator()(const char* key, const T& field) {
        Json value = field;
        Json sealed = Json::object();
        // The tag is made before `value` is moved from on the next line. A field comes out in the
        // form "ri":{"h":"...","v":3}.
        sealed[TAG_KEY] = seal.Tag(key, CompactText(value));
        sealed[VALUE_KEY] = std::move(value);
        root[key] = std::move(sealed);
    }
};

struct SealReader {
    const SaveSeal& seal;
    const Json& root;
    template <typename T>
    void operator()(const char* key, T& field) {
        // Reset first, so the early returns below leave the field empty or zero.
        field = T{};
        auto it = root.find(key);
        if (it == root.end()) {
            engine::Log::Warning(std::string("saved record has no \"") + key +
                                 "\"; read as absent");
            return;
        }
        const Json& sealed = *it;
        if (!sealed.is_object() || !sealed.contains(VALUE_KEY) || !sealed.contains(TAG_KEY) ||
            !sealed[TAG_KEY].is_string()) {
            engine::Log::Warning(std::string("saved value \"") + key +
                                 "\" is not in the sealed form; read as absent");
            return;
        }
        const Json& value = sealed[VALUE_KEY];
        // The value is written out again for the check, so spacing around it in the saved text
        // does not matter.
        if (!seal.Verify(key, CompactText(value), sealed[TAG_KEY].get<std::string>())) {
            engine::Log::Warning(std::string("saved value \"") + key +
                                 "\" does not match its seal (edited?); read as absent");
            return;
        }
        if (!ReadAs(value, field)) {
            field = T{};
            engine::Log::Warning(std::string("saved value \"") + key +
                                 "\" has the wrong type; read as absent");
        }
    }
};

}  // namespace

std::string PDataWrapper::ToSealedJson(const SaveSeal& seal) const {
    Json root = Json::object();
    SealWriter writer{seal, root};
    // VisitFields is not const, but SealWriter takes each field by const reference and only reads
    // it.
    const_cast<PDataWrapper&>(*this).VisitFields(writer);
    return CompactText(root);
}

PDataWrapper PDataWrapper::FromSealedJson(std::string_view text, const SaveSeal& seal) {
    // Checked before parsing: the seal check writes each value out again, recursively.
    if (const std::string beyond = common::json::ExceedsLimits(text); !beyond.empty()) {
        throw SaveFormatError("saved record is beyond the JSON limits: " + beyond);
    }
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // syntax, or a number too large for any type
        throw SaveFormatError(std::string("saved record is malformed JSON: ") + e.what());
    }
    if (!root.is_object()) {
        throw SaveFormatError(std::string("saved record should be a JSON object, found ") +
                              root.type_name());
    }
    // An empty object is accepted and gives a default record with a warning per key. Fields are
    // read independently, so ti_k can be filled while ti_v is absent; unknown keys are ignored.
    PDataWrapper wrapper;
    SealReader reader{seal, root};
    wrapper.VisitFields(reader);
    return wrapper;
}
