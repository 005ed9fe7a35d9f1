// Sign-in, registration and the account's own records.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

#include "server/Operations.h"
#include "server/crypto/Secrets.h"
#include "server/crypto/SocialToken.h"
#include "server/limits/Limits.h"

namespace server {
namespace {

using store::Account;
using store::AccountKey;

// These limits are handed to RequiredText and OptionalText when a field is read, and the narrower
// rules run afterwards. A username of 30 bytes is within MAX_ID, for instance, but CheckUsername
// then refuses it with INVALID_USERNAME.
constexpr std::size_t MAX_EMAIL = 254;
constexpr std::size_t MAX_ID = 100;
constexpr std::size_t MIN_PASSWORD = 6;
constexpr std::size_t MAX_PASSWORD = 100;
constexpr std::size_t MAX_TOKEN = 4096;

// Checks shape only: exactly one '@' with something on both sides, and no whitespace or control
// characters. "a@b" passes; "@b" fails because the '@' is at 0, "a@" because at + 1 equals the
// size of 2, and "a@b@c" because the second find succeeds.
void CheckEmail(const std::string& email) {
    auto at = email.find('@');
    // The lambda takes unsigned char because std::isspace is undefined for negative values, which
    // bytes above 0x7F would give where char is signed.
    bool spaces = std::any_of(email.begin(), email.end(),
                              [](unsigned char ch) { return std::isspace(ch) || ch < 0x20; });
    if (at == std::string::npos || at == 0 || at + 1 >= email.size() ||
        email.find('@', at + 1) != std::string::npos || spaces) {
        throw ApiError(errors::INVALID_EMAIL_ADDRESS, "Email address is not valid");
    }
}

std::string NormalisedEmail(std::string email) {
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return email;
}

// The bounds are inclusive and size() counts bytes: 5 is refused, 6 and 100 pass, 101 is refused.
// Callers run this before hashing, so a refused password costs no hash.
void CheckPassword(const std::string& password) {
    if (password.size() < MIN_PASSWORD || password.size() > MAX_PASSWORD) {
        throw ApiError(errors::INVALID_PASSWORD, "Password must be 6 to 100 characters");
    }
}

// An empty name satisfies all_of, so it is the length test that refuses it. RegisterPlayFabUser,
// where the username is optional, therefore calls this only for a non-empty one.
void CheckUsername(const std::string& username) {
    bool plain = std::all_of(username.begin(), username.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_' || ch == '-' || ch == '.';
    });
    if (username.size() < 3 || username.size() > 20 || !plain) {
        throw ApiError(errors::INVALID_USERNAME,
                       "Username must be 3 to 20 letters, digits, '_', '-' or '.'");
    }
}

// A limit per network address; the in-process client has none and is not limited by it.
void SpendForAddress(OperationContext& c, const char* what, const limits::RateLimit& limit) {
    if (!c.peer.empty()) {
        limits::Spend(c.counters, std::string(what) + ':' + c.peer, limit, c.now);
    }
}

// A hash that no password matches, made once at the service's cost: a sign-in with an unknown
// e-mail address verifies against it, so that it takes as long as one with a known address.
const std::string& DecoyHash(crypto::PasswordHasher& hasher) {
    static const std::string decoy = hasher.Hash(crypto::RandomHex(16));
    return decoy;
}

// Draws random ids until one is free. Call it in the same write transaction that inserts the
// account, so that the id found free is still free at the insert. Ids are upper case, and the
// lookup uses that final form.
std::string NewPlayerId(store::Transaction& tx) {
    for (;;) {
        std::string id = crypto::RandomHex(8);
        std::transform(id.begin(), id.end(), id.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        if (!tx.FindAccount(AccountKey::PlayerId, id)) {
            return id;
        }
    }
}

// Records the sign-in and opens a session; the ticket itself is answered, never stored.
Json OpenSession(OperationContext& c, store::Transaction& tx, Account& account, bool created) {
    std::int64_t previousLogin = account.lastLogin;
    account.lastLogin = c.now;
    tx.UpdateAccount(account);
    tx.DeleteSessions(account.playerId, c.now);  // the player's expired sessions go here
    std::string ticket = crypto::RandomHex(32);
    tx.InsertSession(crypto::HashSecret(ticket), account.playerId,
                     c.now + c.settings.ticketLifetimeSeconds);
    using Answer = api::SignInAnswer;
    Json data = {
        {Answer::PLAYER_ID, account.playerId},
        {Answer::SESSION_TICKET, ticket},
        {Answer::NEWLY_CREATED, created},
        {Answer::SESSION_TICKET_EXPIRES, IsoTime(c.now + c.settings.ticketLifetimeSeconds)}};
    if (previousLogin > 0) {
        data[Answer::LAST_LOGIN_TIME] = IsoTime(previousLogin);
    }
    return data;
}

// Sign-in by an id the device or the provider vouches for: custom id, device id, social id.
Json LoginById(OperationContext& c, AccountKey key, const std::string& id) {
    bool create = OptionalBool(c.request, api::SignInRequest::CREATE_ACCOUNT);
    Json data;
    // The counters are the store's own, so the creation is counted outside the write: a write
    // that finds no account ends without a change, the attempt is counted, and the write runs
    // again to make the account (or find one another request made meanwhile).
    bool spent = false;
    bool needsSpending = false;
    auto signIn = [&](store::Transaction& tx) {
        needsSpending = false;
        auto account = tx.FindAccount(key, id);
        bool created = false;
        if (!account) {
            if (!create) {
                throw ApiError(errors::ACCOUNT_NOT_FOUND, "No account has that id");
            }
            if (!spent && !c.peer.empty() &&
                c.settings.limits.accountsCreatedPerAddress.count > 0) {
                needsSpending = true;
                return;
            }
            Account fresh;
            fresh.playerId = NewPlayerId(tx);
            fresh.created = c.now;
            if (key == AccountKey::CustomId) {
                fresh.customId = id;
            } else if (key == AccountKey::DeviceId) {
                fresh.deviceId = id;
            } else {
                fresh.socialId = id;
            }
            tx.InsertAccount(fresh);
            account = fresh;
            created = true;
        }
        data = OpenSession(c, tx, *account, created);
    };
    // Keyed: the account's ids are unique keys, so concurrent sign-ups need not serialize
    // on their look-ups that found nothing; one that lost a race for an id runs again and
    // signs in to the account the other made.
    c.store.WriteKeyed(signIn);
    if (needsSpending) {
        SpendForAddress(c, "create", c.settings.limits.accountsCreatedPerAddress);
        spent = true;
        c.store.WriteKeyed(signIn);
    }
    return data;
}

// Returns a copy: a change to it reaches the store only through UpdateAccount. It throws from
// inside the caller's transaction, so callers use it before they write on behalf of a player id
// that may have outlived its account.
Account CallerAccount(store::Transaction& tx, const std::string& playerId) {
    auto account = tx.FindAccount(AccountKey::PlayerId, playerId);
    if (!account) {
        throw ApiError(errors::ACCOUNT_NOT_FOUND, "The account no longer exists");
    }
    return *account;
}

// Account reads name a player; only the caller's own account is answered.
void RequireSelf(const OperationContext& c) {
    std::string named = OptionalText(c.request, api::Fields::PLAYER_ID, MAX_ID);
    if (!named.empty() && named != c.playerId) {
        throw ApiError(errors::NOT_AUTHORIZED, "Players may read only their own account");
    }
}

}  // namespace

Json LoginWithEmailAddress(OperationContext& c) {
    using Request = api::LoginWithEmailAddress::Request;
    std::string email = NormalisedEmail(RequiredText(c.request, Request::EMAIL, MAX_EMAIL));
    std::string password = RequiredText(c.request, Request::PASSWORD, MAX_PASSWORD);
    // Guessing is limited per address and, for the guessed account, per e-mail address: after
    // too many failures the account refuses every sign-in until the window ends, the right
    // password included, so a guesser learns nothing from it.
    SpendForAddress(c, "signin", c.settings.limits.passwordSignInsPerAddress);
    const std::string failures = "signin-failures:" + email;
    limits::Check(c.counters, failures, c.settings.limits.passwordFailuresPerAccount, c.now);
    std::optional<Account> account;
    c.store.Read(
        [&](store::Transaction& tx) { account = tx.FindAccount(AccountKey::Email, email); });
    // The costly hash runs outside any transaction, so sign-ins never hold the write lock. An
    // unknown address answers as a wrong password does, after as long a check.
    bool verified = account && !account->passwordHash.empty()
                        ? c.hasher.Verify(account->passwordHash, password)
                        : (c.hasher.Verify(DecoyHash(c.hasher), password), false);
    if (!verified) {
        limits::Count(c.counters, failures, c.settings.limits.passwordFailuresPerAccount, c.now);
        throw ApiError(errors::INVALID_EMAIL_OR_PASSWORD, "Invalid email address or password");
    }
    c.counters.Clear(failures, c.settings.limits.passwordFailuresPerAccount.windowSeconds);
    Json data;
    c.store.WriteKeyed([&](store::Transaction& tx) {
        Account current = CallerAccount(tx, account->playerId);
        data = OpenSession(c, tx, current, false);
    });
    return data;
}

Json RegisterPlayFabUser(OperationContext& c) {
    using Call = api::RegisterPlayFabUser;
    std::string email = NormalisedEmail(RequiredText(c.request, Call::Request::EMAIL, MAX_EMAIL));
    std::string password = RequiredText(c.request, Call::Request::PASSWORD, MAX_PASSWORD);
    std::string username = OptionalText(c.request, Call::Request::USERNAME, MAX_ID);
    std::string displayName = OptionalText(c.request, Call::Request::DISPLAY_NAME, MAX_ID);
    CheckEmail(email);
    CheckPassword(password);
    if (!username.empty()) {
        CheckUsername(username);
    }
    if (displayName.size() > 25) {
        throw ApiError(errors::INVALID_PARAMS, "DisplayName must be at most 25 characters");
    }
    SpendForAddress(c, "register", c.settings.limits.registrationsPerAddress);
    std::string hash = c.hasher.Hash(password);
    Json data;
    // Keyed: the e-mail address, the username and the player id are unique keys.
    c.store.WriteKeyed([&](store::Transaction& tx) {
        if (tx.FindAccount(AccountKey::Email, email)) {
            throw ApiError(errors::EMAIL_ADDRESS_NOT_AVAILABLE, "Email address not available");
        }
        if (tx.FindAccount(AccountKey::Username, username)) {
            throw ApiError(errors::USERNAME_NOT_AVAILABLE, "Username not available");
        }
        Account account;
        account.playerId = NewPlayerId(tx);
        account.email = email;
        account.username = username;
        account.passwordHash = hash;
        account.contactEmail = email;
        account.created = c.now;
        tx.InsertAccount(account);
        if (!displayName.empty()) {
            tx.SetDisplayName(account.playerId, c.settings.titleId, displayName);
        }
        data = OpenSession(c, tx, account, true);
        data.erase(Call::Answer::NEWLY_CREATED);
        data[Call::Answer::USERNAME] = username;
    });
    return data;
}

Json LoginWithCustomID(OperationContext& c) {
    return LoginById(c, AccountKey::CustomId,
                     RequiredText(c.request, api::LoginWithCustomID::Request::CUSTOM_ID, MAX_ID));
}

Json LoginWithAndroidDeviceID(OperationContext& c) {
    return LoginById(
        c, AccountKey::DeviceId,
        RequiredText(c.request, api::LoginWithAndroidDeviceID::Request::ANDROID_DEVICE_ID, MAX_ID));
}

Json LoginWithFacebook(OperationContext& c) {
    std::string token =
        RequiredText(c.request, api::LoginWithFacebook::Request::ACCESS_TOKEN, MAX_TOKEN);
    crypto::SocialTrust trust;
    c.store.Read([&](store::Transaction& tx) {
        trust.publicKeyHex = tx.Setting(SOCIAL_PUBLIC_KEY_SETTING).value_or("");
        trust.issuer = tx.Setting(SOCIAL_ISSUER_SETTING).value_or("");
        trust.audience = tx.Setting(SOCIAL_AUDIENCE_SETTING).value_or("");
    });
    if (trust.publicKeyHex.empty() || trust.issuer.empty() || trust.audience.empty()) {
        throw ApiError(errors::INVALID_FACEBOOK_TOKEN,
                       "Social sign-in is not set up on this service (no trusted provider)");
    }
    crypto::TokenCheck check;
    try {
        check = crypto::VerifySocialToken(trust, token, c.now);
    } catch (const std::invalid_argument&) {
        throw ApiError(errors::INVALID_FACEBOOK_TOKEN,
                       "Social sign-in is not set up on this service (the provider's key is "
                       "unreadable)");
    }
    if (!check.ok()) {
        throw ApiError(errors::INVALID_FACEBOOK_TOKEN, crypto::DescribeTokenFault(check.fault));
    }
    return LoginById(c, AccountKey::SocialId, check.claims.subject);
}

Json SendAccountRecoveryEmail(OperationContext& c) {
    std::string email = NormalisedEmail(
        RequiredText(c.request, api::SendAccountRecoveryEmail::Request::EMAIL, MAX_EMAIL));
    // What is no address has no account either: saying so tells nobody anything.
    CheckEmail(email);
    // Limited per address and per e-mail address, known or not; an unknown address answers
    // the same success as a known one, so the answer tells nobody who has an account.
    SpendForAddress(c, "recovery", c.settings.limits.recoveryMailsPerAddress);
    limits::Spend(c.counters, "recovery:" + email, c.settings.limits.recoveryMailsPerAccount,
                  c.now);
    bool queued = false;
    c.store.Write([&](store::Transaction& tx) {
        queued = false;
        auto account = tx.FindAccount(AccountKey::Email, email);
        if (!account) {
            return;
        }
        std::string token = crypto::RandomHex(32);
        tx.InsertRecoveryToken(crypto::HashSecret(token), account->playerId,
                               c.now + c.settings.recoveryTokenLifetimeSeconds);
        // The outbox holds what a mailer would send: the one copy of the token, for the
        // player's eyes; the database keeps only its hash for the check.
        store::OutboxMail mail;
        mail.to = email;
        mail.subject = "Reset your Quorvale password";
        mail.body =
            "Someone asked to reset the password of your Quorvale account.\n\n"
            "Your reset code is " +
            token +
            " (valid for one hour).\n\n"
            "To choose a new password, open Quorvale, tap \"Forgot your password?\" and "
            "\"I have a code\", and enter the code with your new password.\n\n"
            "If it was not you, ignore this mail.\n";
        mail.time = c.now;
        tx.InsertOutbox(mail);
        queued = true;
    });
    if (queued && c.settings.mailQueued) {
        c.settings.mailQueued();
    }
    return Json::object();
}

Json ResetPassword(OperationContext& c) {
    using Request = api::ResetPassword::Request;
    std::string token = RequiredText(c.request, Request::TOKEN, 128);
    std::string password = RequiredText(c.request, Request::PASSWORD, MAX_PASSWORD);
    CheckPassword(password);
    SpendForAddress(c, "reset", c.settings.limits.resetsPerAddress);
    const std::string tokenHash = crypto::HashSecret(token);
    auto refuse = [] {
        throw ApiError(errors::INVALID_PARAMS, "The reset code is not valid or has expired");
    };
    // The code is checked before the costly hash, so made-up codes cost the server nothing.
    std::optional<std::string> valid;
    c.store.Read([&](store::Transaction& tx) { valid = tx.RecoveryTokenPlayer(tokenHash, c.now); });
    if (!valid) {
        refuse();
    }
    std::string hash = c.hasher.Hash(password);
    c.store.Write([&](store::Transaction& tx) {
        auto player = tx.ConsumeRecoveryToken(tokenHash, c.now);
        if (!player) {
            refuse();  // spent by a reset that finished meanwhile
        }
        Account account = CallerAccount(tx, *player);
        account.passwordHash = hash;
        tx.UpdateAccount(account);
        // Every other code mailed to the account is spent too: an older mail cannot reset the
        // password again.
        tx.DeleteRecoveryTokens(account.playerId);
        // Whoever knew the old password is signed out everywhere.
        tx.DeleteSessions(account.playerId, INT64_MAX);
    });
    return Json::object();
}

Json AddUsernamePassword(OperationContext& c) {
    using Call = api::AddUsernamePassword;
    std::string username = RequiredText(c.request, Call::Request::USERNAME, MAX_ID);
    std::string email = NormalisedEmail(RequiredText(c.request, Call::Request::EMAIL, MAX_EMAIL));
    std::string password = RequiredText(c.request, Call::Request::PASSWORD, MAX_PASSWORD);
    CheckUsername(username);
    CheckEmail(email);
    CheckPassword(password);
    std::string hash = c.hasher.Hash(password);
    c.store.Write([&](store::Transaction& tx) {
        Account account = CallerAccount(tx, c.playerId);
        if (!account.email.empty()) {
            throw ApiError(errors::ACCOUNT_ALREADY_LINKED, "The account already has an email");
        }
        if (tx.FindAccount(AccountKey::Email, email)) {
            throw ApiError(errors::EMAIL_ADDRESS_NOT_AVAILABLE, "Email address not available");
        }
        if (tx.FindAccount(AccountKey::Username, username)) {
            throw ApiError(errors::USERNAME_NOT_AVAILABLE, "Username not available");
        }
        account.email = email;
        account.username = username;
        account.passwordHash = hash;
        if (account.contactEmail.empty()) {
            account.contactEmail = email;
        }
        tx.UpdateAccount(account);
    });
    return Json{{Call::Answer::USERNAME, username}};
}

Json GetAccountInfo(OperationContext& c) {
    using Answer = api::GetAccountInfo::Answer;
    RequireSelf(c);
    Json info;
    c.store.Read([&](store::Transaction& tx) {
        Account a = CallerAccount(tx, c.playerId);
        std::string displayName = tx.DisplayName(a.playerId, c.settings.titleId);
        info = {{Answer::PLAYER_ID, a.playerId}, {Answer::CREATED, IsoTime(a.created)}};
        if (!a.username.empty()) {
            info[Answer::USERNAME] = a.username;
        }
        Json title = {{Answer::CREATED, IsoTime(a.created)}};
        if (!displayName.empty()) {
            title[Answer::DISPLAY_NAME] = displayName;
        }
        if (a.lastLogin > 0) {
            title[Answer::LAST_LOGIN] = IsoTime(a.lastLogin);
        }
        info[Answer::TITLE_INFO] = title;
        if (!a.email.empty()) {
            info[Answer::PRIVATE_INFO] = {{Answer::EMAIL, a.email}};
        }
        if (!a.customId.empty()) {
            info[Answer::CUSTOM_ID_INFO] = {{Answer::CUSTOM_ID, a.customId}};
        }
        if (!a.deviceId.empty()) {
            info[Answer::ANDROID_DEVICE_INFO] = {{Answer::ANDROID_DEVICE_ID, a.deviceId}};
        }
        if (!a.socialId.empty()) {
            info[Answer::FACEBOOK_INFO] = {{Answer::FACEBOOK_ID, a.socialId}};
        }
    });
    return Json{{Answer::ACCOUNT_INFO, info}};
}

Json GetPlayerProfile(OperationContext& c) {
    using Answer = api::GetPlayerProfile::Answer;
    using Request = api::GetPlayerProfile::Request;
    RequireSelf(c);
    bool showContactEmails = false;
    if (const auto constraints = c.request.find(Request::PROFILE_CONSTRAINTS);
        constraints != c.request.end() && constraints->is_object()) {
        showContactEmails = OptionalBool(*constraints, Request::SHOW_CONTACT_EMAIL_ADDRESSES);
    }
    Json profile;
    c.store.Read([&](store::Transaction& tx) {
        Account a = CallerAccount(tx, c.playerId);
        profile = {{Answer::PLAYER_ID, a.playerId},
                   {Answer::TITLE_ID, c.settings.titleId},
                   {Answer::CREATED, IsoTime(a.created)}};
        std::string displayName = tx.DisplayName(a.playerId, c.settings.titleId);
        if (!displayName.empty()) {
            profile[Answer::DISPLAY_NAME] = displayName;
        }
        if (a.lastLogin > 0) {
            profile[Answer::LAST_LOGIN] = IsoTime(a.lastLogin);
        }
        if (showContactEmails && !a.contactEmail.empty()) {
            profile[Answer::CONTACT_EMAIL_ADDRESSES] =
                Json::array({{{Answer::EMAIL_ADDRESS, a.contactEmail}}});
        }
    });
    return Json{{Answer::PLAYER_PROFILE, profile}};
}

Json AddOrUpdateContactEmail(OperationContext& c) {
    std::string email = NormalisedEmail(
        RequiredText(c.request, api::AddOrUpdateContactEmail::Request::EMAIL_ADDRESS, MAX_EMAIL));
    CheckEmail(email);
    c.store.Write([&](store::Transaction& tx) {
        Account account = CallerAccount(tx, c.playerId);
        account.contactEmail = email;
        tx.UpdateAccount(account);
    });
    return Json::object();
}

Json UpdateUserTitleDisplayName(OperationContext& c) {
    using Call = api::UpdateUserTitleDisplayName;
    std::string name = RequiredText(c.request, Call::Request::DISPLAY_NAME, MAX_ID);
    if (name.size() < 3 || name.size() > 25) {
        throw ApiError(errors::INVALID_PARAMS, "DisplayName must be 3 to 25 characters");
    }
    c.store.Write([&](store::Transaction& tx) {
        CallerAccount(tx, c.playerId);
        tx.SetDisplayName(c.playerId, c.settings.titleId, name);
    });
    return Json{{Call::Answer::DISPLAY_NAME, name}};
}

Json GetFriendsList(OperationContext& c) {
    using Answer = api::GetFriendsList::Answer;
    Json friends = Json::array();
    c.store.Read([&](store::Transaction& tx) {
        for (const auto& f : tx.Friends(c.playerId, c.settings.titleId)) {
            Json entry = {{Answer::FRIEND_PLAYER_ID, f.playerId}};
            if (!f.username.empty()) {
                entry[Answer::USERNAME] = f.username;
            }
            if (!f.displayName.empty()) {
                entry[Answer::TITLE_DISPLAY_NAME] = f.displayName;
            }
            friends.push_back(entry);
        }
    });
    return Json{{Answer::FRIENDS, friends}};
}

}  // namespace server
