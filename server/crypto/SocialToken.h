#pragma once
// Access tokens of our social-network identity provider, verified by the backend service at
// social sign-in. A token is "v1.<payload>.<mac>": the payload is base64url JSON of the claims,
// the mac base64url HMAC-SHA256 over "v1.<payload>" with the provider's signing key (32 bytes,
// shared by the provider and the service's settings). The mac is compared in constant time
// before the payload is read; an expired token is refused.

#include <cstdint>
#include <optional>
#include <string>

namespace server::crypto {

struct SocialClaims {
    std::string subject;  // the provider's user id
    std::string name;
    std::string email;
    std::string firstName;
    std::int64_t expires = 0;  // Unix seconds
};

// A fresh 32-byte signing key, hex.
std::string NewSocialKey();

// Throws std::invalid_argument when the key is not 64 hex characters.
std::string MintSocialToken(const std::string& keyHex, const SocialClaims& claims);

// The claims of a token signed with this key and not expired at `now`; nothing otherwise.
std::optional<SocialClaims> VerifySocialToken(const std::string& keyHex, const std::string& token,
                                              std::int64_t now);

}  // namespace server::crypto
