/*
 * Mints and checks signed tokens that carry a user's claims as JSON. Both directions turn the hex
 * key into bytes with ParseKey and compute the mac over the encoded text, prefix included, so
 * verification never has to rebuild the JSON byte for byte. Verification goes from the outside in:
 * shape, mac, payload, claim types, expiry, and each failed step answers nothing.
 */
#include "server/crypto/SocialToken.h"

#include <sodium.h>

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/crypto/Secrets.h"

namespace server::crypto {
namespace {

constexpr const char* PREFIX = "v1.";

using Key = std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES>;

Key ParseKey(const std::string& keyHex) {
    EnsureSodium();
    Key key{};
    std::size_t length = 0;
    // The size is tested first, so a short key is refused instead of leaving zero bytes at the end
    // of the array; 32 bytes need exactly 64 characters.
    if (keyHex.size() != key.size() * 2 ||
        sodium_hex2bin(key.data(), key.size(), keyHex.data(), keyHex.size(), nullptr, &length,
                       nullptr) != 0 ||
        length != key.size()) {
        throw std::invalid_argument("social signing key must be 64 hex characters");
    }
    return key;
}

std::string Mac(const Key& key, const std::string& signedPart) {
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(signedPart.data()),
                           signedPart.size(), key.data());
    return std::string(reinterpret_cast<const char*>(mac), sizeof mac);
}

}  // namespace

std::string NewSocialKey() {
    return RandomHex(crypto_auth_hmacsha256_KEYBYTES);
}

std::string MintSocialToken(const std::string& keyHex, const SocialClaims& claims) {
    Key key = ParseKey(keyHex);
    nlohmann::json payload = {{"sub", claims.subject},
                              {"name", claims.name},
                              {"email", claims.email},
                              {"first_name", claims.firstName},
                              {"exp", claims.expires}};
    // The prefix is part of the signed text, so changing the version of a token breaks its mac.
    std::string signedPart = PREFIX + Base64UrlEncode(payload.dump());
    std::string token = signedPart + "." + Base64UrlEncode(Mac(key, signedPart));
    sodium_memzero(key.data(), key.size());
    return token;
}

std::optional<SocialClaims> VerifySocialToken(const std::string& keyHex, const std::string& token,
                                              std::int64_t now) {
    Key key = ParseKey(keyHex);
    auto dot = token.rfind('.');
    // The prefix holds a dot itself, at index 2. For "v1.abc" the last dot is that one, so a
    // position below 3 means the mac part is missing.
    if (token.rfind(PREFIX, 0) != 0 || dot == std::string::npos || dot < 3) {
        return std::nullopt;
    }
    std::string signedPart = token.substr(0, dot);
    std::string mac;
    // The size test must come before the verify call, which reads a full mac from the pointer
    // whatever the string holds.
    if (!Base64UrlDecode(std::string_view(token).substr(dot + 1), mac) ||
        mac.size() != crypto_auth_hmacsha256_BYTES ||
        crypto_auth_hmacsha256_verify(reinterpret_cast<const unsigned char*>(mac.data()),
                                      reinterpret_cast<const unsigned char*>(signedPart.data()),
                                      signedPart.size(), key.data()) != 0) {
        return std::nullopt;
    }
    std::string payloadText;
    if (!Base64UrlDecode(std::string_view(signedPart).substr(3), payloadText)) {
        return std::nullopt;
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object; that test
    // also has to precede value(), which throws on other types.
    auto payload = nlohmann::json::parse(payloadText, nullptr, false);
    if (!payload.is_object() || !payload.value("sub", nlohmann::json()).is_string() ||
        !payload.value("exp", nlohmann::json()).is_number_integer()) {
        return std::nullopt;
    }
    SocialClaims claims;
    claims.subject = payload["sub"].get<std::string>();
    claims.expires = payload["exp"].get<std::int64_t>();
    // Optional claims: absent or of another type, they come out empty and the token still counts.
    auto text = [&](const char* name) {
        auto found = payload.find(name);
        return found != payload.end() && found->is_string() ? found->get<std::string>()
                                                            : std::string();
    };
    claims.name = text("name");
    claims.email = text("email");
    claims.firstName = text("first_name");
    // A token with expires 1000 is accepted at 999 and refused at 1000.
    if (claims.subject.empty() || claims.expires <= now) {
        return std::nullopt;
    }
    return claims;
}

}  // namespace server::crypto
