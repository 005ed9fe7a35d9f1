/*
 * Wraps libsodium's random, hashing and encoding calls so that callers deal in standard strings.
 * Each function passes through EnsureSodium first, so the caller has no start-up order to keep.
 * The encoders size their buffers for libsodium's terminating zero byte and drop it before
 * returning.
 */
#include "server/crypto/Secrets.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace server::crypto {

void EnsureSodium() {
    // The function-local static runs sodium_init once even when threads race here; only a negative
    // result is a failure, as 1 means already initialised.
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

std::string RandomHex(std::size_t bytes) {
    EnsureSodium();
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // Two digits per byte plus the zero: 32 bytes need 65, and pop_back leaves 64.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    sodium_memzero(raw.data(), raw.size());
    return hex;
}

std::string RandomCode(std::size_t length) {
    EnsureSodium();
    static constexpr char ALPHABET[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
    constexpr auto SIZE = static_cast<std::uint32_t>(sizeof(ALPHABET) - 1);
    std::string code(length, ' ');
    for (auto& c : code) {
        c = ALPHABET[randombytes_uniform(SIZE)];
    }
    return code;
}

std::string HashSecret(std::string_view secret) {
    EnsureSodium();
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size(), nullptr, 0);
    char hex[crypto_generichash_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string Base64UrlEncode(std::string_view bytes) {
    EnsureSodium();
    constexpr int VARIANT = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), VARIANT), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), VARIANT);
    text.resize(text.find('\0'));
    return text;
}

bool Base64UrlDecode(std::string_view text, std::string& bytes) {
    EnsureSodium();
    // The decoded form is never longer than its text; on failure the caller's old content is
    // already gone.
    bytes.assign(text.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, the decoder stops at a foreign character and can still answer 0, hence
    // the check that it reached the end.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        end != text.data() + text.size()) {
        return false;
    }
    bytes.resize(length);
    return true;
}

}  // namespace server::crypto
