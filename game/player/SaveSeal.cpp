/*
 * Builds a seal from hex key text, tags name and value pairs with it, checks such tags, and keeps
 * one seal in a process-wide slot. The key text comes from a setting or a file, is trimmed, then
 * decoded and length-checked before the private constructor runs. Verify recomputes the tag
 * through Tag, so saving and checking hash the same bytes. Install has to come before Installed,
 * which throws while the slot is empty.
 */
#include "game/player/SaveSeal.h"

#include <sodium.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr std::size_t TAG_BYTES = crypto_generichash_BYTES;  // 32

std::optional<SaveSeal>& InstalledSlot() {
    static std::optional<SaveSeal> seal;
    return seal;
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text has to leave here: substr would throw for a start of npos. The empty result is
    // later turned down by FromHexKey for its length.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

SaveSeal SaveSeal::FromHexKey(std::string_view hex) {
    // A negative result is the only failure; libsodium returns 1 when it is already initialised,
    // so building several seals is fine.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    std::vector<unsigned char> key(MAX_KEY_BYTES);
    std::size_t length = 0;
    const char* end = nullptr;
    // Decoding can succeed yet stop at the first character that is not hex, so the end pointer
    // must also reach the end of the text. 30 digits decode to 15 bytes and are refused as too
    // short; more than 64 bytes overflow the buffer and fail.
    if (sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, &end) !=
            0 ||
        end != hex.data() + hex.size() || length < MIN_KEY_BYTES) {
        throw std::invalid_argument("save seal key must be 32 to 128 hex digits");
    }
    // The key's length enters the hash too, so leftover zero bytes would change every tag.
    key.resize(length);
    return SaveSeal(std::move(key));
}

SaveSeal SaveSeal::FromSetting(const std::optional<std::string>& variableValue,
                               const std::filesystem::path& assetRoot) {
    return FromHexKey(KeyFromSetting(variableValue, assetRoot));
}

std::string SaveSeal::KeyFromSetting(const std::optional<std::string>& variableValue,
                                     const std::filesystem::path& assetRoot) {
    // A variable that is set but blank still wins: the file is not tried, and FromSetting then
    // fails on the empty key.
    if (variableValue) {
        return Trimmed(*variableValue);
    }
    const std::filesystem::path file = assetRoot / KEY_ASSET;
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error(std::string("no save seal key: ") + KEY_VARIABLE +
                                 " is not set and " + file.string() + " cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Trimmed(text.str());
}

std::string SaveSeal::Tag(std::string_view name, std::string_view valueJson) const {
    crypto_generichash_state state;
    crypto_generichash_init(&state, key_.data(), key_.size(), TAG_BYTES);
    // The name and the value are separated by a NUL, which neither a key name nor compact
    // JSON text contains, so ("ab", "c") and ("a", "bc") cannot share a tag.
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(name.data()),
                              name.size());
    const unsigned char separator = 0;
    crypto_generichash_update(&state, &separator, 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(valueJson.data()),
                              valueJson.size());
    unsigned char tag[TAG_BYTES];
    crypto_generichash_final(&state, tag, sizeof tag);
    // 32 tag bytes make 64 hex digits, plus the NUL that sodium_bin2hex writes and the returned
    // string leaves out.
    char hex[TAG_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, tag, sizeof tag);
    return std::string(hex, TAG_BYTES * 2);
}

bool SaveSeal::Verify(std::string_view name, std::string_view valueJson,
                      std::string_view tag) const {
    const std::string expected = Tag(name, valueJson);
    // The comparison below reads 64 characters from both sides, so a shorter tag must be turned
    // away first.
    if (tag.size() != expected.size()) {
        return false;
    }
    return sodium_memcmp(expected.data(), tag.data(), expected.size()) == 0;
}

void SaveSeal::Install(SaveSeal seal) {
    // A second call replaces the key inside the same object, so references obtained from Installed
    // see the new one.
    InstalledSlot() = std::move(seal);
}

const SaveSeal& SaveSeal::Installed() {
    if (!InstalledSlot()) {
        throw std::logic_error("no save seal installed: the player record cannot be saved");
    }
    return *InstalledSlot();
}

bool SaveSeal::IsInstalled() {
    return InstalledSlot().has_value();
}
