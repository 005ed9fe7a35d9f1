#include "server/store/SqliteStore.h"

#include "server/store/AccountColumns.h"

#include <pthread.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <unordered_map>

#include "server/store/SqliteSchema.h"

namespace server::store {
namespace {

constexpr const char* OUTBOX_COLUMNS =
    "id, recipient, subject, body, time, state, sent, attempts, next_attempt, last_error";

// One prepared statement in use: bound by position, reset when it leaves scope so the cached
// statement is ready for the next call.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement() { Reset(); }
    // Ready for the next set of bindings (the same statement run again, e.g. per key).
    void Reset() {
        // SQLite refuses new bindings on a statement that was stepped and not reset, so this comes
        // first. Its result is ignored because it only repeats the error of the last step, which
        // Step or Run has already dealt with.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        index_ = 0;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The text is bound where it lies, not copied (SQLITE_STATIC): it must outlive the steps
    // of this statement, which a temporary would not, so none is taken.
    Statement& Bind(const std::string& text) {
        Check(sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()),
                                SQLITE_STATIC));
        return *this;
    }
    Statement& Bind(std::string&&) = delete;
    // Empty text binds NULL: the unique account columns hold NULL for "none".
    Statement& BindOrNull(std::string&&) = delete;
    Statement& BindOrNull(const std::string& text) {
        if (text.empty()) {
            Check(sqlite3_bind_null(stmt_, ++index_));
            return *this;
        }
        return Bind(text);
    }
    Statement& Bind(std::int64_t value) {
        Check(sqlite3_bind_int64(stmt_, ++index_, value));
        return *this;
    }
    // True while a row is available.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        }
        return false;
    }
    // Runs a statement that answers no rows; false on a UNIQUE or PRIMARY KEY conflict when
    // the caller asked to see one.
    bool Run(bool conflictIsFalse = false) {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
            return true;
        }
        if (conflictIsFalse && (rc & 0xff) == SQLITE_CONSTRAINT) {
            int extended = sqlite3_extended_errcode(db_);
            if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
                return false;
            }
        }
        throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        if (text == nullptr) {
            return {};
        }
        return {reinterpret_cast<const char*>(text),
                static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) {
            throw StoreError(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
        }
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    int index_ = 0;
};

// The rows of a statement that selects OUTBOX_COLUMNS.
std::vector<OutboxMail> ReadMails(Statement& s) {
    std::vector<OutboxMail> mails;
    while (s.Step()) {
        OutboxMail m;
        m.id = s.Int(0);
        m.to = s.Text(1);
        m.subject = s.Text(2);
        m.body = s.Text(3);
        m.time = s.Int(4);
        m.state = static_cast<MailState>(s.Int(5));
        m.sent = s.Int(6);
        m.attempts = s.Int(7);
        m.nextAttempt = s.Int(8);
        m.lastError = s.Text(9);
        mails.push_back(std::move(m));
    }
    return mails;
}

Account ReadAccount(const Statement& s) {
    Account a;
    a.playerId = s.Text(0);
    a.email = s.Text(1);
    a.username = s.Text(2);
    a.passwordHash = s.Text(3);
    a.customId = s.Text(4);
    a.deviceId = s.Text(5);
    a.socialId = s.Text(6);
    a.contactEmail = s.Text(7);
    a.created = s.Int(8);
    a.lastLogin = s.Int(9);
    return a;
}

}  // namespace

class SqliteStore::Connection final : public Transaction {
public:
    explicit Connection(const SqliteOptions& options) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(options.path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError("cannot open database " + options.path + ": " + message);
        }
        sqlite3_busy_timeout(db_, options.busyTimeoutMs);
        sqlite3_extended_result_codes(db_, 1);
        Exec("PRAGMA journal_mode = WAL");
        Exec(options.fullSync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
        Exec("PRAGMA foreign_keys = ON");
        Exec("PRAGMA wal_autocheckpoint = 0");
        // PRAGMA takes no bound parameters; the value is our own integer.
        Exec(("PRAGMA journal_size_limit = " + std::to_string(options.walLimitBytes)).c_str());
    }
    ~Connection() override {
        for (auto& [sql, stmt] : cache_) {
            sqlite3_finalize(stmt);
        }
        for (auto& [sql, stmt] : literals_) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const { return db_; }

    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message != nullptr ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw StoreError(std::string("sqlite: ") + text);
        }
    }

    Statement Prepare(const std::string& sql) {
        auto found = cache_.find(sql);
        if (found == cache_.end()) {
            found = cache_.emplace(sql, Compile(sql.c_str())).first;
        }
        return Statement(db_, found->second);
    }
    // A statement written out in the source is found by its address: no text is built or
    // hashed for the statements every save runs.
    template <std::size_t N>
    Statement Prepare(const char (&sql)[N]) {
        auto found = literals_.find(sql);
        if (found == literals_.end()) {
            found = literals_.emplace(sql, Compile(sql)).first;
        }
        return Statement(db_, found->second);
    }

    // --- Transaction ---

    std::optional<Account> FindAccount(AccountKey key, const std::string& value) override {
        if (value.empty()) {
            return std::nullopt;
        }
        // The username column is declared NOCASE, so this comparison ignores ASCII case for it:
        // Bob finds bob. The other columns match exactly.
        auto s = Prepare(std::string("SELECT ") + ACCOUNT_COLUMNS + " FROM accounts WHERE " +
                         AccountColumn(key) + " = ?");
        s.Bind(value);
        if (!s.Step()) {
            return std::nullopt;
        }
        return ReadAccount(s);
    }

    void InsertAccount(const Account& a) override {
        auto s = Prepare(std::string("INSERT INTO accounts (") + ACCOUNT_COLUMNS +
                         ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        s.Bind(a.playerId).BindOrNull(a.email).BindOrNull(a.username).Bind(a.passwordHash);
        s.BindOrNull(a.customId).BindOrNull(a.deviceId).BindOrNull(a.socialId);
        s.Bind(a.contactEmail).Bind(a.created).Bind(a.lastLogin);
        s.Run();
    }

    // Rewrites every column except player_id and created, so the caller passes a complete account:
    // a field left empty erases the stored one. An unknown player_id changes no row and raises no
    // error, while an email or id held by another account throws StoreError.
    void UpdateAccount(const Account& a) override {
        auto s = Prepare(
            "UPDATE accounts SET email = ?, username = ?, password_hash = ?, custom_id = ?, "
            "device_id = ?, social_id = ?, contact_email = ?, last_login = ? WHERE player_id = ?");
        s.BindOrNull(a.email).BindOrNull(a.username).Bind(a.passwordHash).BindOrNull(a.customId);
        s.BindOrNull(a.deviceId).BindOrNull(a.socialId).Bind(a.contactEmail).Bind(a.lastLogin);
        s.Bind(a.playerId);
        s.Run();
    }

    std::string DisplayName(const std::string& playerId, const std::string& titleId) override {
        auto s = Prepare("SELECT name FROM display_names WHERE player_id = ? AND title_id = ?");
        s.Bind(playerId).Bind(titleId);
        return s.Step() ? s.Text(0) : std::string();
    }

    void SetDisplayName(const std::string& playerId, const std::string& titleId,
                        const std::string& name) override {
        auto s = Prepare(
            "INSERT INTO display_names (player_id, title_id, name) VALUES (?, ?, ?) "
            "ON CONFLICT (player_id, title_id) DO UPDATE SET name = excluded.name");
        s.Bind(playerId).Bind(titleId).Bind(name);
        s.Run();
    }

    // The LEFT JOIN keeps friends who have no display name in this title and gives them an empty
    // one. titleId is bound first because its question mark comes first in the SQL.
    std::vector<Friend> Friends(const std::string& playerId, const std::string& titleId) override {
        auto s = Prepare(
            "SELECT a.player_id, COALESCE(a.username, ''), COALESCE(d.name, '') FROM friends f "
            "JOIN accounts a ON a.player_id = f.friend_id "
            "LEFT JOIN display_names d ON d.player_id = a.player_id AND d.title_id = ? "
            "WHERE f.player_id = ? ORDER BY a.player_id");
        s.Bind(titleId).Bind(playerId);
        std::vector<Friend> friends;
        while (s.Step()) {
            friends.push_back({s.Text(0), s.Text(1), s.Text(2)});
        }
        return friends;
    }

    // Stores one direction only: A adding B does not put A among B's friends. A repeated call
    // changes nothing, but an unknown player still throws, as the conflict clause does not cover
    // foreign keys.
    void AddFriend(const std::string& playerId, const std::string& friendId) override {
        auto s = Prepare(
            "INSERT INTO friends (player_id, friend_id) VALUES (?, ?) ON CONFLICT DO NOTHING");
        s.Bind(playerId).Bind(friendId);
        s.Run();
    }

    void InsertSession(const std::string& ticketHash, const std::string& playerId,
                       std::int64_t expires) override {
        auto s = Prepare("INSERT INTO sessions (ticket_hash, player_id, expires) VALUES (?, ?, ?)");
        s.Bind(ticketHash).Bind(playerId).Bind(expires);
        s.Run();
    }

    // A session with expires 1000 is found at 999 and no longer at 1000, even though its row stays
    // until DeleteSessions removes it.
    std::optional<std::string> SessionPlayer(const std::string& ticketHash,
                                             std::int64_t now) override {
        auto s = Prepare("SELECT player_id FROM sessions WHERE ticket_hash = ? AND expires > ?");
        s.Bind(ticketHash).Bind(now);
        if (!s.Step()) {
            return std::nullopt;
        }
        return s.Text(0);
    }

    void DeleteSessions(const std::string& playerId, std::int64_t before) override {
        auto s = Prepare("DELETE FROM sessions WHERE player_id = ? AND expires < ?");
        s.Bind(playerId).Bind(before);
        s.Run();
    }

    std::int64_t DeleteExpiredSessions(std::int64_t now, std::int64_t limit) override {
        // The same boundary as SessionPlayer: a session is valid while it expires after now.
        auto s = Prepare(
            "DELETE FROM sessions WHERE rowid IN "
            "(SELECT rowid FROM sessions WHERE expires <= ? LIMIT ?)");
        s.Bind(now).Bind(limit);
        s.Run();
        return sqlite3_changes(db_);
    }

    void InsertRecoveryToken(const std::string& tokenHash, const std::string& playerId,
                             std::int64_t expires) override {
        auto s = Prepare(
            "INSERT INTO recovery_tokens (token_hash, player_id, expires) VALUES (?, ?, ?)");
        s.Bind(tokenHash).Bind(playerId).Bind(expires);
        s.Run();
    }

    // Deletes the row whether the token is live or expired, so a second use finds nothing. Lookup
    // and delete act as one step only through the surrounding transaction: if the work throws
    // afterwards, the token is back.
    std::optional<std::string> ConsumeRecoveryToken(const std::string& tokenHash,
                                                    std::int64_t now) override {
        std::optional<std::string> player;
        {
            auto s = Prepare("SELECT player_id, expires FROM recovery_tokens WHERE token_hash = ?");
            s.Bind(tokenHash);
            if (s.Step() && s.Int(1) > now) {
                player = s.Text(0);
            }
        }
        auto d = Prepare("DELETE FROM recovery_tokens WHERE token_hash = ?");
        d.Bind(tokenHash);
        d.Run();
        return player;
    }

    std::optional<std::string> RecoveryTokenPlayer(const std::string& tokenHash,
                                                   std::int64_t now) override {
        auto s = Prepare("SELECT player_id, expires FROM recovery_tokens WHERE token_hash = ?");
        s.Bind(tokenHash);
        if (s.Step() && s.Int(1) > now) {
            return s.Text(0);
        }
        return std::nullopt;
    }

    void DeleteRecoveryTokens(const std::string& playerId) override {
        auto s = Prepare("DELETE FROM recovery_tokens WHERE player_id = ?");
        s.Bind(playerId);
        s.Run();
    }

    void InsertOutbox(const OutboxMail& mail) override {
        auto s = Prepare("INSERT INTO outbox (recipient, subject, body, time) VALUES (?, ?, ?, ?)");
        s.Bind(mail.to).Bind(mail.subject).Bind(mail.body).Bind(mail.time);
        s.Run();
    }

    std::vector<OutboxMail> Outbox(std::int64_t limit) override {
        auto s = Prepare("SELECT " + std::string(OUTBOX_COLUMNS) +
                         " FROM outbox ORDER BY id DESC LIMIT ?");
        s.Bind(limit);
        return ReadMails(s);
    }

    std::vector<OutboxMail> ClaimMail(std::int64_t now, std::int64_t heldUntil,
                                      std::int64_t limit) override {
        auto s = Prepare(
            "UPDATE outbox SET next_attempt = ? WHERE id IN (SELECT id FROM outbox "
            "WHERE state = 0 AND next_attempt <= ? ORDER BY id LIMIT ?) RETURNING " +
            std::string(OUTBOX_COLUMNS));
        s.Bind(heldUntil).Bind(now).Bind(limit);
        auto mails = ReadMails(s);
        std::sort(mails.begin(), mails.end(),
                  [](const OutboxMail& a, const OutboxMail& b) { return a.id < b.id; });
        return mails;
    }

    void SetMailDelivery(const OutboxMail& mail) override {
        auto s = Prepare(
            "UPDATE outbox SET state = ?, sent = ?, attempts = ?, next_attempt = ?, "
            "last_error = ? WHERE id = ?");
        s.Bind(static_cast<std::int64_t>(mail.state)).Bind(mail.sent).Bind(mail.attempts);
        s.Bind(mail.nextAttempt).Bind(mail.lastError).Bind(mail.id);
        s.Run();
    }

    std::optional<std::string> Setting(const std::string& key) override {
        auto s = Prepare("SELECT value FROM settings WHERE key = ?");
        s.Bind(key);
        if (!s.Step()) {
            return std::nullopt;
        }
        return s.Text(0);
    }

    void SetSetting(const std::string& key, const std::string& value) override {
        auto s = Prepare(
            "INSERT INTO settings (key, value) VALUES (?, ?) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        s.Bind(key).Bind(value);
        s.Run();
    }

    // An empty key list asks for everything. Otherwise each key is looked up by itself, and one
    // without a row is absent from the map. Title data has no permission column, so that field
    // stays empty.
    std::map<std::string, DataEntry> TitleData(bool internal,
                                               const std::vector<std::string>& keys) override {
        std::map<std::string, DataEntry> data;
        if (keys.empty()) {
            auto s = Prepare("SELECT key, value, updated FROM title_data WHERE internal = ?");
            s.Bind(std::int64_t{internal});
            while (s.Step()) {
                data[s.Text(0)] = {s.Text(1), s.Int(2), {}};
            }
            return data;
        }
        auto s = Prepare("SELECT value, updated FROM title_data WHERE internal = ? AND key = ?");
        for (const auto& key : keys) {
            s.Bind(std::int64_t{internal}).Bind(key);
            if (s.Step()) {
                data[key] = {s.Text(0), s.Int(1), {}};
            }
            // Without this the next key's Bind would go on to parameter 3, which does not exist.
            s.Reset();
        }
        return data;
    }

    void SetTitleData(bool internal, const std::string& key, const std::string& value,
                      std::int64_t now) override {
        auto s = Prepare(
            "INSERT INTO title_data (internal, key, value, updated) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (internal, key) DO UPDATE SET value = excluded.value, "
            "updated = excluded.updated");
        s.Bind(std::int64_t{internal}).Bind(key).Bind(value).Bind(now);
        s.Run();
    }

    void DeleteTitleData(bool internal, const std::string& key) override {
        auto s = Prepare("DELETE FROM title_data WHERE internal = ? AND key = ?");
        s.Bind(std::int64_t{internal}).Bind(key);
        s.Run();
    }

    // Works like TitleData but carries the stored permission along; nothing is filtered by it
    // here.
    std::map<std::string, DataEntry> UserData(const std::string& playerId,
                                              const std::vector<std::string>& keys) override {
        std::map<std::string, DataEntry> data;
        if (keys.empty()) {
            auto s = Prepare(
                "SELECT key, value, updated, permission FROM user_data WHERE player_id = ?");
            s.Bind(playerId);
            while (s.Step()) {
                data[s.Text(0)] = {s.Text(1), s.Int(2), s.Text(3)};
            }
            return data;
        }
        auto s = Prepare(
            "SELECT value, updated, permission FROM user_data WHERE player_id = ? AND key = ?");
        for (const auto& key : keys) {
            s.Bind(playerId).Bind(key);
            if (s.Step()) {
                data[key] = {s.Text(0), s.Int(1), s.Text(2)};
            }
            s.Reset();
        }
        return data;
    }

    void SetUserData(const std::string& playerId, const std::string& key,
                     const DataEntry& entry) override {
        auto s = Prepare(
            "INSERT INTO user_data (player_id, key, value, updated, permission) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (player_id, key) DO UPDATE SET "
            "value = excluded.value, updated = excluded.updated, permission = excluded.permission");
        s.Bind(playerId).Bind(key).Bind(entry.value).Bind(entry.updated).Bind(entry.permission);
        s.Run();
    }

    void DeleteUserData(const std::string& playerId, const std::string& key) override {
        auto s = Prepare("DELETE FROM user_data WHERE player_id = ? AND key = ?");
        s.Bind(playerId).Bind(key);
        s.Run();
    }

    std::int64_t UserDataVersion(const std::string& playerId) override {
        auto s = Prepare("SELECT version FROM user_data_versions WHERE player_id = ?");
        s.Bind(playerId);
        return s.Step() ? s.Int(0) : 0;
    }

    std::int64_t UserDataKeyCount(const std::string& playerId) override {
        auto s = Prepare("SELECT COUNT(*) FROM user_data WHERE player_id = ?");
        s.Bind(playerId);
        return s.Step() ? s.Int(0) : 0;
    }

    // SetUserData and DeleteUserData do not call this, so a work that writes several keys can
    // count them as one change. The first bump answers 1, up from the 0 that UserDataVersion gives
    // for a player without a row.
    std::int64_t BumpUserDataVersion(const std::string& playerId) override {
        auto s = Prepare(
            "INSERT INTO user_data_versions (player_id, version) VALUES (?, 1) "
            "ON CONFLICT (player_id) DO UPDATE SET version = version + 1 RETURNING version");
        s.Bind(playerId);
        if (!s.Step()) {
            throw StoreError("user data version not returned");
        }
        return s.Int(0);
    }

    // The version counts writes, not changes of value: 1 after the first call, then one more with
    // each call, even if the value is the same.
    void SetStatistic(const std::string& playerId, const std::string& name, std::int64_t value,
                      std::int64_t now) override {
        auto s = Prepare(
            "INSERT INTO statistics (player_id, name, value, version, updated) "
            "VALUES (?, ?, ?, 1, ?) ON CONFLICT (player_id, name) DO UPDATE SET "
            "value = excluded.value, version = version + 1, updated = excluded.updated");
        s.Bind(playerId).Bind(name).Bind(value).Bind(now);
        s.Run();
    }

    // Oldest update first, with the player id deciding between equal times so that the order is
    // stable. The values play no part in it.
    std::vector<StatisticEntry> Statistics(const std::string& name) override {
        auto s = Prepare(
            "SELECT player_id, name, value, version, updated FROM statistics WHERE name = ? "
            "ORDER BY updated, player_id");
        s.Bind(name);
        std::vector<StatisticEntry> entries;
        while (s.Step()) {
            entries.push_back({s.Text(0), s.Text(1), s.Int(2), s.Int(3), s.Int(4)});
        }
        return entries;
    }

    std::int64_t InsertEvent(const PlayerEvent& event) override {
        auto s =
            Prepare("INSERT INTO player_events (player_id, name, body, time) VALUES (?, ?, ?, ?)");
        s.Bind(event.playerId).Bind(event.name).Bind(event.bodyJson).Bind(event.time);
        s.Run();
        // The id column is the rowid, and SQLite keeps the last one per connection, so inserts
        // made on other connections cannot be mistaken for this one.
        return sqlite3_last_insert_rowid(db_);
    }

    std::int64_t DeleteEventsBefore(std::int64_t before, std::int64_t limit) override {
        auto s = Prepare(
            "DELETE FROM player_events WHERE id IN "
            "(SELECT id FROM player_events WHERE time < ? ORDER BY time LIMIT ?)");
        s.Bind(before).Bind(limit);
        s.Run();
        return sqlite3_changes(db_);
    }

    std::int64_t AddToCounter(const CounterWindow& window, std::int64_t amount) override {
        auto s = Prepare(
            "INSERT INTO rate_counters (name, window_seconds, window_start, ends, count) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (name, window_seconds) DO UPDATE SET "
            "count = CASE WHEN excluded.window_start > rate_counters.window_start "
            "THEN excluded.count ELSE rate_counters.count + excluded.count END, "
            "window_start = max(rate_counters.window_start, excluded.window_start), "
            "ends = max(rate_counters.ends, excluded.ends) RETURNING count");
        s.Bind(window.name)
            .Bind(window.seconds)
            .Bind(window.start)
            .Bind(window.start + window.seconds)
            .Bind(amount);
        if (!s.Step()) {
            throw StoreError("sqlite: a counter's upsert answered no row");
        }
        const std::int64_t count = s.Int(0);
        while (s.Step()) {
        }
        return count;
    }

    std::int64_t CounterValue(const CounterWindow& window) override {
        auto s = Prepare(
            "SELECT count FROM rate_counters "
            "WHERE name = ? AND window_seconds = ? AND window_start >= ?");
        s.Bind(window.name).Bind(window.seconds).Bind(window.start);
        return s.Step() ? s.Int(0) : 0;
    }

    void ClearCounter(const std::string& name, std::int64_t windowSeconds) override {
        auto s = Prepare("DELETE FROM rate_counters WHERE name = ? AND window_seconds = ?");
        s.Bind(name).Bind(windowSeconds);
        s.Run();
    }

    std::int64_t DeleteEndedCounters(std::int64_t now, std::int64_t limit) override {
        auto s = Prepare(
            "DELETE FROM rate_counters WHERE rowid IN "
            "(SELECT rowid FROM rate_counters WHERE ends <= ? LIMIT ?)");
        s.Bind(now).Bind(limit);
        s.Run();
        return sqlite3_changes(db_);
    }

    std::vector<PlayerEvent> Events(std::int64_t limit) override {
        auto s = Prepare(
            "SELECT id, player_id, name, body, time FROM player_events ORDER BY id DESC LIMIT ?");
        s.Bind(limit);
        std::vector<PlayerEvent> events;
        while (s.Step()) {
            events.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4)});
        }
        return events;
    }

    std::optional<Balances> ReportedBalances(const std::string& playerId) override {
        auto s = Prepare(
            "SELECT money, rolls, rides, updated FROM reported_balances WHERE player_id = ?");
        s.Bind(playerId);
        if (!s.Step()) {
            return std::nullopt;
        }
        return Balances{s.Int(0), s.Int(1), s.Int(2), s.Int(3)};
    }

    void SetReportedBalances(const std::string& playerId, const Balances& b,
                             std::int64_t now) override {
        auto s = Prepare(
            "INSERT INTO reported_balances (player_id, money, rolls, rides, updated) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (player_id) DO UPDATE SET money = excluded.money, "
            "rolls = excluded.rolls, rides = excluded.rides, updated = excluded.updated");
        s.Bind(playerId).Bind(b.money).Bind(b.rolls).Bind(b.rides).Bind(now);
        s.Run();
    }

    std::int64_t IssuedCount(const std::string& playerId, const std::string& slotPrefix,
                             std::int64_t since) override {
        auto s = Prepare(
            "SELECT COUNT(*) FROM issued_rewards WHERE player_id = ? "
            "AND substr(slot, 1, length(?)) = ? AND issued >= ?");
        s.Bind(playerId).Bind(slotPrefix).Bind(slotPrefix).Bind(since);
        return s.Step() ? s.Int(0) : 0;
    }

    void QueuePushed(const std::string& playerId, const Balances& change,
                     std::int64_t now) override {
        auto s = Prepare(
            "INSERT INTO pushed_changes (player_id, money, rolls, rides, queued) "
            "VALUES (?, ?, ?, ?, ?)");
        s.Bind(playerId).Bind(change.money).Bind(change.rolls).Bind(change.rides).Bind(now);
        s.Run();
    }

    // Marks what is queued as sent, then sums all rows in state 1, including those sent earlier
    // and not yet completed. A repeated call therefore loses nothing: after +100 and +50 money it
    // answers 150, then 150 again, and 170 once +20 more is queued. Rows leave the sum through
    // CompletePushed.
    Balances DeliverPushed(const std::string& playerId) override {
        {
            auto u =
                Prepare("UPDATE pushed_changes SET state = 1 WHERE player_id = ? AND state = 0");
            u.Bind(playerId);
            u.Run();
        }
        auto s = Prepare(
            "SELECT COALESCE(SUM(money), 0), COALESCE(SUM(rolls), 0), COALESCE(SUM(rides), 0) "
            "FROM pushed_changes WHERE player_id = ? AND state = 1");
        s.Bind(playerId);
        // An aggregate without GROUP BY gives one row even when nothing matches; its sums are then
        // NULL, which COALESCE turns into 0.
        s.Step();
        return Balances{s.Int(0), s.Int(1), s.Int(2)};
    }

    // Touches state 1 only, so a change queued after the last DeliverPushed is still in state 0
    // and goes out with the next one.
    void CompletePushed(const std::string& playerId, std::int64_t now) override {
        auto s = Prepare(
            "UPDATE pushed_changes SET state = 2, completed = ? WHERE player_id = ? AND state = 1");
        s.Bind(now).Bind(playerId);
        s.Run();
    }

    PushedCounts CountPushed() override {
        auto s = Prepare("SELECT state, COUNT(*) FROM pushed_changes GROUP BY state");
        PushedCounts counts;
        while (s.Step()) {
            switch (s.Int(0)) {
                case 0:
                    counts.queued = s.Int(1);
                    break;
                case 1:
                    counts.sent = s.Int(1);
                    break;
                default:
                    counts.acknowledged += s.Int(1);
                    break;
            }
        }
        return counts;
    }

    std::optional<std::string> IssuedReward(const std::string& playerId,
                                            const std::string& slot) override {
        auto s = Prepare("SELECT reward_json FROM issued_rewards WHERE player_id = ? AND slot = ?");
        s.Bind(playerId).Bind(slot);
        if (!s.Step()) {
            return std::nullopt;
        }
        return s.Text(0);
    }

    // The primary key is player and slot, so a second reward for a slot throws StoreError and the
    // first stays as issued.
    void InsertIssued(const std::string& playerId, const std::string& slot,
                      const std::string& rewardKey, const std::string& rewardJson,
                      std::int64_t now) override {
        auto s = Prepare(
            "INSERT INTO issued_rewards (player_id, slot, reward_key, reward_json, issued) "
            "VALUES (?, ?, ?, ?, ?)");
        s.Bind(playerId).Bind(slot).Bind(rewardKey).Bind(rewardJson).Bind(now);
        s.Run();
    }

    bool HasIssuedKey(const std::string& playerId, const std::string& rewardKey) override {
        auto s =
            Prepare("SELECT 1 FROM issued_rewards WHERE player_id = ? AND reward_key = ? LIMIT 1");
        s.Bind(playerId).Bind(rewardKey);
        return s.Step();
    }

    // Lets the primary key decide instead of looking first; false means the code is taken. The
    // failed INSERT undoes only itself, so the transaction goes on and the caller can try another
    // code.
    bool ClaimUniqueCode(const std::string& code, const std::string& rewardKey) override {
        auto s = Prepare("INSERT INTO unique_codes (code, reward_key) VALUES (?, ?)");
        s.Bind(code).Bind(rewardKey);
        return s.Run(true);
    }

    std::optional<std::int64_t> Stock(const std::string& rewardKey) override {
        auto s = Prepare("SELECT remaining FROM reward_stock WHERE reward_key = ?");
        s.Bind(rewardKey);
        if (!s.Step()) {
            return std::nullopt;
        }
        return s.Int(0);
    }

    void SetStock(const std::string& rewardKey, std::int64_t stock) override {
        auto s = Prepare(
            "INSERT INTO reward_stock (reward_key, remaining) VALUES (?, ?) "
            "ON CONFLICT (reward_key) DO UPDATE SET remaining = excluded.remaining");
        s.Bind(rewardKey).Bind(stock);
        s.Run();
    }

    // No row, or a negative number, means unlimited: the answer is true and nothing is counted.
    // With 1 remaining, the first call lowers it to 0 and answers true; the next matches no row
    // and answers false.
    bool TakeStock(const std::string& rewardKey) override {
        auto current = Stock(rewardKey);
        if (!current || *current < 0) {
            return true;
        }
        // Conditional: never below zero, whatever another connection did meanwhile.
        auto s = Prepare(
            "UPDATE reward_stock SET remaining = remaining - 1 "
            "WHERE reward_key = ? AND remaining > 0");
        s.Bind(rewardKey);
        s.Run();
        // Refers to the latest data change on this connection, so no other may come between it and
        // the UPDATE.
        return sqlite3_changes(db_) == 1;
    }

private:
    sqlite3_stmt* Compile(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK) {
            throw StoreError(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
        }
        return stmt;
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    std::unordered_map<const char*, sqlite3_stmt*> literals_;  // by the literal's address
};

namespace {

// Passive checkpoints copy the log back in steps of at most this many pages.
constexpr int MAX_PASSIVE_PAGES = 1000;
// How long a restarting checkpoint waits for the readers in the log; one that gives up is
// tried again after a later batch.
constexpr int RESTART_WAIT_MS = 10;
// How long it waits once the log nears its limit: a reader that a loaded machine keeps from
// finishing would otherwise let the log outgrow the limit, so writers wait instead.
constexpr int URGENT_RESTART_WAIT_MS = 5000;
// A passive checkpoint slower than this says the disk syncs slowly just now (a shared disk
// under other load stalls for hundreds of milliseconds at times): a restart would hold the
// writer for as long, so it waits for the disk while the log has room.
constexpr auto SLOW_CHECKPOINT = std::chrono::milliseconds(10);

int PageSize(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int size = 4096;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        size = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return size > 0 ? size : 4096;
}

}  // namespace

SqliteStore::SqliteStore(const SqliteOptions& options) : options_(options) {
    if (options_.connections == 0) {
        options_.connections = 1;
    }
    auto first = std::make_unique<Connection>(options_);
    schemaVersion_ = MigrateSchema(first->Handle());
    // A log frame is a page and its header; the limit counted in frames.
    const std::int64_t frameBytes = PageSize(first->Handle()) + 24;
    // Clamped: a limit too large to reach (more pages than an int counts) must not wrap to a
    // negative count, which would restart the log after every batch.
    const std::int64_t limitPages = std::clamp<std::int64_t>(options_.walLimitBytes / frameBytes,
                                                             16, std::numeric_limits<int>::max());
    // The last eighth is the room for the batch that crosses the urgent mark.
    restartPages_ = static_cast<int>(limitPages / 2);
    urgentPages_ = static_cast<int>(limitPages * 7 / 8);
    passivePages_ = static_cast<int>(std::min<std::int64_t>(MAX_PASSIVE_PAGES, limitPages / 8));
    idle_.push_back(std::move(first));
    while (idle_.size() < options_.connections) {
        idle_.push_back(std::make_unique<Connection>(options_));
    }
    auto onCommit = [](void* self, sqlite3*, const char*, int pages) {
        auto* store = static_cast<SqliteStore*>(self);
        store->walPages_.store(pages, std::memory_order_relaxed);
        store->commits_.fetch_add(1, std::memory_order_relaxed);
        if (pages >= store->passivePages_) {
            store->walGrew_.notify_one();
        }
        return SQLITE_OK;
    };
    for (auto& connection : idle_) {
        sqlite3_wal_hook(connection->Handle(), onCommit, this);
    }
    checkpointer_ = std::make_unique<Connection>(options_);
    checkpointThread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "quorvale-wal");
        Checkpoints();
    });
    sem_init(&committerReady_, 0, 0);
    committerThread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "quorvale-commit");
        Commits();
    });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(queueMutex_);
        committerStopping_ = true;
    }
    sem_post(&committerReady_);
    committerThread_.join();
    sem_destroy(&committerReady_);
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    walGrew_.notify_one();
    checkpointThread_.join();
    // A last full checkpoint leaves the database file complete on its own.
    idle_.clear();
    sqlite3_wal_checkpoint_v2(checkpointer_->Handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                              nullptr);
}

bool SqliteStore::PassiveDue(std::uint64_t commitsSeen) const {
    return walPages_.load(std::memory_order_relaxed) >= passivePages_ && Unbackfilled() > 0 &&
           commits_.load(std::memory_order_relaxed) != commitsSeen &&
           (walPages_.load(std::memory_order_relaxed) < restartPages_ ||
            syncsSlowly_.load(std::memory_order_relaxed));
}

int SqliteStore::Unbackfilled() const {
    const int pages = walPages_.load(std::memory_order_relaxed);
    const int backfilled = backfilled_.load(std::memory_order_relaxed);
    // Fewer pages than were copied back: the log started afresh since.
    return pages >= backfilled ? pages - backfilled : pages;
}

// Keeps the copy of the log caught up, so that a restart has little left to copy and sync; the
// restart itself is the committer's (RestartLog), between two batches. Past the restart mark a
// checkpoint running here would make the committer's fail at once (SQLite runs one checkpoint
// at a time), so it stops there, unless the disk syncs slowly: then the committer leaves the
// log to grow and the copying and syncing go on here, out of the writer's way.
void SqliteStore::Checkpoints() {
    std::unique_lock lock(checkpointMutex_);
    std::uint64_t commitsSeen = ~std::uint64_t{0};
    while (!stopping_) {
        // The timed wake-up also covers a notification that came before this wait began. A
        // step that copied nothing new (a reader still in the log) waits for another commit.
        walGrew_.wait_for(lock, std::chrono::milliseconds(200),
                          [&] { return stopping_ || PassiveDue(commitsSeen); });
        if (stopping_) {
            break;
        }
        if (!PassiveDue(commitsSeen)) {
            continue;
        }
        commitsSeen = commits_.load(std::memory_order_relaxed);
        lock.unlock();
        // PASSIVE: copies what no reader still needs, never blocks readers or writers.
        {
            std::lock_guard running(checkpointRunning_);
            const auto begun = std::chrono::steady_clock::now();
            int logPages = 0, copiedPages = 0;
            const int rc =
                sqlite3_wal_checkpoint_v2(checkpointer_->Handle(), nullptr,
                                          SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
            if (rc == SQLITE_OK && copiedPages >= 0) {
                backfilled_.store(copiedPages, std::memory_order_relaxed);
            }
            syncsSlowly_.store(std::chrono::steady_clock::now() - begun > SLOW_CHECKPOINT,
                               std::memory_order_relaxed);
        }
        lock.lock();
    }
}

// Moves an idle connection out of the pool, making the caller its sole user until Return. The one
// returned last goes out first, so its statement cache is likely filled. A work that calls Read
// again holds one connection while waiting for another, which in a pool of one never ends.
std::unique_ptr<SqliteStore::Connection> SqliteStore::Borrow() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty(); });
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
}

void SqliteStore::Return(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    available_.notify_one();
}

// Runs the work on the calling thread in one deferred transaction, so all its queries see the same
// snapshot whatever is committed meanwhile. The connection goes back on failure too; each one lost
// would shrink the pool for good.
void SqliteStore::Read(const std::function<void(Transaction&)>& work) {
    auto connection = Borrow();
    try {
        connection->Prepare("BEGIN").Run();
        try {
            work(*connection);
            connection->Prepare("COMMIT").Run();
        } catch (...) {
            // Called directly because it does not throw: a failed rollback must not replace the
            // work's exception.
            sqlite3_exec(connection->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (...) {
        Return(std::move(connection));
        throw;
    }
    Return(std::move(connection));
}

// One writer at a time runs every write queued meanwhile as one SQLite transaction: each work
// inside its own savepoint (a work that throws is undone alone and gets its exception), one
// COMMIT for all. Nobody is answered before that COMMIT, so an acknowledged write is durable
// as before; what is saved is the commit and WAL append per write, the cost that bounds a
// single SQLite writer.
void SqliteStore::RunBatch(std::vector<PendingWrite*>& batch) {
    auto begun = std::chrono::steady_clock::now();
    RunBatchWork(batch);
    if (options_.onGroupCommit) {
        auto end = std::chrono::steady_clock::now();
        auto oldest = begun;
        for (auto* pending : batch) {
            oldest = std::min(oldest, pending->queued);
        }
        options_.onGroupCommit(batch.size(), std::chrono::duration<double>(end - begun).count(),
                               std::chrono::duration<double>(end - oldest).count());
    }
}

// Answers every write of the batch through its entry (error or none); never throws.
void SqliteStore::RunBatchWork(std::vector<PendingWrite*>& batch) {
    auto connection = Borrow();
    auto failAll = [&batch](std::exception_ptr error) {
        for (auto* pending : batch) {
            pending->error = error;
        }
    };
    try {
        connection->Prepare("BEGIN IMMEDIATE").Run();
    } catch (...) {
        failAll(std::current_exception());
        Return(std::move(connection));
        return;
    }
    for (auto* pending : batch) {
        try {
            connection->Prepare("SAVEPOINT work").Run();
            try {
                (*pending->work)(*connection);
                connection->Prepare("RELEASE work").Run();
            } catch (...) {
                pending->error = std::current_exception();
                connection->Prepare("ROLLBACK TO work").Run();
                connection->Prepare("RELEASE work").Run();
            }
            // Some failures (I/O, full disk) end the whole transaction inside SQLite; the
            // works after them must not run outside one.
            if (sqlite3_get_autocommit(connection->Handle()) != 0) {
                throw StoreError("the group transaction ended early");
            }
        } catch (...) {
            // The savepoints failed or the transaction ended: nothing of this batch stands.
            failAll(std::current_exception());
            sqlite3_exec(connection->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            Return(std::move(connection));
            return;
        }
    }
    try {
        connection->Prepare("COMMIT").Run();
    } catch (...) {
        failAll(std::current_exception());
        sqlite3_exec(connection->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Return(std::move(connection));
}

// Under continuous load the writer appends while every checkpoint copies, so the copy never
// reaches the log's end and the file grows without end. Past half its limit, the writer
// that just committed, while no other batch can start, checkpoints with RESTART: it copies the
// little the passive steps left, waits for the readers still in the log (new readers read the
// database meanwhile), and the next commit starts the log from its beginning;
// journal_size_limit cuts the file back. The copy syncs the log and the database, and the
// writer waits for those syncs: it restarts only while the disk syncs fast, and tries again
// after a later batch when a reader, a running passive step or another process holds it up.
// Past seven eighths of the limit (urgent) it waits for all of these, since the log must not
// outgrow its limit.
void SqliteStore::RestartLog(bool urgent) {
    auto connection = Borrow();
    // SQLite runs one checkpoint at a time and answers a second one busy at once, without
    // waiting: an urgent restart waits here for a passive one to finish.
    std::unique_lock running(checkpointRunning_, std::defer_lock);
    if (urgent) {
        running.lock();
    } else if (!running.try_lock()) {
        Return(std::move(connection));
        return;
    }
    sqlite3_busy_timeout(connection->Handle(), urgent ? URGENT_RESTART_WAIT_MS : RESTART_WAIT_MS);
    const int rc = sqlite3_wal_checkpoint_v2(connection->Handle(), nullptr,
                                             SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        walPages_.store(0, std::memory_order_relaxed);
        backfilled_.store(0, std::memory_order_relaxed);
    }
    sqlite3_busy_timeout(connection->Handle(), options_.busyTimeoutMs);
    Return(std::move(connection));
}

// A writer that finds no batch running runs one; the others sleep, each on its own semaphore,
// until the batch that holds them committed. Only those are woken, and the first of the writes
// queued meanwhile is handed the next batch before them, so the next commit does not wait for
// the wake-ups of the last: no writer wakes to find its write not yet done. A write that does
// not wait has nobody to run a batch: the store's committer thread leads for it.
void SqliteStore::Wake(PendingWrite& pending, bool leads) {
    pending.leads = leads;
    sem_post(&pending.ready);
}

void SqliteStore::Answer(std::vector<PendingWrite*>& batch, const PendingWrite* me) {
    for (auto* pending : batch) {
        if (pending == me) {
            continue;
        }
        if (pending->done) {
            try {
                pending->done(pending->error);
            } catch (...) {
                // Told as best it can be: the batch's other writers are still owed theirs.
            }
            delete pending;
        } else {
            Wake(*pending, false);
        }
    }
    batch.clear();
}

void SqliteStore::Lead(PendingWrite* me) {
    std::vector<PendingWrite*> batch;
    for (;;) {
        {
            std::lock_guard lock(queueMutex_);
            batch.swap(queue_);
        }
        RunBatch(batch);
        const int pages = walPages_.load(std::memory_order_relaxed);
        const bool urgent = pages >= urgentPages_;
        const bool restart =
            urgent || (pages >= restartPages_ && !syncsSlowly_.load(std::memory_order_relaxed));
        if (restart) {
            // Between two batches; the writers just committed need not wait for it.
            Answer(batch, me);
            RestartLog(urgent);
        }
        PendingWrite* next = nullptr;
        bool toCommitter = false;
        bool goOn = false;
        {
            std::lock_guard lock(queueMutex_);
            if (queue_.empty()) {
                writing_ = false;
            } else if (me == nullptr) {
                goOn = true;  // the committer runs every batch it finds waiting
            } else if (queue_.front()->done) {
                committerLeads_ = true;
                toCommitter = true;
            } else {
                next = queue_.front();  // writing_ stays set for it: no newcomer starts a batch
            }
        }
        if (next != nullptr) {
            Wake(*next, true);
        } else if (toCommitter) {
            sem_post(&committerReady_);
        }
        if (!restart) {
            Answer(batch, me);
        }
        if (!goOn) {
            return;
        }
    }
}

void SqliteStore::Commits() {
    for (;;) {
        while (sem_wait(&committerReady_) != 0) {
            // interrupted by a signal: wait on
        }
        {
            std::lock_guard lock(queueMutex_);
            if (!committerLeads_) {
                if (committerStopping_) {
                    return;
                }
                continue;
            }
            committerLeads_ = false;
        }
        Lead(nullptr);
    }
}

void SqliteStore::Write(const std::function<void(Transaction&)>& work) {
    PendingWrite me;
    me.work = &work;
    me.queued = std::chrono::steady_clock::now();
    bool lead = false;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(&me);
        lead = !writing_;
        writing_ = true;
    }
    if (!lead) {
        while (sem_wait(&me.ready) != 0) {
            // interrupted by a signal: wait on
        }
        lead = me.leads;
    }
    if (lead) {
        // The only writer of this process until it hands over or clears writing_.
        Lead(&me);
    }
    if (me.error) {
        std::rethrow_exception(me.error);
    }
}

void SqliteStore::WriteThen(std::function<void(Transaction&)> work,
                            std::function<void(std::exception_ptr)> done) {
    auto entry = std::make_unique<PendingWrite>();
    entry->ownedWork = std::move(work);
    entry->work = &entry->ownedWork;
    entry->done = done ? std::move(done) : [](std::exception_ptr) {};
    entry->queued = std::chrono::steady_clock::now();
    bool lead = false;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(entry.get());
        entry.release();  // the batch that runs it deletes it once it is told
        lead = !writing_;
        writing_ = true;
        committerLeads_ = committerLeads_ || lead;
    }
    if (lead) {
        sem_post(&committerReady_);
    }
}

}  // namespace server::store

namespace server::store {

StoreStatus SqliteStore::Status() {
    StoreStatus status;
    status.expectedVersion = CurrentSchemaVersion();
    // Read-only and without CREATE: a probe must never make an empty database where the file
    // went missing.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(options_.path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db,
                                "SELECT (SELECT COUNT(*) FROM sqlite_schema), user_version "
                                "FROM pragma_user_version",
                                -1, &stmt, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            status.answers = true;
            status.schemaVersion = sqlite3_column_int(stmt, 1);
        } else {
            status.problem = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    } else {
        status.problem = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    }
    sqlite3_close(db);
    return status;
}

SqliteStats SqliteStore::Stats() const {
    SqliteStats stats;
    std::error_code error;
    auto size = std::filesystem::file_size(options_.path, error);
    stats.databaseBytes = error ? 0 : static_cast<std::int64_t>(size);
    size = std::filesystem::file_size(options_.path + "-wal", error);
    stats.walBytes = error ? 0 : static_cast<std::int64_t>(size);
    return stats;
}

}  // namespace server::store
