/*
 * Makes Ed25519 key pairs, and signs and checks tokens of three base64url parts: header, payload
 * and signature, joined by dots. The private key is kept as a hex seed, from which each call
 * derives the full pair again. Checking goes from the shape to the algorithm, the signature and
 * then the claims, so the payload is not decoded until its signature holds. A bad token comes back
 * as a fault, while a key that is not proper hex throws.
 */
#include "server/crypto/SocialToken.h"

#include <sodium.h>

#include <array>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "server/crypto/Secrets.h"

namespace server::crypto {
namespace {

using Json = nlohmann::json;

// The one header we issue and the only algorithm we accept: a token naming "none" or an HMAC
// algorithm is refused before anything else is looked at.
constexpr const char* ALGORITHM = "EdDSA";

// Takes exactly N bytes: for N = 32 the text must have 64 hex characters. The exception names
// `what` and the expected length but not the text, so a mistyped seed does not end up in a
// message.
template <std::size_t N>
std::array<unsigned char, N> ParseHex(const std::string& hex, const char* what) {
    EnsureSodium();
    std::array<unsigned char, N> bytes{};
    std::size_t length = 0;
    // With no end pointer given, sodium_hex2bin fails when it cannot read the text to its end, so
    // a stray character is refused and not cut off.
    if (hex.size() != N * 2 ||
        sodium_hex2bin(bytes.data(), N, hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
        length != N) {
        throw std::invalid_argument(std::string(what) + " must be " + std::to_string(N * 2) +
                                    " hex characters");
    }
    return bytes;
}

// sodium_bin2hex also writes a closing zero, so the buffer has one place more, dropped afterwards:
// 32 bytes need 65 places and give 64 characters.
std::string ToHex(const unsigned char* bytes, std::size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// Holds the derived pair for as long as one call needs it and wipes the secret at the end. Copying
// is off, so there is no second copy left unwiped.
struct SecretKey {
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret{};
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    explicit SecretKey(const std::string& seedHex) {
        auto seed = ParseHex<crypto_sign_SEEDBYTES>(seedHex, "social signing seed");
        crypto_sign_seed_keypair(publicKey.data(), secret.data(), seed.data());
        // Unlike a plain memset on a variable that is not read again, this wipe is not optimised
        // away.
        sodium_memzero(seed.data(), seed.size());
    }
    ~SecretKey() { sodium_memzero(secret.data(), secret.size()); }
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
};

// ["a", "b"] becomes "a b". A scope must not contain a space itself, or SplitScopes reads it as
// two.
std::string JoinScopes(const std::vector<std::string>& scopes) {
    std::string joined;
    for (const std::string& scope : scopes) {
        joined += (joined.empty() ? "" : " ") + scope;
    }
    return joined;
}

// Any run of white space separates, so doubled spaces give no empty scopes and an empty text gives
// an empty list.
std::vector<std::string> SplitScopes(const std::string& text) {
    std::vector<std::string> scopes;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        scopes.push_back(word);
    }
    return scopes;
}

// The JWT standard allows one audience or an array of them. One exact match in the array is
// enough; elements that are not strings are passed over, and other types do not match.
bool AudienceMatches(const Json& aud, const std::string& audience) {
    if (aud.is_string()) {
        return aud.get<std::string>() == audience;
    }
    if (aud.is_array()) {
        for (const Json& one : aud) {
            if (one.is_string() && one.get<std::string>() == audience) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// The returned `seedHex` is the private half, and the caller has to keep it secret; only the raw
// bytes are wiped here.
SocialKeyPair NewSocialKeyPair() {
    EnsureSodium();
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
    randombytes_buf(seed.data(), seed.size());
    SocialKeyPair pair;
    pair.seedHex = ToHex(seed.data(), seed.size());
    sodium_memzero(seed.data(), seed.size());
    pair.publicKeyHex = SocialPublicKey(pair.seedHex);
    return pair;
}

std::string SocialPublicKey(const std::string& seedHex) {
    SecretKey key(seedHex);
    return ToHex(key.publicKey.data(), key.publicKey.size());
}

// Signs the claims as given, without looking at times or empty fields; judging them is left to
// VerifySocialToken.
std::string MintSocialToken(const std::string& seedHex, const SocialClaims& claims) {
    SecretKey key(seedHex);
    const Json header = {{"alg", ALGORITHM}, {"typ", "JWT"}};
    Json payload = {{"iss", claims.issuer},  {"aud", claims.audience},
                    {"sub", claims.subject}, {"iat", claims.issuedAt},
                    {"exp", claims.expires}, {"scope", JoinScopes(claims.scopes)}};
    // The signature covers this encoded text, dot included, and not the JSON, so a verifier need
    // not reproduce how the JSON was written out.
    const std::string signedPart =
        Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(payload.dump());
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr,
                         reinterpret_cast<const unsigned char*>(signedPart.data()),
                         signedPart.size(), key.secret.data());
    return signedPart + "." +
           Base64UrlEncode(
               std::string_view(reinterpret_cast<const char*>(signature), sizeof signature));
}

TokenCheck VerifySocialToken(const SocialTrust& trust, const std::string& token, std::int64_t now) {
    const auto publicKey =
        ParseHex<crypto_sign_PUBLICKEYBYTES>(trust.publicKeyHex, "social public key");
    TokenCheck check;
    const auto first = token.find('.');
    // Carries npos over when there is no first dot, since npos + 1 wraps to 0 and would restart
    // the search. "a.b.c" passes; "a.b" and "a.b.c.d" do not.
    const auto second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) {
        return check;
    }
    std::string headerText;
    std::string signature;
    if (!Base64UrlDecode(std::string_view(token).substr(0, first), headerText) ||
        !Base64UrlDecode(std::string_view(token).substr(second + 1), signature)) {
        return check;
    }
    // Parsing without exceptions gives a discarded value on bad text, which the is_object test
    // then refuses.
    const Json header = Json::parse(headerText, nullptr, false);
    // A missing "alg" reads as null and matches nothing. The size must be checked before the
    // verification, which takes no length for the signature and reads crypto_sign_BYTES from it.
    if (!header.is_object() || header.value("alg", Json()) != ALGORITHM ||
        signature.size() != crypto_sign_BYTES) {
        return check;
    }
    const std::string_view signedPart = std::string_view(token).substr(0, second);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                    reinterpret_cast<const unsigned char*>(signedPart.data()),
                                    signedPart.size(), publicKey.data()) != 0) {
        check.fault = TokenFault::BAD_SIGNATURE;
        return check;
    }
    std::string payloadText;
    if (!Base64UrlDecode(std::string_view(token).substr(first + 1, second - first - 1),
                         payloadText)) {
        return check;
    }
    const Json payload = Json::parse(payloadText, nullptr, false);
    // A missing claim reads as null and fails its type test. "aud" need only be present, because
    // it may be a string or an array.
    if (!payload.is_object() || !payload.value("sub", Json()).is_string() ||
        !payload.value("iss", Json()).is_string() ||
        !payload.value("exp", Json()).is_number_integer() || !payload.contains("aud")) {
        return check;
    }
    SocialClaims& claims = check.claims;
    claims.issuer = payload["iss"].get<std::string>();
    claims.subject = payload["sub"].get<std::string>();
    claims.expires = payload["exp"].get<std::int64_t>();
    // An array leaves `claims.audience` unset, though it can still match below.
    if (payload["aud"].is_string()) {
        claims.audience = payload["aud"].get<std::string>();
    }
    if (const Json iat = payload.value("iat", Json()); iat.is_number_integer()) {
        claims.issuedAt = iat.get<std::int64_t>();
    }
    if (const Json scope = payload.value("scope", Json()); scope.is_string()) {
        claims.scopes = SplitScopes(scope.get<std::string>());
    }
    // The order decides which fault is named when several hold: an expired token from another
    // issuer is WRONG_ISSUER.
    if (claims.subject.empty()) {
        check.fault = TokenFault::MALFORMED;
    } else if (claims.issuer != trust.issuer) {
        check.fault = TokenFault::WRONG_ISSUER;
    } else if (!AudienceMatches(payload["aud"], trust.audience)) {
        check.fault = TokenFault::WRONG_AUDIENCE;
    } else if (claims.expires <= now) {
        // The moment of expiry already counts as expired: with `expires` 1000, a `now` of 999
        // passes and 1000 does not.
        check.fault = TokenFault::EXPIRED;
    } else if (claims.issuedAt > now + SOCIAL_CLOCK_SKEW_SECONDS) {
        // An issuer's clock may run ahead by up to the skew; expiry gets no such allowance.
        check.fault = TokenFault::NOT_YET_VALID;
    } else {
        check.fault = TokenFault::NONE;
        return check;
    }
    // A refused token hands out no claims, so a caller cannot pick up a subject from it.
    check.claims = {};
    return check;
}

const char* DescribeTokenFault(TokenFault fault) {
    switch (fault) {
        case TokenFault::NONE:
            return "The access token is valid";
        case TokenFault::MALFORMED:
            return "The access token is malformed";
        case TokenFault::BAD_SIGNATURE:
            return "The access token's signature does not verify";
        case TokenFault::WRONG_ISSUER:
            return "The access token was not issued by the trusted social network";
        case TokenFault::WRONG_AUDIENCE:
            return "The access token was issued to another application";
        case TokenFault::EXPIRED:
            return "The access token has expired";
        case TokenFault::NOT_YET_VALID:
            return "The access token is not valid yet";
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // when a new fault has no text.
    return "The access token is not valid";
}

}  // namespace server::crypto
