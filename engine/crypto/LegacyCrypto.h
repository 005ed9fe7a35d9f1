#pragma once
// The old primitives some file formats are written in: MD5, two-key triple-DES in ECB mode with
// PKCS7 padding, and Base64. They keep such files readable and writable byte for byte; none of
// them protects anything new (the preference store seals its values with libsodium instead).
// Backed by OpenSSL's libcrypto. Thread-safe.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;
using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest Md5(std::span<const std::uint8_t> data);
Md5Digest Md5(std::string_view text);

// Standard Base64 with "=" padding and no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> data);
std::string Base64Encode(std::string_view text);
// nullopt for text that is not Base64 (bad characters, wrong length or padding).
std::optional<Bytes> Base64Decode(std::string_view text);

// Two-key triple-DES (DES-EDE: K1, K2, K1 from the 16 key bytes), ECB mode, PKCS7 padding.
// Encrypting cannot fail; decrypting yields nullopt when the length is not a whole number of
// blocks or the padding is wrong (the usual sign of a wrong key or a damaged text).
Bytes DesEdeEcbEncrypt(const Md5Digest& key, std::span<const std::uint8_t> plain);
std::optional<Bytes> DesEdeEcbDecrypt(const Md5Digest& key, std::span<const std::uint8_t> cipher);

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace engine::crypto
