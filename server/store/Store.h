#pragma once
// The storage contract of the backend service. Every operation of the service runs inside one
// transaction: `Store::Write` (serialised with other writers, committed when the function
// returns, rolled back when it throws) or `Store::Read` (a consistent snapshot). The service's
// rules live above this interface; a backend (SQLite now, PostgreSQL later) only keeps rows.
// The store owns its connections; a `Transaction` reference is valid inside the call only.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server::store {

struct Account {
    std::string playerId;
    std::string email;  // sign-in e-mail; empty for device, custom-id and social accounts
    std::string username;
    std::string passwordHash;  // Argon2id string; empty when the account has no password
    std::string customId;
    std::string deviceId;
    std::string socialId;
    std::string contactEmail;
    std::int64_t created = 0;
    std::int64_t lastLogin = 0;
};

// The column an account is looked up by; each is unique among accounts when not empty.
enum class AccountKey { PlayerId, Email, Username, CustomId, DeviceId, SocialId };

struct DataEntry {
    std::string value;
    std::int64_t updated = 0;
    std::string permission;  // user data only: "Private" or "Public"
};

struct Balances {
    std::int64_t money = 0;
    std::int64_t rolls = 0;
    std::int64_t rides = 0;
    std::int64_t updated = 0;  // reported balances only: when they were set
};

struct StatisticEntry {
    std::string playerId;
    std::string name;
    std::int64_t value = 0;
    std::int64_t version = 0;
    std::int64_t updated = 0;
};

struct PlayerEvent {
    std::int64_t id = 0;
    std::string playerId;
    std::string name;
    std::string bodyJson;
    std::int64_t time = 0;
};

// What a mail's delivery has come to.
enum class MailState : std::int64_t {
    Waiting = 0,  // not sent yet; tried again from `nextAttempt` on
    Sent = 1,     // the relay took it
    GivenUp = 2,  // too old to be of use before a relay took it; stays for the operator
};

struct OutboxMail {
    std::int64_t id = 0;
    std::string to;
    std::string subject;
    std::string body;
    std::int64_t time = 0;
    MailState state = MailState::Waiting;
    std::int64_t sent = 0;         // when the relay took it (0: not yet)
    std::int64_t attempts = 0;     // tries that failed
    std::int64_t nextAttempt = 0;  // no try starts before this time
    std::string lastError;         // what the last failed try was told
};

// How many pushed changes the database holds in each state.
struct PushedCounts {
    std::int64_t queued = 0;        // waiting for the player's next load
    std::int64_t sent = 0;          // delivered, not yet acknowledged by the game
    std::int64_t acknowledged = 0;  // the game applied them
};

// What a readiness probe learns of a store: whether the database answers a query, and whether
// its schema is the one this build migrates to.
struct StoreStatus {
    bool answers = false;
    int schemaVersion = 0;
    int expectedVersion = 0;
    std::string problem;  // why it does not answer
    bool Ready() const { return answers && schemaVersion == expectedVersion; }
};

// One window of a rate limit's counter: the counter's name, the window's length and its start
// (a multiple of the length, in Unix seconds).
struct CounterWindow {
    std::string name;
    std::int64_t seconds = 0;
    std::int64_t start = 0;
};

struct Friend {
    std::string playerId;
    std::string username;
    std::string displayName;
};

class Transaction {
public:
    virtual ~Transaction() = default;

    // Accounts.
    virtual std::optional<Account> FindAccount(AccountKey key, const std::string& value) = 0;
    virtual void InsertAccount(const Account& account) = 0;
    virtual void UpdateAccount(const Account& account) = 0;  // by playerId
    virtual std::string DisplayName(const std::string& playerId, const std::string& titleId) = 0;
    virtual void SetDisplayName(const std::string& playerId, const std::string& titleId,
                                const std::string& name) = 0;
    virtual std::vector<Friend> Friends(const std::string& playerId,
                                        const std::string& titleId) = 0;
    virtual void AddFriend(const std::string& playerId, const std::string& friendId) = 0;

    // Sessions, kept by the hash of their ticket; `SessionPlayer` finds only unexpired ones.
    virtual void InsertSession(const std::string& ticketHash, const std::string& playerId,
                               std::int64_t expires) = 0;
    virtual std::optional<std::string> SessionPlayer(const std::string& ticketHash,
                                                     std::int64_t now) = 0;
    // Removes the player's sessions that expire before `before` (all of them: INT64_MAX).
    virtual void DeleteSessions(const std::string& playerId, std::int64_t before) = 0;
    // Removes up to `limit` sessions of any player that are no longer valid at `now`; answers
    // how many.
    virtual std::int64_t DeleteExpiredSessions(std::int64_t now, std::int64_t limit) = 0;
    virtual void InsertRecoveryToken(const std::string& tokenHash, const std::string& playerId,
                                     std::int64_t expires) = 0;
    // Deletes the token; answers its player when it was still valid.
    virtual std::optional<std::string> ConsumeRecoveryToken(const std::string& tokenHash,
                                                            std::int64_t now) = 0;
    // The token's player when the token is valid, without spending it.
    virtual std::optional<std::string> RecoveryTokenPlayer(const std::string& tokenHash,
                                                           std::int64_t now) = 0;
    // Deletes every recovery token of the player.
    virtual void DeleteRecoveryTokens(const std::string& playerId) = 0;
    virtual void InsertOutbox(const OutboxMail& mail) = 0;
    // The newest mails, with their delivery, newest first.
    virtual std::vector<OutboxMail> Outbox(std::int64_t limit) = 0;
    // Takes up to `limit` waiting mails whose next try is due at `now`, oldest first, and
    // holds them until `heldUntil` (their next try), so that no other sender takes them
    // meanwhile; a sender that stops before `SetMailDelivery` leaves them to a later try.
    virtual std::vector<OutboxMail> ClaimMail(std::int64_t now, std::int64_t heldUntil,
                                              std::int64_t limit) = 0;
    // Writes the mail's delivery fields (state, sent, attempts, nextAttempt, lastError).
    virtual void SetMailDelivery(const OutboxMail& mail) = 0;

    // Service settings (key → text), e.g. the social token signing key.
    virtual std::optional<std::string> Setting(const std::string& key) = 0;
    virtual void SetSetting(const std::string& key, const std::string& value) = 0;

    // Title data; `internal` entries are never served to players. An empty key list means all.
    virtual std::map<std::string, DataEntry> TitleData(bool internal,
                                                       const std::vector<std::string>& keys) = 0;
    virtual void SetTitleData(bool internal, const std::string& key, const std::string& value,
                              std::int64_t now) = 0;
    virtual void DeleteTitleData(bool internal, const std::string& key) = 0;

    // User data of one player; an empty key list means all. The version counts every write.
    virtual std::map<std::string, DataEntry> UserData(const std::string& playerId,
                                                      const std::vector<std::string>& keys) = 0;
    virtual void SetUserData(const std::string& playerId, const std::string& key,
                             const DataEntry& entry) = 0;
    virtual void DeleteUserData(const std::string& playerId, const std::string& key) = 0;
    virtual std::int64_t UserDataVersion(const std::string& playerId) = 0;
    virtual std::int64_t UserDataKeyCount(const std::string& playerId) = 0;
    virtual std::int64_t BumpUserDataVersion(const std::string& playerId) = 0;

    // Statistics: one value per player and name; each update raises its version.
    virtual void SetStatistic(const std::string& playerId, const std::string& name,
                              std::int64_t value, std::int64_t now) = 0;
    virtual std::vector<StatisticEntry> Statistics(const std::string& name) = 0;

    // Answers the new event's id.
    virtual std::int64_t InsertEvent(const PlayerEvent& event) = 0;
    // The same for a caller that needs no id: a store may send it with the statements that
    // follow (its failure then fails the transaction there).
    virtual void RecordEvent(const PlayerEvent& event) { InsertEvent(event); }
    virtual std::vector<PlayerEvent> Events(std::int64_t limit) = 0;
    // Removes up to `limit` of the oldest events recorded before `before`; answers how many.
    virtual std::int64_t DeleteEventsBefore(std::int64_t before, std::int64_t limit) = 0;

    // The balances the game last reported for the player, with the time set.
    virtual std::optional<Balances> ReportedBalances(const std::string& playerId) = 0;
    virtual void SetReportedBalances(const std::string& playerId, const Balances& balances,
                                     std::int64_t now) = 0;
    // How many rewards the player was issued in slots starting with `slotPrefix`, since `since`.
    virtual std::int64_t IssuedCount(const std::string& playerId, const std::string& slotPrefix,
                                     std::int64_t since) = 0;

    // Resource changes queued by the operator. `DeliverPushed` marks every queued change as
    // sent and answers the sum of all sent, not yet completed ones; `CompletePushed` closes
    // the sent ones, so a change queued in between waits for the next delivery.
    virtual void QueuePushed(const std::string& playerId, const Balances& change,
                             std::int64_t now) = 0;
    virtual Balances DeliverPushed(const std::string& playerId) = 0;
    virtual void CompletePushed(const std::string& playerId, std::int64_t now) = 0;
    virtual PushedCounts CountPushed() = 0;

    // Rewards issued to a player by slot (a reward due once has one slot per player).
    virtual std::optional<std::string> IssuedReward(const std::string& playerId,
                                                    const std::string& slot) = 0;
    virtual void InsertIssued(const std::string& playerId, const std::string& slot,
                              const std::string& rewardKey, const std::string& rewardJson,
                              std::int64_t now) = 0;
    virtual bool HasIssuedKey(const std::string& playerId, const std::string& rewardKey) = 0;
    // False when the code was ever used before (kept unique by the database).
    virtual bool ClaimUniqueCode(const std::string& code, const std::string& rewardKey) = 0;

    // Stock per reward key: −1 unlimited; no row means unlimited too.
    virtual std::optional<std::int64_t> Stock(const std::string& rewardKey) = 0;
    virtual void SetStock(const std::string& rewardKey, std::int64_t stock) = 0;
    // Takes one from a limited stock when some is left; true when taken or unlimited.
    virtual bool TakeStock(const std::string& rewardKey) = 0;

    // Rate-limit counters: one count per name and window length. Adding in a later window than
    // the stored one starts that window afresh; adding in an earlier one (a server whose clock
    // lags a little) adds to the stored window, so no server ever resets another's count.
    // Answers the new count.
    virtual std::int64_t AddToCounter(const CounterWindow& window, std::int64_t amount) = 0;
    // The count of that window (or of a later stored one); 0 when none is stored.
    virtual std::int64_t CounterValue(const CounterWindow& window) = 0;
    virtual void ClearCounter(const std::string& name, std::int64_t windowSeconds) = 0;
    // Removes up to `limit` counters whose window ended by `now`; answers how many.
    virtual std::int64_t DeleteEndedCounters(std::int64_t now, std::int64_t limit) = 0;
};

class Store {
public:
    virtual ~Store() = default;
    virtual void Write(const std::function<void(Transaction&)>& work) = 0;
    virtual void Read(const std::function<void(Transaction&)>& work) = 0;
    // A write whose rules rest only on the accounts' and sessions' unique keys and on the rows
    // it changes (a sign-up or a sign-in: the account it makes is kept unique by its ids, the
    // rows it updates are that account's own). A store may run it with less isolation than
    // `Write`, so that such writes conflict only where two make the same key or change the
    // same row; such an attempt is rolled back and run again, and then sees what the other
    // committed (the account made meanwhile, the address taken). `Write` by default.
    virtual void WriteKeyed(const std::function<void(Transaction&)>& work) { Write(work); }

    // `Write` without waiting for it: `done` is told the work's exception (null once it
    // committed), never before the commit that holds it. A store that commits on a thread of
    // its own answers from there and the caller goes on at once (`WritesWithoutWaiting`); then
    // `done` runs on that thread and must be quick and must not call the store. This default
    // runs the write on the calling thread.
    virtual void WriteThen(std::function<void(Transaction&)> work,
                           std::function<void(std::exception_ptr)> done) {
        std::exception_ptr error;
        try {
            Write(work);
        } catch (...) {
            error = std::current_exception();
        }
        done(error);
    }
    // Whether `WriteThen` returns before its write ran.
    virtual bool WritesWithoutWaiting() const { return false; }

    // Asks the database directly, outside the pool, so a probe answers while every connection
    // is busy; never throws.
    virtual StoreStatus Status() = 0;

    // The rate-limit counters outside any transaction (see Transaction::AddToCounter): each
    // call is one atomic change of its own and counts what every process on this database
    // counted. Never called from inside a work. Each runs as a write or read of its own here;
    // a store with a cheaper way of doing one statement overrides them.
    virtual std::int64_t AddToCounter(const CounterWindow& window, std::int64_t amount) {
        std::int64_t count = 0;
        Write([&](Transaction& tx) { count = tx.AddToCounter(window, amount); });
        return count;
    }
    virtual std::int64_t CounterValue(const CounterWindow& window) {
        std::int64_t count = 0;
        Read([&](Transaction& tx) { count = tx.CounterValue(window); });
        return count;
    }
    virtual void ClearCounter(const std::string& name, std::int64_t windowSeconds) {
        Write([&](Transaction& tx) { tx.ClearCounter(name, windowSeconds); });
    }
};

}  // namespace server::store
