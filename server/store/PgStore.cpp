/*
 * Runs units of work against PostgreSQL over a fixed pool of connections. Write, WriteKeyed and
 * Read go through Run, which wraps the work in BEGIN and COMMIT; the counter calls go through
 * RunStatement without them. Both use Retrying, which borrows a connection and runs conflicting
 * work again for a limited time, so a work may run more than once and must set its results afresh.
 * The work sees a Connection as its Transaction: writes that answer nothing are queued and travel
 * with the next statement whose rows are needed, so their errors surface later than the call.
 */
#include "server/store/PgStore.h"

#include "server/store/AccountColumns.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <unordered_map>

#include "server/store/PgSchema.h"
#include "server/store/SqliteStore.h"

namespace server::store {
namespace {

// SQLSTATEs after which the same transaction, run again, may well succeed.
bool IsRetryable(const std::string& state) {
    // Both states mean the database undid the transaction because of others running beside it. A
    // unique violation (23505) is left out, since only Retrying knows from its mode whether that
    // one is worth another run.
    return state == "40001" /* serialization_failure */ || state == "40P01" /* deadlock */;
}

// A failure the database reported, with its SQLSTATE for the retry decision.
class PgError : public StoreError {
public:
    // An empty state marks a failure that came without an SQLSTATE, such as a lost connection; it
    // matches none of the states Retrying looks for, so Retrying passes it on.
    PgError(const std::string& message, std::string state)
        : StoreError(message), state_(std::move(state)) {}
    const std::string& State() const { return state_; }

private:
    std::string state_;
};

// The rows of one statement; empty text stands for NULL.
class Rows {
public:
    // Takes ownership of the result and clears it once; a moved-from Rows holds null, which
    // PQclear ignores. Null is also what a round trip that keeps no rows hands over, and it counts
    // as zero rows. The result is memory of its own, so it stays readable while the connection
    // goes on to other statements.
    explicit Rows(PGresult* result) : result_(result) {}
    ~Rows() { PQclear(result_); }
    Rows(Rows&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    Rows& operator=(Rows&&) = delete;

    int Count() const { return PQntuples(result_); }
    bool Any() const { return Count() > 0; }
    std::string Text(int row, int column) const {
        if (PQgetisnull(result_, row, column) != 0) {
            return {};
        }
        return {PQgetvalue(result_, row, column),
                static_cast<std::size_t>(PQgetlength(result_, row, column))};
    }
    // NULL reads as 0, the same as a stored 0. Other text has to begin with a number that fits 64
    // bits, or std::stoll throws an exception that is no StoreError.
    std::int64_t Int(int row, int column) const {
        if (PQgetisnull(result_, row, column) != 0) {
            return 0;
        }
        return std::stoll(PQgetvalue(result_, row, column));
    }
    // Rows an INSERT, UPDATE or DELETE touched.
    std::int64_t Changed() const {
        // libpq gives the count as text, and empty text for a command that has none, which is read
        // as 0.
        const char* text = PQcmdTuples(result_);
        return text != nullptr && *text != '\0' ? std::stoll(text) : 0;
    }

private:
    PGresult* result_;
};

// A statement's parameters, each text or NULL, sent apart from the SQL text.
class Params {
public:
    // The first Add is $1, the second $2 and so on, so the calls must follow the numbering in the
    // SQL text.
    Params& Add(const std::string& text) {
        values_.push_back(text);
        null_.push_back(false);
        return *this;
    }
    // Empty text goes as NULL: the unique account columns hold NULL for "none".
    Params& AddOrNull(const std::string& text) {
        values_.push_back(text);
        null_.push_back(text.empty());
        return *this;
    }
    Params& Add(std::int64_t value) { return Add(std::to_string(value)); }
    Params& Add(const char* text) { return Add(std::string(text)); }

    // The pointers lead into values_, so they hold only while this object lives and gets no
    // further Add. A null pointer is how libpq is told of NULL.
    std::vector<const char*> Pointers() const {
        std::vector<const char*> pointers;
        for (std::size_t i = 0; i < values_.size(); ++i) {
            pointers.push_back(null_[i] ? nullptr : values_[i].c_str());
        }
        return pointers;
    }
    // Send passes no format array, so the parameters go as text, and for text libpq goes by the
    // terminating null rather than by these lengths.
    std::vector<int> Lengths() const {
        std::vector<int> lengths;
        for (const auto& value : values_) {
            lengths.push_back(static_cast<int>(value.size()));
        }
        return lengths;
    }
    int Size() const { return static_cast<int>(values_.size()); }

private:
    std::vector<std::string> values_;
    std::vector<bool> null_;
};

// ReadMails reads these by position: a column added or moved here needs the same change there.
constexpr const char* OUTBOX_COLUMNS =
    "id, recipient, subject, body, time, state, sent, attempts, next_attempt, last_error";

// The rows of a statement that selects OUTBOX_COLUMNS.
std::vector<OutboxMail> ReadMails(const Rows& r) {
    std::vector<OutboxMail> mails;
    for (int i = 0; i < r.Count(); ++i) {
        OutboxMail m;
        m.id = r.Int(i, 0);
        m.to = r.Text(i, 1);
        m.subject = r.Text(i, 2);
        m.body = r.Text(i, 3);
        m.time = r.Int(i, 4);
        // The stored number is the enum's own value, as SetMailDelivery writes it, and ClaimMail
        // looks for 0 in its SQL. Renumbering MailState would change the meaning of rows already
        // stored.
        m.state = static_cast<MailState>(r.Int(i, 5));
        m.sent = r.Int(i, 6);
        m.attempts = r.Int(i, 7);
        m.nextAttempt = r.Int(i, 8);
        m.lastError = r.Text(i, 9);
        mails.push_back(std::move(m));
    }
    return mails;
}

// Reads row 0 by position, in the order of ACCOUNT_COLUMNS; the caller has to make sure there is a
// row. Keys that are NULL come back as empty text, which InsertAccount and UpdateAccount turn into
// NULL again.
Account ReadAccount(const Rows& r) {
    Account a;
    a.playerId = r.Text(0, 0);
    a.email = r.Text(0, 1);
    a.username = r.Text(0, 2);
    a.passwordHash = r.Text(0, 3);
    a.customId = r.Text(0, 4);
    a.deviceId = r.Text(0, 5);
    a.socialId = r.Text(0, 6);
    a.contactEmail = r.Text(0, 7);
    a.created = r.Int(0, 8);
    a.lastLogin = r.Int(0, 9);
    return a;
}

PGconn* Connect(const std::string& url) {
    PGconn* db = PQconnectdb(url.c_str());
    if (db == nullptr) {
        throw StoreError("cannot connect to PostgreSQL: out of memory");
    }
    if (PQstatus(db) != CONNECTION_OK) {
        // libpq's message names the host and the reason, never the password.
        std::string message = PQerrorMessage(db);
        // The message lives in the connection object, so it is copied before this call. The object
        // exists even when connecting failed and has to be freed.
        PQfinish(db);
        throw StoreError("cannot connect to PostgreSQL: " + message);
    }
    // The server's notices (e.g. "already exists, skipping") are not ours to print.
    PQsetNoticeProcessor(
        db, [](void*, const char*) {}, nullptr);
    return db;
}

// Between two runs of a conflicting transaction: a random wait that grows with each attempt
// (up to 32 ms), so transactions that keep meeting on one row fall out of step; the retry
// time bounds how many there are.
void Backoff(int attempt) {
    // One generator a thread, so concurrent callers need no lock and do not share a sequence.
    thread_local std::minstd_rand random(std::random_device{}());
    // Attempt 0 waits 250 to 1000 microseconds, attempt 3 waits 2000 to 8000, and attempt 5 and
    // later 8000 to 32000. The cap also keeps the shift from overflowing in a long run of
    // conflicts.
    const int ceilingUs = 1000 << std::min(attempt, 5);
    std::uniform_int_distribution<int> wait(ceilingUs / 4, ceilingUs);
    std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
}

}  // namespace

bool IsPostgresUrl(const std::string& db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

// One database session, held by one caller at a time between Borrow and Return, and the
// Transaction its work is given. Send queues a statement and Flight exchanges the queue for
// answers. The methods below use Query where the rows or the count matter and Defer where they do
// not. Statements run in the order they were queued, so a Query sees the effect of the Defers
// before it.
class PgStore::Connection final : public Transaction {
public:
    explicit Connection(const std::string& url) : url_(url), db_(Connect(url)) {}
    ~Connection() override { PQfinish(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    PGconn* Handle() const { return db_; }
    // Goes by what libpq last noticed: a session the server closed while it was idle still counts
    // as open until a send or a read on it fails. That is why a check before use is not enough for
    // Run and RunStatement.
    bool Open() const { return PQstatus(db_) == CONNECTION_OK; }

    // Opens the connection again when the database dropped it (a restart); the prepared
    // statements went with the old session.
    void EnsureOpen() {
        if (Open()) {
            return;
        }
        PQreset(db_);
        prepared_.clear();
        // Answers to statements queued on the old session will not come; entries left here would
        // be matched with the results of later ones.
        pending_.clear();
        if (!Open()) {
            throw StoreError(std::string("cannot reconnect to PostgreSQL: ") + PQerrorMessage(db_));
        }
    }

    // The statements of a transaction go in pipeline mode, so that one round trip to the
    // database carries several: BEGIN goes with the first statement, a statement whose
    // result nobody reads (Defer) with the next one that is read, and COMMIT with whatever is
    // still unsent. A failure of a deferred statement is thrown by the next round trip, still
    // inside the transaction, which then fails as a whole as before.
    void Begin(const char* sql) {
        // Run may begin twice on one connection, so the marks that DroppedBeforeWork reads start
        // over here.
        answered_ = 0;
        committing_ = false;
        Send(sql, nullptr, {});
    }
    void Commit() {
        // Set before sending: once COMMIT may have reached the database, a lost connection no
        // longer tells whether the work was stored, and Run must not begin it again.
        committing_ = true;
        Send("COMMIT", nullptr, {});
        Flight(false);
    }
    // After a failed work: what was sent and not yet answered is answered (its failure thrown:
    // it is the attempt's, a conflict to run again rather than the work's own refusal).
    void Settle() {
        // After a lost connection Broken has emptied the queue, so nothing is read here and the
        // first failure stands.
        if (!pending_.empty()) {
            Flight(false);
        }
    }
    // Ends a failed transaction; the connection is left open for the next one, or broken.
    void Rollback() {
        try {
            if (Open()) {
                // When COMMIT itself failed there is no transaction left to end; the database then
                // answers with a mere warning, which the notice processor set in Connect swallows.
                Send("ROLLBACK", nullptr, {});
                Flight(false);
            }
        } catch (const StoreError&) {
            // Broken meanwhile: opened again at its next use.
        }
    }
    // Whether the connection broke in the transaction's first round trip, one without its
    // COMMIT: the database had not started on it, so it can begin again on a new session (a
    // connection dropped while idle in the pool, as after a restart of the database).
    bool DroppedBeforeWork() const { return !Open() && answered_ == 0 && !committing_; }

    // Sends the statement at the next round trip; nothing of its result is read but a failure.
    void Defer(const std::string& sql, const Params& params) { Send(sql, &params, sql); }
    // The statement goes last in its round trip, so the rows kept are its own. What was deferred
    // before it is sent and checked at the same time, and a failure there is thrown from here.
    Rows Query(const std::string& sql, const Params& params = {}) {
        Send(sql, &params, sql);
        return Flight(true);
    }

    // --- Transaction ---

    std::optional<Account> FindAccount(AccountKey key, const std::string& value) override {
        // Empty text stands for a missing key, stored as NULL in the optional columns, so there is
        // nothing to look for and the round trip is spared.
        if (value.empty()) {
            return std::nullopt;
        }
        // Usernames match regardless of case, as the unique index on lower(username) keeps them.
        const std::string where = key == AccountKey::Username
                                      ? std::string("lower(username) = lower($1)")
                                      : std::string(AccountColumn(key)) + " = $1";
        // Only fixed column names are joined into the text; the value travels as $1. This also
        // keeps the number of distinct texts, and with it the number of prepared statements,
        // small.
        auto r = Query(std::string("SELECT ") + ACCOUNT_COLUMNS + " FROM accounts WHERE " + where,
                       Params().Add(value));
        if (!r.Any()) {
            return std::nullopt;
        }
        return ReadAccount(r);
    }

    // Fills the ten columns in the order of ACCOUNT_COLUMNS. A key already taken is noticed only
    // at the next round trip, perhaps at COMMIT; under WriteKeyed it makes the whole work run
    // again.
    void InsertAccount(const Account& a) override {
        Defer(std::string("INSERT INTO accounts (") + ACCOUNT_COLUMNS +
                  ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
              Params()
                  .Add(a.playerId)
                  .AddOrNull(a.email)
                  .AddOrNull(a.username)
                  .Add(a.passwordHash)
                  .AddOrNull(a.customId)
                  .AddOrNull(a.deviceId)
                  .AddOrNull(a.socialId)
                  .Add(a.contactEmail)
                  .Add(a.created)
                  .Add(a.lastLogin));
    }

    // Replaces every column but player_id and created, so the caller passes a complete account,
    // read before and changed, not one with a few fields set. An unknown player id changes nothing
    // and is not reported.
    void UpdateAccount(const Account& a) override {
        Defer(
            "UPDATE accounts SET email = $1, username = $2, password_hash = $3, custom_id = $4, "
            "device_id = $5, social_id = $6, contact_email = $7, last_login = $8 "
            "WHERE player_id = $9",
            Params()
                .AddOrNull(a.email)
                .AddOrNull(a.username)
                .Add(a.passwordHash)
                .AddOrNull(a.customId)
                .AddOrNull(a.deviceId)
                .AddOrNull(a.socialId)
                .Add(a.contactEmail)
                .Add(a.lastLogin)
                .Add(a.playerId));
    }

    std::string DisplayName(const std::string& playerId, const std::string& titleId) override {
        auto r = Query("SELECT name FROM display_names WHERE player_id = $1 AND title_id = $2",
                       Params().Add(playerId).Add(titleId));
        // No row and a stored empty name give the same answer.
        return r.Any() ? r.Text(0, 0) : std::string();
    }

    void SetDisplayName(const std::string& playerId, const std::string& titleId,
                        const std::string& name) override {
        Defer(
            "INSERT INTO display_names (player_id, title_id, name) VALUES ($1, $2, $3) "
            "ON CONFLICT (player_id, title_id) DO UPDATE SET name = excluded.name",
            Params().Add(playerId).Add(titleId).Add(name));
    }

    // The left join keeps a friend who has no name in this title, and COALESCE turns the gap into
    // empty text. COLLATE "C" orders ids by byte value, whatever the database's locale.
    std::vector<Friend> Friends(const std::string& playerId, const std::string& titleId) override {
        auto r = Query(
            "SELECT a.player_id, COALESCE(a.username, ''), COALESCE(d.name, '') FROM friends f "
            "JOIN accounts a ON a.player_id = f.friend_id "
            "LEFT JOIN display_names d ON d.player_id = a.player_id AND d.title_id = $1 "
            "WHERE f.player_id = $2 ORDER BY a.player_id COLLATE \"C\"",
            Params().Add(titleId).Add(playerId));
        std::vector<Friend> friends;
        for (int i = 0; i < r.Count(); ++i) {
            friends.push_back({r.Text(i, 0), r.Text(i, 1), r.Text(i, 2)});
        }
        return friends;
    }

    // Stores one direction only: the friend's own list does not show this player until the call is
    // made the other way round as well. Adding the same pair again does nothing.
    void AddFriend(const std::string& playerId, const std::string& friendId) override {
        Defer("INSERT INTO friends (player_id, friend_id) VALUES ($1, $2) ON CONFLICT DO NOTHING",
              Params().Add(playerId).Add(friendId));
    }

    void InsertSession(const std::string& ticketHash, const std::string& playerId,
                       std::int64_t expires) override {
        Defer("INSERT INTO sessions (ticket_hash, player_id, expires) VALUES ($1, $2, $3)",
              Params().Add(ticketHash).Add(playerId).Add(expires));
    }

    std::optional<std::string> SessionPlayer(const std::string& ticketHash,
                                             std::int64_t now) override {
        auto r = Query("SELECT player_id FROM sessions WHERE ticket_hash = $1 AND expires > $2",
                       Params().Add(ticketHash).Add(now));
        if (!r.Any()) {
            return std::nullopt;
        }
        return r.Text(0, 0);
    }

    // Goes by the expiry alone, so a `before` in the future also ends sessions that are still
    // valid. One that expires exactly at `before` stays.
    void DeleteSessions(const std::string& playerId, std::int64_t before) override {
        Defer("DELETE FROM sessions WHERE player_id = $1 AND expires < $2",
              Params().Add(playerId).Add(before));
    }

    // With expires 100 and now 100, SessionPlayer finds nothing and this deletes the row. The
    // limit bounds the rows one call removes; an answer equal to the limit means there may be
    // more.
    std::int64_t DeleteExpiredSessions(std::int64_t now, std::int64_t limit) override {
        // The same boundary as SessionPlayer: a session is valid while it expires after now.
        return Query(
                   "DELETE FROM sessions WHERE ticket_hash IN "
                   "(SELECT ticket_hash FROM sessions WHERE expires <= $1 LIMIT $2)",
                   Params().Add(now).Add(limit))
            .Changed();
    }

    void InsertRecoveryToken(const std::string& tokenHash, const std::string& playerId,
                             std::int64_t expires) override {
        Defer("INSERT INTO recovery_tokens (token_hash, player_id, expires) VALUES ($1, $2, $3)",
              Params().Add(tokenHash).Add(playerId).Add(expires));
    }

    // The DELETE answers the row it removed, so looking the token up and using it up are one step.
    // An expired token is removed too but answers nothing. The removal stands only if the work
    // commits; a work that throws leaves the token in place. Of two transactions started by Run on
    // the same token, the later one conflicts, runs again and finds no row.
    std::optional<std::string> ConsumeRecoveryToken(const std::string& tokenHash,
                                                    std::int64_t now) override {
        auto r =
            Query("DELETE FROM recovery_tokens WHERE token_hash = $1 RETURNING player_id, expires",
                  Params().Add(tokenHash));
        if (r.Any() && r.Int(0, 1) > now) {
            return r.Text(0, 0);
        }
        return std::nullopt;
    }

    // The expiry test of ConsumeRecoveryToken without the removal: a token with expires 100 is
    // good at 99 and no longer at 100.
    std::optional<std::string> RecoveryTokenPlayer(const std::string& tokenHash,
                                                   std::int64_t now) override {
        auto r = Query("SELECT player_id, expires FROM recovery_tokens WHERE token_hash = $1",
                       Params().Add(tokenHash));
        if (r.Any() && r.Int(0, 1) > now) {
            return r.Text(0, 0);
        }
        return std::nullopt;
    }

    void DeleteRecoveryTokens(const std::string& playerId) override {
        Defer("DELETE FROM recovery_tokens WHERE player_id = $1", Params().Add(playerId));
    }

    // Only these four fields are stored; state, attempts and the other delivery fields of the
    // given mail are ignored, and the new row takes the table's defaults.
    void InsertOutbox(const OutboxMail& mail) override {
        Defer("INSERT INTO outbox (recipient, subject, body, time) VALUES ($1, $2, $3, $4)",
              Params().Add(mail.to).Add(mail.subject).Add(mail.body).Add(mail.time));
    }

    std::vector<OutboxMail> Outbox(std::int64_t limit) override {
        return ReadMails(Query(
            "SELECT " + std::string(OUTBOX_COLUMNS) + " FROM outbox ORDER BY id DESC LIMIT $1",
            Params().Add(limit)));
    }

    // Claims due mails by moving their next attempt to heldUntil. With now 1000 and heldUntil
    // 1060, a second claim at 1030 passes them over; if no delivery result is written, they are
    // due again at 1060, so a sender that dies loses nothing. The mails returned already carry the
    // new next attempt.
    std::vector<OutboxMail> ClaimMail(std::int64_t now, std::int64_t heldUntil,
                                      std::int64_t limit) override {
        auto mails = ReadMails(
            Query("UPDATE outbox SET next_attempt = $1 WHERE id IN (SELECT id FROM outbox "
                  "WHERE state = 0 AND next_attempt <= $2 ORDER BY id LIMIT $3) RETURNING " +
                      std::string(OUTBOX_COLUMNS),
                  Params().Add(heldUntil).Add(now).Add(limit)));
        // RETURNING promises no order, although the inner SELECT picks the lowest ids first.
        std::sort(mails.begin(), mails.end(),
                  [](const OutboxMail& a, const OutboxMail& b) { return a.id < b.id; });
        return mails;
    }

    // Overwrites all the delivery fields with those of the given mail. The next attempt replaces
    // the hold ClaimMail set, so a mail left in state 0 can be claimed again from that time on.
    void SetMailDelivery(const OutboxMail& mail) override {
        Defer(
            "UPDATE outbox SET state = $1, sent = $2, attempts = $3, next_attempt = $4, "
            "last_error = $5 WHERE id = $6",
            Params()
                .Add(static_cast<std::int64_t>(mail.state))
                .Add(mail.sent)
                .Add(mail.attempts)
                .Add(mail.nextAttempt)
                .Add(mail.lastError)
                .Add(mail.id));
    }

    // A key that was never set answers nullopt, which differs from one stored as empty text.
    std::optional<std::string> Setting(const std::string& key) override {
        auto r = Query("SELECT value FROM settings WHERE key = $1", Params().Add(key));
        if (!r.Any()) {
            return std::nullopt;
        }
        return r.Text(0, 0);
    }

    void SetSetting(const std::string& key, const std::string& value) override {
        Defer(
            "INSERT INTO settings (key, value) VALUES ($1, $2) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
            Params().Add(key).Add(value));
    }

    // No keys means all the entries on the side `internal` chooses (sent as 1 or 0); otherwise
    // each key costs a round trip. A key without a row is left out of the map, so callers must not
    // count on an entry for each key they asked for.
    std::map<std::string, DataEntry> TitleData(bool internal,
                                               const std::vector<std::string>& keys) override {
        std::map<std::string, DataEntry> data;
        if (keys.empty()) {
            auto r = Query("SELECT key, value, updated FROM title_data WHERE internal = $1",
                           Params().Add(std::int64_t{internal}));
            for (int i = 0; i < r.Count(); ++i) {
                // No permission is read for title data, so the entry's last field stays empty.
                data[r.Text(i, 0)] = {r.Text(i, 1), r.Int(i, 2), {}};
            }
            return data;
        }
        for (const auto& key : keys) {
            auto r = Query("SELECT value, updated FROM title_data WHERE internal = $1 AND key = $2",
                           Params().Add(std::int64_t{internal}).Add(key));
            if (r.Any()) {
                data[key] = {r.Text(0, 0), r.Int(0, 1), {}};
            }
        }
        return data;
    }

    void SetTitleData(bool internal, const std::string& key, const std::string& value,
                      std::int64_t now) override {
        Defer(
            "INSERT INTO title_data (internal, key, value, updated) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (internal, key) DO UPDATE SET value = excluded.value, "
            "updated = excluded.updated",
            Params().Add(std::int64_t{internal}).Add(key).Add(value).Add(now));
    }

    void DeleteTitleData(bool internal, const std::string& key) override {
        Defer("DELETE FROM title_data WHERE internal = $1 AND key = $2",
              Params().Add(std::int64_t{internal}).Add(key));
    }

    // Treats an empty key list and missing keys as TitleData does. The permission is passed on as
    // stored; whether the reader may see the entry is not decided here.
    std::map<std::string, DataEntry> UserData(const std::string& playerId,
                                              const std::vector<std::string>& keys) override {
        std::map<std::string, DataEntry> data;
        if (keys.empty()) {
            auto r =
                Query("SELECT key, value, updated, permission FROM user_data WHERE player_id = $1",
                      Params().Add(playerId));
            for (int i = 0; i < r.Count(); ++i) {
                data[r.Text(i, 0)] = {r.Text(i, 1), r.Int(i, 2), r.Text(i, 3)};
            }
            return data;
        }
        for (const auto& key : keys) {
            auto r = Query(
                "SELECT value, updated, permission FROM user_data WHERE player_id = $1 AND key = "
                "$2",
                Params().Add(playerId).Add(key));
            if (r.Any()) {
                data[key] = {r.Text(0, 0), r.Int(0, 1), r.Text(0, 2)};
            }
        }
        return data;
    }

    // Leaves the player's data version alone. BumpUserDataVersion is a call of its own and belongs
    // in the same work if the data and the version are to appear together.
    void SetUserData(const std::string& playerId, const std::string& key,
                     const DataEntry& entry) override {
        Defer(
            "INSERT INTO user_data (player_id, key, value, updated, permission) "
            "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (player_id, key) DO UPDATE SET "
            "value = excluded.value, updated = excluded.updated, permission = excluded.permission",
            Params()
                .Add(playerId)
                .Add(key)
                .Add(entry.value)
                .Add(entry.updated)
                .Add(entry.permission));
    }

    void DeleteUserData(const std::string& playerId, const std::string& key) override {
        Defer("DELETE FROM user_data WHERE player_id = $1 AND key = $2",
              Params().Add(playerId).Add(key));
    }

    // A player whose data was never bumped has no row and counts as version 0, so the first bump
    // answers 1.
    std::int64_t UserDataVersion(const std::string& playerId) override {
        auto r = Query("SELECT version FROM user_data_versions WHERE player_id = $1",
                       Params().Add(playerId));
        return r.Any() ? r.Int(0, 0) : 0;
    }

    // Counts the effect of keys set or deleted earlier in the same work too, since their deferred
    // statements run first.
    std::int64_t UserDataKeyCount(const std::string& playerId) override {
        auto r =
            Query("SELECT COUNT(*) FROM user_data WHERE player_id = $1", Params().Add(playerId));
        return r.Any() ? r.Int(0, 0) : 0;
    }

    // The increment is done by the database on the stored row, so no read has to come before it:
    // no row gives 1, version 4 gives 5. Being a Query, it also sends the data writes deferred
    // before it and throws their failures.
    std::int64_t BumpUserDataVersion(const std::string& playerId) override {
        auto r = Query(
            "INSERT INTO user_data_versions (player_id, version) VALUES ($1, 1) "
            "ON CONFLICT (player_id) DO UPDATE SET version = user_data_versions.version + 1 "
            "RETURNING version",
            Params().Add(playerId));
        if (!r.Any()) {
            throw StoreError("user data version not returned");
        }
        return r.Int(0, 0);
    }

    // The new value replaces the old one even when it is lower; keeping a best score is the
    // caller's task. The version counts writes: 1 at the first, 2 at the second.
    void SetStatistic(const std::string& playerId, const std::string& name, std::int64_t value,
                      std::int64_t now) override {
        Defer(
            "INSERT INTO statistics (player_id, name, value, version, updated) "
            "VALUES ($1, $2, $3, 1, $4) ON CONFLICT (player_id, name) DO UPDATE SET "
            "value = excluded.value, version = statistics.version + 1, "
            "updated = excluded.updated",
            Params().Add(playerId).Add(name).Add(value).Add(now));
    }

    // Ordered by the time of the last write and then by id, not by value. A stable sort by value
    // afterwards keeps the earlier of two equal scores ahead.
    std::vector<StatisticEntry> Statistics(const std::string& name) override {
        auto r = Query(
            "SELECT player_id, name, value, version, updated FROM statistics WHERE name = $1 "
            "ORDER BY updated, player_id COLLATE \"C\"",
            Params().Add(name));
        std::vector<StatisticEntry> entries;
        for (int i = 0; i < r.Count(); ++i) {
            entries.push_back({r.Text(i, 0), r.Text(i, 1), r.Int(i, 2), r.Int(i, 3), r.Int(i, 4)});
        }
        return entries;
    }

    // Costs a round trip because the new id is read back; RecordEvent stores the same row without
    // waiting.
    std::int64_t InsertEvent(const PlayerEvent& event) override {
        auto r = Query(
            "INSERT INTO player_events (player_id, name, body, time) VALUES ($1, $2, $3, $4) "
            "RETURNING id",
            Params().Add(event.playerId).Add(event.name).Add(event.bodyJson).Add(event.time));
        return r.Int(0, 0);
    }

    void RecordEvent(const PlayerEvent& event) override {
        Defer("INSERT INTO player_events (player_id, name, body, time) VALUES ($1, $2, $3, $4)",
              Params().Add(event.playerId).Add(event.name).Add(event.bodyJson).Add(event.time));
    }

    std::vector<PlayerEvent> Events(std::int64_t limit) override {
        auto r = Query(
            "SELECT id, player_id, name, body, time FROM player_events ORDER BY id DESC LIMIT $1",
            Params().Add(limit));
        std::vector<PlayerEvent> events;
        for (int i = 0; i < r.Count(); ++i) {
            events.push_back({r.Int(i, 0), r.Text(i, 1), r.Text(i, 2), r.Text(i, 3), r.Int(i, 4)});
        }
        return events;
    }

    // Takes the oldest first, at most `limit` a call, and keeps an event whose time is exactly
    // `before`. The answer is the number removed, so a caller can go on until it is 0.
    std::int64_t DeleteEventsBefore(std::int64_t before, std::int64_t limit) override {
        return Query(
                   "DELETE FROM player_events WHERE id IN "
                   "(SELECT id FROM player_events WHERE time < $1 ORDER BY time LIMIT $2)",
                   Params().Add(before).Add(limit))
            .Changed();
    }

    // Keeps one row for a name and window length, and starts it over when a later window arrives.
    // With start 0 and count 3 stored, adding 1 for start 0 answers 4; adding 1 for start 60
    // answers 1 instead. A late call for start 0 after that is added to the newer window, and
    // GREATEST keeps the start from moving back. The assignments all read the old row, so their
    // order does not matter. Insert and update are one statement, so no increment is lost between
    // servers.
    std::int64_t AddToCounter(const CounterWindow& window, std::int64_t amount) override {
        auto r = Query(
            "INSERT INTO rate_counters (name, window_seconds, window_start, ends, count) "
            "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (name, window_seconds) DO UPDATE SET "
            "count = CASE WHEN excluded.window_start > rate_counters.window_start "
            "THEN excluded.count ELSE rate_counters.count + excluded.count END, "
            "window_start = GREATEST(rate_counters.window_start, excluded.window_start), "
            "ends = GREATEST(rate_counters.ends, excluded.ends) RETURNING count",
            Params()
                .Add(window.name)
                .Add(window.seconds)
                .Add(window.start)
                .Add(window.start + window.seconds)
                .Add(amount));
        return r.Int(0, 0);
    }

    // A row that began before the window asked about counts as 0; it is left as it is until
    // AddToCounter starts it over. The `>=` also accepts a later window that another server has
    // already opened.
    std::int64_t CounterValue(const CounterWindow& window) override {
        auto r = Query(
            "SELECT count FROM rate_counters "
            "WHERE name = $1 AND window_seconds = $2 AND window_start >= $3",
            Params().Add(window.name).Add(window.seconds).Add(window.start));
        return r.Any() ? r.Int(0, 0) : 0;
    }

    void ClearCounter(const std::string& name, std::int64_t windowSeconds) override {
        Defer("DELETE FROM rate_counters WHERE name = $1 AND window_seconds = $2",
              Params().Add(name).Add(windowSeconds));
    }

    // A window that starts at 0 and lasts 60 has ends 60 and may go from now 60 on. Rows are
    // picked by name and length together, since one name can have windows of several lengths.
    std::int64_t DeleteEndedCounters(std::int64_t now, std::int64_t limit) override {
        return Query(
                   "DELETE FROM rate_counters WHERE (name, window_seconds) IN "
                   "(SELECT name, window_seconds FROM rate_counters WHERE ends <= $1 LIMIT $2)",
                   Params().Add(now).Add(limit))
            .Changed();
    }

    // A player without a row answers nullopt, which differs from one who reported zeros.
    std::optional<Balances> ReportedBalances(const std::string& playerId) override {
        auto r =
            Query("SELECT money, rolls, rides, updated FROM reported_balances WHERE player_id = $1",
                  Params().Add(playerId));
        if (!r.Any()) {
            return std::nullopt;
        }
        return Balances{r.Int(0, 0), r.Int(0, 1), r.Int(0, 2), r.Int(0, 3)};
    }

    // The time stored is `now`; a time carried in `b` is not used.
    void SetReportedBalances(const std::string& playerId, const Balances& b,
                             std::int64_t now) override {
        Defer(
            "INSERT INTO reported_balances (player_id, money, rolls, rides, updated) "
            "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (player_id) DO UPDATE SET "
            "money = excluded.money, rolls = excluded.rolls, rides = excluded.rides, "
            "updated = excluded.updated",
            Params().Add(playerId).Add(b.money).Add(b.rolls).Add(b.rides).Add(now));
    }

    // starts_with compares literally, so % and _ in a prefix have no special meaning as they would
    // with LIKE. An empty prefix counts all the player's rewards issued at `since` or later.
    std::int64_t IssuedCount(const std::string& playerId, const std::string& slotPrefix,
                             std::int64_t since) override {
        auto r = Query(
            "SELECT COUNT(*) FROM issued_rewards WHERE player_id = $1 "
            "AND starts_with(slot, $2) AND issued >= $3",
            Params().Add(playerId).Add(slotPrefix).Add(since));
        return r.Any() ? r.Int(0, 0) : 0;
    }

    // Each change is a row of its own, with its state left to the table's default; DeliverPushed
    // looks for state 0 and does the adding up.
    void QueuePushed(const std::string& playerId, const Balances& change,
                     std::int64_t now) override {
        Defer(
            "INSERT INTO pushed_changes (player_id, money, rolls, rides, queued) "
            "VALUES ($1, $2, $3, $4, $5)",
            Params().Add(playerId).Add(change.money).Add(change.rolls).Add(change.rides).Add(now));
    }

    // Marks waiting changes as sent, then adds up all that are sent and not completed, including
    // those of earlier calls. If 5 money is queued and delivered, the answer is 5; if 3 more
    // follow before CompletePushed, the next answer is 8, not 3. An answer lost on its way is thus
    // covered by the next one, and the receiver must take the sum as the whole outstanding amount.
    // The update has to come first, or new changes would miss the sum.
    Balances DeliverPushed(const std::string& playerId) override {
        Query("UPDATE pushed_changes SET state = 1 WHERE player_id = $1 AND state = 0",
              Params().Add(playerId));
        auto r = Query(
            "SELECT COALESCE(SUM(money), 0), COALESCE(SUM(rolls), 0), COALESCE(SUM(rides), 0) "
            "FROM pushed_changes WHERE player_id = $1 AND state = 1",
            Params().Add(playerId));
        // SUM over no rows is NULL, which COALESCE makes 0, so there is a row to read even when
        // nothing is outstanding.
        return Balances{r.Int(0, 0), r.Int(0, 1), r.Int(0, 2)};
    }

    // Completes all the player's sent changes at once. Changes queued since the last DeliverPushed
    // are still in state 0 and wait for the next one.
    void CompletePushed(const std::string& playerId, std::int64_t now) override {
        Defer(
            "UPDATE pushed_changes SET state = 2, completed = $1 WHERE player_id = $2 "
            "AND state = 1",
            Params().Add(now).Add(playerId));
    }

    // A state without rows forms no group, so its count keeps its initial value.
    PushedCounts CountPushed() override {
        auto r = Query("SELECT state, COUNT(*) FROM pushed_changes GROUP BY state");
        PushedCounts counts;
        for (int i = 0; i < r.Count(); ++i) {
            switch (r.Int(i, 0)) {
                case 0:
                    counts.queued = r.Int(i, 1);
                    break;
                case 1:
                    counts.sent = r.Int(i, 1);
                    break;
                // Any state but 0 and 1 counts as acknowledged, hence the addition instead of an
                // assignment.
                default:
                    counts.acknowledged += r.Int(i, 1);
                    break;
            }
        }
        return counts;
    }

    std::optional<std::string> IssuedReward(const std::string& playerId,
                                            const std::string& slot) override {
        auto r = Query("SELECT reward_json FROM issued_rewards WHERE player_id = $1 AND slot = $2",
                       Params().Add(playerId).Add(slot));
        if (!r.Any()) {
            return std::nullopt;
        }
        return r.Text(0, 0);
    }

    // Has no ON CONFLICT clause: if the table refuses the row as a duplicate, the error comes at
    // the next round trip, and under WriteKeyed the work runs again and can find the earlier
    // reward through IssuedReward.
    void InsertIssued(const std::string& playerId, const std::string& slot,
                      const std::string& rewardKey, const std::string& rewardJson,
                      std::int64_t now) override {
        Defer(
            "INSERT INTO issued_rewards (player_id, slot, reward_key, reward_json, issued) "
            "VALUES ($1, $2, $3, $4, $5)",
            Params().Add(playerId).Add(slot).Add(rewardKey).Add(rewardJson).Add(now));
    }

    // Looks across all slots of the player; one row is enough, so the search stops there.
    bool HasIssuedKey(const std::string& playerId, const std::string& rewardKey) override {
        auto r =
            Query("SELECT 1 FROM issued_rewards WHERE player_id = $1 AND reward_key = $2 LIMIT 1",
                  Params().Add(playerId).Add(rewardKey));
        return r.Any();
    }

    // True when this call stored the code, false when the code was there already.
    bool ClaimUniqueCode(const std::string& code, const std::string& rewardKey) override {
        // ON CONFLICT keeps the transaction alive where a failed INSERT would abort it.
        return Query(
                   "INSERT INTO unique_codes (code, reward_key) VALUES ($1, $2) "
                   "ON CONFLICT (code) DO NOTHING",
                   Params().Add(code).Add(rewardKey))
                   .Changed() == 1;
    }

    // No row (nullopt) differs from a stored 0: TakeStock treats the first as unlimited and the
    // second as sold out.
    std::optional<std::int64_t> Stock(const std::string& rewardKey) override {
        auto r = Query("SELECT remaining FROM reward_stock WHERE reward_key = $1",
                       Params().Add(rewardKey));
        if (!r.Any()) {
            return std::nullopt;
        }
        return r.Int(0, 0);
    }

    // Sets the remaining number outright, whatever was taken before. A negative number makes the
    // reward unlimited.
    void SetStock(const std::string& rewardKey, std::int64_t stock) override {
        Defer(
            "INSERT INTO reward_stock (reward_key, remaining) VALUES ($1, $2) "
            "ON CONFLICT (reward_key) DO UPDATE SET remaining = excluded.remaining",
            Params().Add(rewardKey).Add(stock));
    }

    // Takes one piece if it can. Without a row, or with a negative number, the stock is unlimited:
    // the answer is true and nothing is written. A stock of 1 becomes 0 and answers true; a stock
    // of 0 matches no row in the UPDATE and answers false.
    bool TakeStock(const std::string& rewardKey) override {
        auto current = Stock(rewardKey);
        if (!current || *current < 0) {
            return true;
        }
        // Conditional: never below zero, whatever another server did meanwhile.
        return Query(
                   "UPDATE reward_stock SET remaining = remaining - 1 "
                   "WHERE reward_key = $1 AND remaining > 0",
                   Params().Add(rewardKey))
                   .Changed() == 1;
    }

private:
    // One statement sent and not answered yet: its text for a failure's message; a prepare
    // names the statement it makes, dropped from the cache if it fails.
    struct Sent {
        // The same text is the key in prepared_, by which Flight finds the entry to drop.
        std::string what;
        bool prepare = false;
    };

    // Queues the statement: prepared on first use on this connection (the prepare goes in
    // the same round trip), then bound to its parameters. `params` null: a command.
    void Send(const std::string& sql, const Params* params, const std::string& key) {
        // Checked at each statement because PQreset leaves pipeline mode; the first statement on a
        // new session enters it again.
        if (PQpipelineStatus(db_) == PQ_PIPELINE_OFF && PQenterPipelineMode(db_) != 1) {
            throw PgError(std::string("postgresql: ") + PQerrorMessage(db_), "");
        }
        // BEGIN, COMMIT and ROLLBACK take this way: sent unnamed, with no parameters and nothing
        // cached.
        if (params == nullptr) {
            if (PQsendQueryParams(db_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) !=
                1) {
                Broken(sql);
            }
            pending_.push_back({sql, false});
            return;
        }
        auto found = prepared_.find(key);
        if (found == prepared_.end()) {
            std::string name = "q" + std::to_string(nextName_++);
            // No parameter types are given, so the database infers them from the statement; that
            // lets Params send numbers as text.
            if (PQsendPrepare(db_, name.c_str(), sql.c_str(), 0, nullptr) != 1) {
                Broken(sql);
            }
            // Cached before the database has confirmed it, so that the same statement deferred
            // twice in one round trip is prepared once. Flight takes the entry out again if the
            // prepare fails.
            found = prepared_.emplace(key, std::move(name)).first;
            // A prepare gets an answer of its own, so it needs its own entry: pending_ must hold
            // one entry for each result expected, in the order sent, or Flight would blame the
            // wrong statement.
            pending_.push_back({sql, true});
        }
        auto pointers = params->Pointers();
        auto lengths = params->Lengths();
        // libpq copies the parameters into its send buffer here, so the caller's Params may be
        // gone before the round trip.
        if (PQsendQueryPrepared(db_, found->second.c_str(), params->Size(), pointers.data(),
                                lengths.data(), nullptr, 0) != 1) {
            Broken(sql);
        }
        pending_.push_back({sql, false});
    }

    // For failures of the connection rather than of a statement. The queue is emptied so that
    // Settle does not wait for answers that will not come, and the empty state keeps Retrying from
    // treating the failure as a conflict.
    [[noreturn]] void Broken(const std::string& what) {
        pending_.clear();
        throw PgError("postgresql: " + std::string(PQerrorMessage(db_)) + " (in: " + what + ")",
                      "");
    }

    // Sends what is queued and reads every answer; answers the last statement's rows when
    // `keepLast`. The first failure is thrown once the round trip is read to its end.
    Rows Flight(bool keepLast) {
        // Taken out of pending_ first, so that whatever is thrown below leaves an empty queue.
        std::vector<Sent> sent;
        sent.swap(pending_);
        if (PQpipelineSync(db_) != 1) {
            Broken(sent.empty() ? std::string("sync") : sent.back().what);
        }
        // Held back instead of thrown at once: answers left unread would be taken for those of the
        // next round trip.
        std::optional<PgError> failure;
        PGresult* kept = nullptr;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            PGresult* result = PQgetResult(db_);
            // A null where a statement's answer is due means the connection failed, so the rest is
            // not read.
            if (result == nullptr) {
                PQclear(kept);
                Broken(sent[i].what);
            }
            const auto status = PQresultStatus(result);
            // After a failure the database skips the statements up to the sync and answers
            // PIPELINE_ABORTED for each. Those are consequences, so only the first real error is
            // kept, with its own SQLSTATE and text.
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK &&
                status != PGRES_PIPELINE_ABORTED && !failure) {
                const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
                failure.emplace(std::string("postgresql: ") + PQresultErrorMessage(result) +
                                    " (in: " + sent[i].what + ")",
                                state != nullptr ? state : "");
            }
            // A skipped prepare counts as not made too, even though the error belongs to an
            // earlier statement. If the entry stayed, later uses would name a statement the
            // session does not know.
            if ((status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) && sent[i].prepare) {
                // Not made: made again at the statement's next use.
                for (auto it = prepared_.begin(); it != prepared_.end(); ++it) {
                    if (it->first == sent[i].what) {
                        prepared_.erase(it);
                        break;
                    }
                }
            }
            // Query puts its statement last in the queue, so the last result is the one its caller
            // asked for.
            if (keepLast && i + 1 == sent.size()) {
                kept = result;
            } else {
                PQclear(result);
            }
            // Each statement's results end with a null.
            while (PGresult* extra = PQgetResult(db_)) {
                PQclear(extra);
            }
        }
        // The sync has a result of its own after those of the statements; reading it leaves the
        // connection ready for the next round trip.
        PGresult* sync = PQgetResult(db_);
        const bool synced = sync != nullptr && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        PQclear(sync);
        if (!synced) {
            PQclear(kept);
            Broken("sync");
        }
        // Counted even when a statement failed: the database has answered, so a later drop is no
        // longer one before the work.
        ++answered_;
        if (failure) {
            PQclear(kept);
            throw *failure;
        }
        // Null when no rows were asked for, which Rows accepts.
        return Rows(kept);
    }

    std::string url_;
    PGconn* db_;
    std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
    // Not set back after a reconnect or a failed prepare, so a name is not used twice on one
    // connection.
    int nextName_ = 0;
    std::vector<Sent> pending_;
    int answered_ = 0;  // round trips of the transaction answered so far
    bool committing_ = false;
};

PgStore::PgStore(const PgOptions& options) : options_(options) {
    // With an empty pool, Borrow would wait forever.
    if (options_.connections == 0) {
        options_.connections = 1;
    }
    // The schema is migrated over the first connection before the others are opened, so a failed
    // migration ends the constructor early and no pooled connection is used on an old schema.
    auto first = std::make_unique<Connection>(options_.url);
    schemaVersion_ = MigratePgSchema(first->Handle());
    idle_.push_back(std::move(first));
    while (idle_.size() < options_.connections) {
        idle_.push_back(std::make_unique<Connection>(options_.url));
    }
}

// Defined here because destroying the pool needs the complete Connection type. Calls must have
// finished by then; a borrowed connection would be returned to a pool that is gone.
PgStore::~PgStore() = default;

// Copied under the pool's lock, so the counts fit together. In use is what is missing from idle_:
// 8 connections with 5 idle make 3.
PgStats PgStore::Stats() const {
    std::lock_guard lock(mutex_);
    PgStats stats = stats_;
    stats.connections = options_.connections;
    stats.inUse = options_.connections - idle_.size();
    return stats;
}

// Waits without a time limit until a connection is idle. A work must therefore not call the store
// again from inside itself: it holds one connection while asking for a second, and with a pool of
// one that wait never ends.
std::unique_ptr<PgStore::Connection> PgStore::Borrow() {
    const auto asked = std::chrono::steady_clock::now();
    std::unique_ptr<Connection> connection;
    {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [this] { return !idle_.empty(); });
        // Taken from the end, where Return puts them, so the connection used last is used again
        // first, with its prepared statements.
        connection = std::move(idle_.back());
        idle_.pop_back();
    }
    // Called after the lock is released, so the callback may be slow or ask for Stats. It also
    // runs when no wait was needed, with a time near 0.
    if (options_.onPoolWait) {
        options_.onPoolWait(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    }
    return connection;
}

// Takes broken connections as well, which keeps the pool at its size; EnsureOpen opens them again
// at the next use.
void PgStore::Return(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    available_.notify_one();
}

// Runs the attempt until it succeeds, fails with something other than a conflict, or conflicts
// after retryFor has passed. The time is looked at only after a failure, so there is at least one
// run, and a run in progress is not cut short. Each run borrows a connection anew, perhaps a
// different one.
void PgStore::Retrying(Retry retry, const std::function<void(Connection&)>& attempt) {
    const auto giveUpAt = std::chrono::steady_clock::now() + options_.retryFor;
    for (int attempts = 0;; ++attempts) {
        auto connection = Borrow();
        try {
            attempt(*connection);
            Return(std::move(connection));
            return;
        } catch (const PgError& e) {
            Return(std::move(connection));
            // A taken key counts as a conflict only for keyed writes, where the next run can see
            // the other's row; for the rest it is a plain failure.
            const bool conflict =
                IsRetryable(e.State()) ||
                (retry == Retry::ConflictsAndTakenKeys && e.State() == "23505" /* unique */);
            if (!conflict) {
                throw;
            }
            const bool givenUp = std::chrono::steady_clock::now() >= giveUpAt;
            {
                std::lock_guard lock(mutex_);
                // Exactly one of the two counters goes up for a conflict: givenUp for the last
                // one, retries for those followed by another run.
                ++(givenUp ? stats_.givenUp : stats_.retries);
            }
            if (options_.onConflict) {
                options_.onConflict(givenUp);
            }
            if (givenUp) {
                throw;
            }
            // The connection is back in the pool meanwhile, for calls that do not conflict.
            Backoff(attempts);
        } catch (...) {
            Return(std::move(connection));
            throw;
        }
    }
}

// Runs the work between BEGIN and COMMIT on a borrowed connection. Whatever the work throws undoes
// the transaction and is passed on to Retrying, unless a failure of a queued statement takes its
// place.
void PgStore::Run(const char* begin, Retry retry, const std::function<void(Transaction&)>& work) {
    Retrying(retry, [&](Connection& connection) {
        // The second round is for a connection that turns out to be dead on first use. `again` is
        // false in it, so a second drop is thrown instead of looping.
        for (bool again = true;; again = false) {
            connection.EnsureOpen();
            try {
                connection.Begin(begin);
                work(connection);
                connection.Commit();
                return;
            } catch (...) {
                std::exception_ptr failure = std::current_exception();
                try {
                    connection.Settle();
                } catch (const PgError&) {
                    // Suppose a work throws its own refusal while its deferred insert met a taken
                    // key. The 23505 replaces the refusal, so WriteKeyed runs the work again on
                    // fresh rows instead of reporting a decision based on old ones.
                    failure = std::current_exception();
                }
                // The session must be out of the transaction before it goes back to the pool, or
                // the next BEGIN would fall inside it.
                connection.Rollback();
                if (again && connection.DroppedBeforeWork()) {
                    // Dropped while idle in the pool (the database restarted): nothing of this
                    // work reached the database, so it begins again on a new session.
                    continue;
                }
                std::rethrow_exception(failure);
            }
        }
    });
}

// Runs a single statement without BEGIN and COMMIT: the sync at the end of its round trip commits
// it, and a failed one leaves no transaction to roll back. The callback must issue just one
// statement, since two queries would be committed apart from each other.
void PgStore::RunStatement(const std::function<void(Transaction&)>& statement) {
    Retrying(Retry::Conflicts, [&](Connection& connection) {
        for (bool again = true;; again = false) {
            connection.EnsureOpen();
            try {
                statement(connection);
                // Sends a statement that was only deferred, as ClearCounter's is. After a Query
                // the queue is empty and this does nothing.
                connection.Settle();
                return;
            } catch (const PgError&) {
                if (!again || connection.Open()) {
                    throw;
                }
                // Dropped while idle in the pool: the statement never reached the database.
            }
        }
    });
}

// Counts outside any transaction of the caller's, so the count stays even when the work it guards
// is later undone. The same holds for the two calls below.
std::int64_t PgStore::AddToCounter(const CounterWindow& window, std::int64_t amount) {
    std::int64_t count = 0;
    RunStatement([&](Transaction& tx) { count = tx.AddToCounter(window, amount); });
    return count;
}

std::int64_t PgStore::CounterValue(const CounterWindow& window) {
    std::int64_t count = 0;
    RunStatement([&](Transaction& tx) { count = tx.CounterValue(window); });
    return count;
}

void PgStore::ClearCounter(const std::string& name, std::int64_t windowSeconds) {
    RunStatement([&](Transaction& tx) { tx.ClearCounter(name, windowSeconds); });
}

// SERIALIZABLE lets a work read, decide and write as if it ran alone; where overlapping works
// would break that, the database fails one with 40001 and it runs again. A taken key is not run
// again here but reaches the caller as a StoreError.
void PgStore::Write(const std::function<void(Transaction&)>& work) {
    Run("BEGIN ISOLATION LEVEL SERIALIZABLE", Retry::Conflicts, work);
}

void PgStore::WriteKeyed(const std::function<void(Transaction&)>& work) {
    // Snapshot isolation: a row another transaction changed since the snapshot fails the
    // update (40001, run again), and a key another took fails the insert (23505, run again;
    // the next attempt sees the other's row). Nothing else of a keyed write's rules needs the
    // predicate locks of SERIALIZABLE.
    Run("BEGIN ISOLATION LEVEL REPEATABLE READ", Retry::ConflictsAndTakenKeys, work);
}

// REPEATABLE READ gives all the work's statements one snapshot, so the answers of several queries
// fit together even while others write.
void PgStore::Read(const std::function<void(Transaction&)>& work) {
    Run("BEGIN ISOLATION LEVEL REPEATABLE READ", Retry::Conflicts, work);
}

// Reports trouble in `problem` instead of throwing, with `answers` set only once the version query
// has succeeded. It touches neither the pool nor its lock.
StoreStatus PgStore::Status() {
    StoreStatus status;
    status.expectedVersion = CurrentPgSchemaVersion();
    // A connection of its own with a short timeout, so a probe answers while the pool is busy.
    const char* keywords[] = {"dbname", "connect_timeout", nullptr};
    // The last argument of the connect call lets dbname hold a whole URL. The timeout stands after
    // it in the list, so its 2 seconds win over a connect_timeout in the URL.
    const char* values[] = {options_.url.c_str(), "2", nullptr};
    PGconn* db = PQconnectdbParams(keywords, values, 1);
    if (db != nullptr && PQstatus(db) == CONNECTION_OK) {
        PGresult* result = PQexec(db, "SELECT version FROM schema_version");
        if (PQresultStatus(result) == PGRES_TUPLES_OK) {
            status.answers = true;
            // An empty version table reads as version 0, and the database still counts as
            // answering.
            status.schemaVersion = PQntuples(result) > 0 ? std::atoi(PQgetvalue(result, 0, 0)) : 0;
        } else {
            status.problem = PQresultErrorMessage(result);
        }
        PQclear(result);
    } else {
        status.problem = db != nullptr ? PQerrorMessage(db) : "out of memory";
    }
    // Runs on both branches: a connection that failed still has to be freed, and PQfinish ignores
    // null.
    PQfinish(db);
    return status;
}

}  // namespace server::store
