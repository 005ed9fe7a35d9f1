#pragma once
// Access tokens of our social-network identity provider: standard JSON Web Tokens signed with
// Ed25519 ("alg":"EdDSA", RFC 8037). The provider signs with its secret key; the backend
// service holds only the provider's public key and checks, in this order, the token's shape and
// algorithm, its signature, its issuer, its audience (the game's application id on the
// network) and its lifetime. Nothing of the payload is trusted before the signature verifies.

#include <cstdint>
#include <string>
#include <vector>

namespace server::crypto {

struct SocialKeyPair {
    std::string publicKeyHex;  // 32 bytes
    std::string seedHex;       // the 32-byte secret seed the key pair is made from
};

// A fresh key pair from the system's secure random source.
SocialKeyPair NewSocialKeyPair();
// The public key of a seed. Throws std::invalid_argument when it is not 64 hex characters.
std::string SocialPublicKey(const std::string& seedHex);

struct SocialClaims {
    std::string issuer;               // "iss": the provider's address
    std::string audience;             // "aud": the application the user signed in to
    std::string subject;              // "sub": the provider's user id
    std::vector<std::string> scopes;  // "scope", space separated in the token
    std::int64_t issuedAt = 0;        // "iat", Unix seconds
    std::int64_t expires = 0;         // "exp", Unix seconds
};

// Throws std::invalid_argument for a seed that is not 64 hex characters.
std::string MintSocialToken(const std::string& seedHex, const SocialClaims& claims);

// Whom a verifier trusts, and for which application.
struct SocialTrust {
    std::string publicKeyHex;
    std::string issuer;
    std::string audience;
};

enum class TokenFault {
    NONE,
    MALFORMED,
    BAD_SIGNATURE,
    WRONG_ISSUER,
    WRONG_AUDIENCE,
    EXPIRED,
    NOT_YET_VALID
};

struct TokenCheck {
    TokenFault fault = TokenFault::MALFORMED;
    SocialClaims claims;  // filled only when `fault` is NONE
    bool ok() const { return fault == TokenFault::NONE; }
};

// How much a token's "iat" may lie in the future (clocks of two machines differ).
inline constexpr std::int64_t SOCIAL_CLOCK_SKEW_SECONDS = 60;

// Throws std::invalid_argument when the trusted key is not 64 hex characters.
TokenCheck VerifySocialToken(const SocialTrust& trust, const std::string& token, std::int64_t now);

// A sentence for the fault, fit for an error answer.
const char* DescribeTokenFault(TokenFault fault);

}  // namespace server::crypto
