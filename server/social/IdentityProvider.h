#pragma once
// Our social network's identity provider: its own user accounts in a SQLite file of its own,
// the sign-in that grants an application read permissions ("public_profile", "email") and
// answers with a signed access token (an Ed25519 JWT, see server/crypto/SocialToken.h), and the
// graph reads of the signed-in user ("/me?fields=email", "/me?fields=first_name").
//
// Its HTTP API (the same text answers in-process and over HTTP, see ProviderHttpServer):
//   GET  /app?client_id=ID         the application's name, for the sign-in dialog
//   POST /signup                   {username, password, first_name, email?} -> {id}
//   POST /oauth/access_token       {client_id, username, password, scope} -> {access_token,
//                                  token_type, expires_in, user_id, granted_scopes}
//   GET  /me?fields=a,b            with "Authorization: Bearer <token>" -> {id, a, b}
// Errors: a 4xx status and {"error": {"message", "type": "OAuthException", "code"}}. A field
// the token has no permission for, or that the user does not share (no e-mail given), is an
// error answer, not an absent field.
//
// The signing seed is made at the first open and kept in the provider's file (created readable
// by its owner only). Thread-safe: HTTP threads call Handle side by side.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/crypto/PasswordHasher.h"

namespace server::social {

struct ProviderApp {
    std::string clientId;
    std::string name;  // what the sign-in dialog calls the application
};

struct ProviderOptions {
    // The provider's name in its tokens ("iss"); empty keeps the one stored in the file (a new
    // file stores DEFAULT_ISSUER).
    std::string issuer;
    std::int64_t tokenLifetimeSeconds = 2 * 60 * 60;
    crypto::PasswordCost passwordCost = crypto::PasswordCost::Interactive();
    // The applications users may sign in to; registered in the file at every open.
    std::vector<ProviderApp> apps{{"quorvale-game", "Quorvale"}};
    // Unix seconds; the system clock unless a test drives it.
    std::function<std::int64_t()> clock;
};

struct ProviderAnswer {
    int status = 200;
    std::string body;  // JSON
};

struct NewSocialUser {
    std::string username;
    std::string password;
    std::string firstName;
    std::string email;  // "" : the user shares no e-mail address
};

// A refused operator call (AddUser), with the provider's message.
class ProviderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IdentityProvider {
public:
    static constexpr const char* DEFAULT_ISSUER = "https://social.quorvale.example";
    static constexpr const char* DEFAULT_FILE_NAME = "social.sqlite";

    // Opens (creating when missing) the provider's file. Throws std::runtime_error.
    IdentityProvider(const std::filesystem::path& file, ProviderOptions options);
    ~IdentityProvider();
    IdentityProvider(const IdentityProvider&) = delete;
    IdentityProvider& operator=(const IdentityProvider&) = delete;

    const std::string& issuer() const;
    const std::string& publicKeyHex() const;

    // `target` is the path with its query ("/me?fields=email"); `authorization` the header's
    // value. Never throws: every failure is an error answer.
    ProviderAnswer Handle(const std::string& method, const std::string& target,
                          const std::string& authorization, const std::string& body);

    // The operator's side. AddUser answers the new user's id; throws ProviderError.
    std::string AddUser(const NewSocialUser& user);
    // A token for `subject` signed now, for operators' tests of a backend.
    std::string MintToken(const std::string& subject, const std::string& audience,
                          const std::vector<std::string>& scopes, std::int64_t validSeconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server::social
