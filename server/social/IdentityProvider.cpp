/*
 * Runs a small social network's sign-in service on one SQLite file. Handle routes a request to
 * sign-up, token issue, profile or app lookup; sign-up stores a hashed password, token issue
 * checks it and signs a token for one app, and the profile call verifies that token before it
 * reads the user. Impl holds the shared state: the database connection behind a mutex, and the
 * signing keys and issuer, which the constructor loads or creates and which are only read
 * afterwards. Refusals travel as ready answers or as ProviderError; other exceptions become a
 * plain 500 in Handle.
 */
#include "server/social/IdentityProvider.h"

#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "server/crypto/Secrets.h"
#include "server/crypto/SocialToken.h"

namespace server::social {
namespace {

using Json = nlohmann::json;

constexpr const char* PUBLIC_PROFILE = "public_profile";
constexpr const char* EMAIL = "email";
// 16384 bytes, tested before the body is parsed.
constexpr std::size_t MAX_BODY = 16 * 1024;

// Graph API error codes, as the well-known networks number them.
constexpr int CODE_PARAM = 100;
constexpr int CODE_APP = 101;
constexpr int CODE_PERMISSION = 200;
constexpr int CODE_TOKEN = 190;

// `status` is the HTTP status and `code` the number inside the JSON body; they vary independently,
// as in 400 with code 101 for an unknown app.
ProviderAnswer Error(int status, int code, const std::string& message) {
    Json body = {{"error", {{"message", message}, {"type", "OAuthException"}, {"code", code}}}};
    return {status, body.dump()};
}

ProviderAnswer Ok(const Json& body) {
    return {200, body.dump()};
}

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Decodes form encoding: "a%20b+c" gives "a b c". A percent sign without two hex digits after it
// is kept as it stands, so "100%" stays "100%".
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(text[i + 1]) &&
                   std::isxdigit(text[i + 2])) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The query's value of `name`; "" when absent.
std::string QueryValue(std::string_view query, std::string_view name) {
    // Names are compared undecoded and the first match wins. For "x=1&fields=id%2Cemail" the first
    // round drops "x=1" and the second returns "id,email". A name without "=" gives "", the same
    // as an absent one.
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto eq = pair.find('=');
        if (pair.substr(0, eq) == name) {
            return eq == std::string_view::npos ? std::string()
                                                : PercentDecoded(pair.substr(eq + 1));
        }
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    return {};
}

// Splits at commas, trims spaces and drops empty items: " id, ,email" gives "id" and "email".
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) {
        item.erase(0, item.find_first_not_of(' '));
        // For an item of blanks the line above has erased everything; find_last_not_of then
        // returns npos, npos + 1 wraps to 0, and erase(0) on the empty string does nothing.
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// A missing field and one of another type both read as "", so {"username": 5} is refused by the
// same checks as no user name at all.
std::string TextField(const Json& body, const char* name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Why a sign-up is refused; "" when it is fine.
std::string CheckNewUser(const NewSocialUser& user) {
    // The parameter is unsigned char because isalnum is undefined for negative values, which a
    // plain char can hold.
    const auto nameChar = [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '_' || c == '-';
    };
    if (user.username.size() < 3 || user.username.size() > 32 ||
        !std::all_of(user.username.begin(), user.username.end(), nameChar)) {
        return "A user name is 3 to 32 letters, digits, dots, dashes or underscores";
    }
    if (user.password.size() < 6 || user.password.size() > 128) {
        return "A password is 6 to 128 characters";
    }
    if (user.firstName.empty() || user.firstName.size() > 40) {
        return "Give a first name of up to 40 characters";
    }
    // The address is optional. One that is given needs an "@" after at least one other character;
    // nothing further is tested.
    if (!user.email.empty() && (user.email.size() > 254 || user.email.find('@') == 0 ||
                                user.email.find('@') == std::string::npos)) {
        return "That e-mail address is not valid";
    }
    return {};
}

// Owns one prepared statement and finalizes it on every way out, exceptions included. Parameters
// count from 1 and columns from 0, as SQLite numbers them.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("social store: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string need not
        // live until Step.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // True when a row is ready to read, false when the statement has finished. A broken constraint
    // becomes a ProviderError, which SignUp answers with 400; other failures are runtime errors
    // and reach the client as 500.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        if (rc == SQLITE_CONSTRAINT) {
            throw ProviderError("That user name is taken");
        }
        throw std::runtime_error(std::string("social store: ") +
                                 sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    // NULL reads as "". The text is copied because SQLite's pointer dies with the next step or the
    // finalize.
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

struct User {
    std::string id;
    std::string passwordHash;
    std::string firstName;
    std::string email;
};

}  // namespace

// Exec, Setting, SetSetting and FindUser use the connection without locking: the caller holds
// `mutex`. Add, AccessToken and Me take it themselves, and it is not recursive, so do not call
// them with it held. The issuer and the keys need no lock, since nothing writes them after
// construction.
struct IdentityProvider::Impl {
    ProviderOptions options;
    crypto::PasswordHasher hasher;
    sqlite3* db = nullptr;
    std::mutex mutex;  // one connection, one statement at a time
    std::string issuer;
    std::string seedHex;
    std::string publicKeyHex;

    // `options` must stay declared before `hasher`, which reads the password cost from it; the
    // argument has been moved from by then.
    explicit Impl(ProviderOptions o) : options(std::move(o)), hasher(options.passwordCost, 2) {}
    // Also runs when the IdentityProvider constructor throws, since impl_ is complete by then.
    // sodium_memzero is used because the compiler may not drop it, as it may a plain memset before
    // the string is freed.
    ~Impl() {
        sodium_memzero(seedHex.data(), seedHex.size());
        sqlite3_close(db);
    }

    // Unix seconds, from the caller's clock when one is set.
    std::int64_t Now() const { return options.clock ? options.clock() : SystemNow(); }

    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // SQLite allocated the message, so it is copied and freed before the throw.
            std::string text = message != nullptr ? message : "unknown";
            sqlite3_free(message);
            throw std::runtime_error("social store: " + text);
        }
    }

    std::optional<std::string> Setting(const std::string& key) {
        Statement s(db, "SELECT value FROM settings WHERE key = ?");
        s.Bind(1, key);
        if (s.Step()) {
            return s.Text(0);
        }
        return std::nullopt;
    }

    void SetSetting(const std::string& key, const std::string& value) {
        Statement s(db,
                    "INSERT INTO settings(key, value) VALUES(?, ?) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        s.Bind(1, key).Bind(2, value).Step();
    }

    // A column name cannot be bound as a parameter, so `column` goes into the SQL text and must be
    // a literal from this code, never request data; the value is bound. On "username" the column's
    // NOCASE collation applies, so "Ann" finds "ann".
    std::optional<User> FindUser(const char* column, const std::string& value) {
        const std::string sql = std::string(
                                    "SELECT id, password_hash, first_name, email FROM "
                                    "users WHERE ") +
                                column + " = ?";
        Statement s(db, sql.c_str());
        s.Bind(1, value);
        if (!s.Step()) {
            return std::nullopt;
        }
        return User{s.Text(0), s.Text(1), s.Text(2), s.Text(3)};
    }

    // The pointer leads into options.apps and stays valid while that list is left unchanged.
    const ProviderApp* App(const std::string& clientId) const {
        for (const ProviderApp& app : options.apps) {
            if (app.clientId == clientId) {
                return &app;
            }
        }
        return nullptr;
    }

    // Signs what it is given, without looking up the subject or the audience. One clock reading
    // serves both times: issued at 1000 and valid for 3600, the token expires at 4600.
    std::string Mint(const std::string& subject, const std::string& audience,
                     const std::vector<std::string>& scopes, std::int64_t validSeconds) {
        crypto::SocialClaims claims;
        claims.issuer = issuer;
        claims.audience = audience;
        claims.subject = subject;
        claims.scopes = scopes;
        claims.issuedAt = Now();
        claims.expires = claims.issuedAt + validSeconds;
        return crypto::MintSocialToken(seedHex, claims);
    }

    ProviderAnswer AppInfo(std::string_view query) {
        const ProviderApp* app = App(QueryValue(query, "client_id"));
        if (app == nullptr) {
            return Error(400, CODE_APP, "Invalid application id");
        }
        return Ok({{"id", app->clientId}, {"name", app->name}});
    }

    ProviderAnswer SignUp(const Json& body) {
        NewSocialUser user{TextField(body, "username"), TextField(body, "password"),
                           TextField(body, "first_name"), TextField(body, EMAIL)};
        // Only ProviderError is turned into an answer here, as its text is meant for the user; the
        // rest goes up to Handle.
        try {
            return Ok({{"id", Add(user)}});
        } catch (const ProviderError& e) {
            return Error(400, CODE_PARAM, e.what());
        }
    }

    std::string Add(const NewSocialUser& user) {
        if (std::string problem = CheckNewUser(user); !problem.empty()) {
            throw ProviderError(problem);
        }
        // Hashing is slow by design, so it is done before the lock; under it, every other request
        // to the database would wait.
        const std::string hash = hasher.Hash(user.password);
        const std::string id = "u" + crypto::RandomHex(8);
        std::lock_guard lock(mutex);
        // No query for the name comes first: the UNIQUE column decides, so of two sign-ups racing
        // for one name exactly one is stored and the other fails in Step.
        Statement s(db,
                    "INSERT INTO users(id, username, password_hash, first_name, email, created) "
                    "VALUES(?, ?, ?, ?, ?, ?)");
        s.Bind(1, id).Bind(2, user.username).Bind(3, hash).Bind(4, user.firstName);
        s.Bind(5, user.email).Bind(6, Now()).Step();
        return id;
    }

    // Checks the app, then the scopes, then the password, so a malformed request is refused before
    // the costly hash.
    ProviderAnswer AccessToken(const Json& body) {
        const ProviderApp* app = App(TextField(body, "client_id"));
        if (app == nullptr) {
            return Error(400, CODE_APP, "Invalid application id");
        }
        std::vector<std::string> asked;
        // Accepts the scopes as a JSON array or as one comma-separated string. Array entries that
        // are not strings are passed over.
        if (const auto scope = body.find("scope"); scope != body.end() && scope->is_array()) {
            for (const Json& one : *scope) {
                if (one.is_string()) {
                    asked.push_back(one.get<std::string>());
                }
            }
        } else {
            asked = SplitList(TextField(body, "scope"));
        }
        // public_profile is granted even when not asked for, and repeats are dropped:
        // "email,email" gives public_profile and email. One unknown scope refuses the whole
        // request.
        std::vector<std::string> granted{PUBLIC_PROFILE};
        for (const std::string& permission : asked) {
            if (permission != PUBLIC_PROFILE && permission != EMAIL) {
                return Error(400, CODE_PARAM, "Invalid scope: " + permission);
            }
            if (std::find(granted.begin(), granted.end(), permission) == granted.end()) {
                granted.push_back(permission);
            }
        }
        std::optional<User> user;
        {
            // Held for the lookup alone; the password check below runs without it.
            std::lock_guard lock(mutex);
            user = FindUser("username", TextField(body, "username"));
        }
        // The same answer, and the same cost, for an unknown name as for a wrong password.
        static const std::string unknownHash = hasher.Hash(crypto::RandomHex(16));
        // Must run before `user` is tested. Folding it into the condition below would skip the
        // hash for unknown names.
        const bool verified =
            hasher.Verify(user ? user->passwordHash : unknownHash, TextField(body, "password"));
        if (!user || !verified) {
            return Error(401, CODE_TOKEN, "Wrong user name or password");
        }
        // Used for both the token and expires_in, so the lifetime told to the client matches the
        // signed one.
        const std::int64_t lifetime = options.tokenLifetimeSeconds;
        return Ok({{"access_token", Mint(user->id, app->clientId, granted, lifetime)},
                   {"token_type", "bearer"},
                   {"expires_in", lifetime},
                   {"user_id", user->id},
                   {"granted_scopes", granted}});
    }

    // Goes from header to token, to user, to fields. One refused field refuses the whole request,
    // so a partial profile is not returned.
    ProviderAnswer Me(std::string_view query, const std::string& authorization) {
        constexpr std::string_view BEARER = "Bearer ";
        // rfind from position 0 is a prefix test; the word and its space must match exactly, case
        // included.
        if (authorization.rfind(BEARER, 0) != 0) {
            return Error(400, 2500, "An active access token must be used to query the user");
        }
        const std::string token = authorization.substr(BEARER.size());
        crypto::TokenCheck check;
        // Verification needs an expected audience, but the request does not name its app, so the
        // apps are tried in turn. Only WRONG_AUDIENCE moves on: a token for the second app fails
        // once, then verifies. Success or another fault, such as expiry, ends the search, and that
        // result is the one reported.
        for (const ProviderApp& app : options.apps) {
            check = crypto::VerifySocialToken({publicKeyHex, issuer, app.clientId}, token, Now());
            if (check.fault != crypto::TokenFault::WRONG_AUDIENCE) {
                break;
            }
        }
        if (!check.ok()) {
            return Error(401, CODE_TOKEN,
                         std::string("Invalid OAuth access token: ") +
                             crypto::DescribeTokenFault(check.fault));
        }
        std::optional<User> user;
        {
            std::lock_guard lock(mutex);
            // A valid signature does not prove that the account is still there, so the subject is
            // looked up at each call.
            user = FindUser("id", check.claims.subject);
        }
        if (!user) {
            return Error(401, CODE_TOKEN, "Invalid OAuth access token: the user no longer exists");
        }
        // Permissions come from the signed token, not from the database.
        const auto has = [&](const char* scope) {
            const auto& s = check.claims.scopes;
            return std::find(s.begin(), s.end(), scope) != s.end();
        };
        std::vector<std::string> fields = SplitList(QueryValue(query, "fields"));
        if (fields.empty()) {
            fields = {"id", "first_name"};
        }
        // The id is in the answer whether asked for or not, so the loop skips it. With
        // fields=email the answer holds id and email.
        Json answer = {{"id", user->id}};
        for (const std::string& field : fields) {
            if (field == "id") {
                continue;
            }
            if (field == "first_name" || field == "name") {
                if (!has(PUBLIC_PROFILE)) {
                    return Error(403, CODE_PERMISSION,
                                 "(#200) Permission not granted: public_profile");
                }
                answer[field] = user->firstName;
            } else if (field == EMAIL) {
                if (!has(EMAIL)) {
                    return Error(403, CODE_PERMISSION, "(#200) Permission not granted: email");
                }
                // Having the permission is not enough: sign-up allows an empty address.
                if (user->email.empty()) {
                    return Error(400, CODE_PARAM, "(#100) The user shares no e-mail address");
                }
                answer[field] = user->email;
            } else {
                return Error(400, CODE_PARAM,
                             "(#100) Tried accessing nonexisting field (" + field + ")");
            }
        }
        return Ok(answer);
    }
};

IdentityProvider::IdentityProvider(const std::filesystem::path& file, ProviderOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {
    crypto::EnsureSodium();
    // Asked before the open, which creates a missing file; afterwards the answer would always be
    // yes.
    const bool existed = std::filesystem::exists(file);
    if (sqlite3_open_v2(file.string().c_str(), &impl_->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle that carries the reason, and Impl's
        // destructor closes it. It is null only when SQLite could not allocate one.
        const std::string why = impl_->db != nullptr ? sqlite3_errmsg(impl_->db) : "out of memory";
        throw std::runtime_error("cannot open the social network's file " + file.string() + ": " +
                                 why);
    }
    if (!existed) {
        // It holds the signing seed: its owner only.
        ::chmod(file.string().c_str(), S_IRUSR | S_IWUSR);
    }
    // Waits up to 5 seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(impl_->db, 5000);
    // Runs at each start, hence IF NOT EXISTS. The journal mode is set ahead of BEGIN because
    // SQLite cannot switch to WAL inside a transaction. NOCASE makes "Ann" and "ann" one name for
    // the UNIQUE rule.
    impl_->Exec(
        "PRAGMA journal_mode = WAL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS users(id TEXT PRIMARY KEY,"
        " username TEXT NOT NULL UNIQUE COLLATE NOCASE, password_hash TEXT NOT NULL,"
        " first_name TEXT NOT NULL, email TEXT NOT NULL, created INTEGER NOT NULL);");
    std::lock_guard lock(impl_->mutex);
    // Takes the write lock before the settings are read. Of two processes starting on a new file,
    // the second waits and then finds the first one's seed instead of storing its own.
    impl_->Exec("BEGIN IMMEDIATE");
    try {
        // The seed is kept across restarts; with a new one, tokens already issued would no longer
        // verify.
        if (auto seed = impl_->Setting("signing_seed")) {
            impl_->seedHex = *seed;
        } else {
            impl_->seedHex = crypto::NewSocialKeyPair().seedHex;
            impl_->SetSetting("signing_seed", impl_->seedHex);
        }
        // An issuer in the options wins and replaces the stored one; without it the stored value
        // is used, and the default applies only when neither exists.
        if (!impl_->options.issuer.empty()) {
            impl_->issuer = impl_->options.issuer;
            impl_->SetSetting("issuer", impl_->issuer);
        } else if (auto stored = impl_->Setting("issuer")) {
            impl_->issuer = *stored;
        } else {
            impl_->issuer = DEFAULT_ISSUER;
            impl_->SetSetting("issuer", impl_->issuer);
        }
        impl_->Exec("COMMIT");
    } catch (...) {
        // Calls SQLite directly, not Exec, so that a failing rollback cannot throw in place of the
        // first error.
        sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Derived from the seed at each start and not stored, so the two cannot disagree.
    impl_->publicKeyHex = crypto::SocialPublicKey(impl_->seedHex);
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
IdentityProvider::~IdentityProvider() = default;

const std::string& IdentityProvider::issuer() const {
    return impl_->issuer;
}

const std::string& IdentityProvider::publicKeyHex() const {
    return impl_->publicKeyHex;
}

// Splits the target at the first "?": "/me?fields=id" gives the path "/me" and the query
// "fields=id". The query is a view into `target`, which outlives the call to the handler.
ProviderAnswer IdentityProvider::Handle(const std::string& method, const std::string& target,
                                        const std::string& authorization, const std::string& body) {
    const auto mark = target.find('?');
    const std::string path = target.substr(0, mark);
    const std::string_view query =
        mark == std::string::npos ? std::string_view() : std::string_view(target).substr(mark + 1);
    try {
        if (method == "GET" && path == "/me") {
            return impl_->Me(query, authorization);
        }
        if (method == "GET" && path == "/app") {
            return impl_->AppInfo(query);
        }
        if (method == "POST" && (path == "/signup" || path == "/oauth/access_token")) {
            if (body.size() > MAX_BODY) {
                return Error(413, CODE_PARAM, "The request is too large");
            }
            // With exceptions off, bad JSON yields a discarded value, which is not an object and
            // so gets the 400 below.
            const Json request = Json::parse(body, nullptr, false);
            if (!request.is_object()) {
                return Error(400, CODE_PARAM, "The request body is not a JSON object");
            }
            return path == "/signup" ? impl_->SignUp(request) : impl_->AccessToken(request);
        }
        // A known path with another method ends here too, such as POST /me.
        return Error(404, 803, "Unknown path: " + path);
    } catch (const std::exception&) {
        // The exception's text is left out, since it may hold database details.
        return Error(500, 2, "The social network could not answer; try again later");
    }
}

// Unlike the sign-up request, lets ProviderError reach the caller.
std::string IdentityProvider::AddUser(const NewSocialUser& user) {
    return impl_->Add(user);
}

// The subject need not exist: such a token can be signed, but Me answers it with 401.
std::string IdentityProvider::MintToken(const std::string& subject, const std::string& audience,
                                        const std::vector<std::string>& scopes,
                                        std::int64_t validSeconds) {
    return impl_->Mint(subject, audience, scopes, validSeconds);
}

}  // namespace server::social
