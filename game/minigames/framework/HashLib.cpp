#include "game/minigames/framework/HashLib.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/crypto/LegacyCrypto.h"

namespace framework {
namespace {

std::optional<std::string>& StoredPhrase() {
    static std::optional<std::string> phrase;
    return phrase;
}

bool IsValidPhrase(std::string_view phrase) {
    return phrase.size() == HashLib::KEY_PHRASE_LENGTH &&
           std::all_of(phrase.begin(), phrase.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// Line ends and a trailing newline of the file are not part of the phrase.
std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string HashLib::KeyPhraseFromSetting(const std::optional<std::string>& variableValue,
                                          const std::filesystem::path& assetRoot) {
    std::string phrase;
    std::string source;
    if (variableValue) {
        phrase = WithoutLineEnd(*variableValue);
        source = KEY_VARIABLE;
    } else {
        const std::filesystem::path file = assetRoot / KEY_ASSET;
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw std::runtime_error(std::string("no storage key phrase: ") + KEY_VARIABLE +
                                     " is not set and " + file.string() + " cannot be read");
        }
        std::ostringstream text;
        text << in.rdbuf();
        phrase = WithoutLineEnd(text.str());
        source = file.string();
    }
    if (!IsValidPhrase(phrase)) {
        throw std::runtime_error("the storage key phrase in " + source + " must be " +
                                 std::to_string(KEY_PHRASE_LENGTH) + " printable ASCII characters");
    }
    return phrase;
}

std::string HashLib::KeyPhraseFromEnvironment(const std::filesystem::path& assetRoot) {
    const char* value = std::getenv(KEY_VARIABLE);
    return KeyPhraseFromSetting(value != nullptr ? std::optional<std::string>(value) : std::nullopt,
                                assetRoot);
}

void HashLib::SetKeyPhrase(std::string keyPhrase) {
    if (!IsValidPhrase(keyPhrase)) {
        throw std::invalid_argument("a storage key phrase is " + std::to_string(KEY_PHRASE_LENGTH) +
                                    " printable ASCII characters");
    }
    StoredPhrase() = std::move(keyPhrase);
}

bool HashLib::HasKeyPhrase() {
    return StoredPhrase().has_value();
}

const std::string& HashLib::KeyPhrase() {
    if (!StoredPhrase()) {
        throw std::logic_error("the storage key phrase has not been set");
    }
    return *StoredPhrase();
}

std::string HashLib::Base64Encode(std::string_view plainText) {
    return engine::crypto::Base64Encode(plainText);
}

std::string HashLib::Base64Decode(std::string_view base64EncodedData) {
    const auto bytes = engine::crypto::Base64Decode(base64EncodedData);
    if (!bytes) {
        throw std::runtime_error("the text is not Base64");
    }
    return {bytes->begin(), bytes->end()};
}

std::string HashLib::GetHashString(std::string_view plainText) {
    return BytesToString(engine::crypto::Md5(plainText));
}

std::string HashLib::BytesToString(std::span<const std::uint8_t> bytes) {
    std::string digits;
    for (std::uint8_t b : bytes) {
        digits += std::to_string(static_cast<unsigned>(b));
    }
    return digits;
}

std::string HashLib::GetHashStringAndDeviceID(std::string_view plainText) {
    return GetHashString(KeyPhrase() + std::string(plainText));
}

std::string HashLib::EncryptAndDeviceID(std::string_view text) {
    const auto key = engine::crypto::Md5(KeyPhrase());
    return engine::crypto::Base64Encode(
        engine::crypto::DesEdeEcbEncrypt(key, engine::crypto::AsBytes(text)));
}

std::string HashLib::DecryptAndDeviceID(std::string_view cipher) {
    const auto key = engine::crypto::Md5(KeyPhrase());
    const auto bytes = engine::crypto::Base64Decode(cipher);
    if (!bytes) {
        throw std::runtime_error("the enciphered text is not Base64");
    }
    const auto plain = engine::crypto::DesEdeEcbDecrypt(key, *bytes);
    if (!plain) {
        throw std::runtime_error("the enciphered text does not decipher with the key");
    }
    return {plain->begin(), plain->end()};
}

bool HashLib::VerifyMd5Hash(std::string_view input, std::string_view hash) {
    const std::string own = GetHashString(input);
    return own.size() == hash.size() &&
           std::equal(own.begin(), own.end(), hash.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace framework
