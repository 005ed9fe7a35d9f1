#pragma once
// The SQLite backend of `Store`: one database file in WAL mode, a pool of connections shared
// by the request threads (each call borrows one for its transaction), a busy timeout, prepared
// statements cached per connection, and the schema brought up to date by numbered migrations
// when the store opens. Readers run side by side (WAL). Writes of this process are group
// committed: one thread at a time runs every write queued meanwhile in one transaction, each in
// its own savepoint, and answers them all after the one COMMIT. The batch takes SQLite's write
// lock at BEGIN (IMMEDIATE), so a writer of another process (the operator's commands) waits out
// the busy timeout. A background thread checkpoints the WAL passively (never in anyone's way)
// once the log holds a step's worth; past half the limit the committing writer
// restarts it (RestartLog) while the disk syncs fast, and `journal_size_limit` cuts the file
// back to the limit. Writes that do not
// wait (`WriteThen`) join the same queue; a thread of the store's own runs their batches and
// tells each one after the COMMIT that holds it.

#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/store/Store.h"

namespace server::store {

struct SqliteOptions {
    std::string path;
    // FULL survives power loss; NORMAL survives a crash of the process (WAL), and is faster.
    bool fullSync = false;
    int busyTimeoutMs = 5000;
    std::size_t connections = 8;
    // The write-ahead log's bound on disk under continuous writes.
    std::int64_t walLimitBytes = 64 * 1024 * 1024;
    // Told after every group commit, on the committing thread: how many writes it held, its
    // time from BEGIN to COMMIT, and the longest any of its writes waited, queue included.
    std::function<void(std::size_t writes, double runSeconds, double longestWaitSeconds)>
        onGroupCommit;
};

// The files' sizes, for the operator's metrics.
struct SqliteStats {
    std::int64_t databaseBytes = 0;
    std::int64_t walBytes = 0;
};

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteStore final : public Store {
public:
    // Opens or creates the file and migrates its schema; throws StoreError.
    explicit SqliteStore(const SqliteOptions& options);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // A work must not call the store itself: it runs inside the store's transaction.
    void Write(const std::function<void(Transaction&)>& work) override;
    void Read(const std::function<void(Transaction&)>& work) override;
    void WriteThen(std::function<void(Transaction&)> work,
                   std::function<void(std::exception_ptr)> done) override;
    bool WritesWithoutWaiting() const override { return true; }
    StoreStatus Status() override;
    SqliteStats Stats() const;
    const std::string& Path() const { return options_.path; }

    // The schema version after opening (the number of migrations applied).
    int SchemaVersion() const { return schemaVersion_; }

    class Connection;

private:
    // A write waiting in the queue; its writer sleeps on `ready` until its batch committed or
    // it is handed the next batch to run (`leads`). A semaphore and not a condition: posting
    // it takes no lock the woken writer would then wait for, and the writer may free its
    // entry as soon as it is woken (the C library's semaphore is made for that). A write that
    // does not wait owns its work and is told through `done`; nobody sleeps on its `ready`.
    struct PendingWrite {
        PendingWrite() { sem_init(&ready, 0, 0); }
        ~PendingWrite() { sem_destroy(&ready); }
        PendingWrite(const PendingWrite&) = delete;
        PendingWrite& operator=(const PendingWrite&) = delete;
        const std::function<void(Transaction&)>* work = nullptr;
        std::chrono::steady_clock::time_point queued;
        std::exception_ptr error;
        bool leads = false;  // set before `ready` is posted, read after it is taken
        sem_t ready;
        std::function<void(Transaction&)> ownedWork;
        std::function<void(std::exception_ptr)> done;  // set: a write that does not wait
    };

    std::unique_ptr<Connection> Borrow();
    void Return(std::unique_ptr<Connection> connection);
    void RunBatch(std::vector<PendingWrite*>& batch);
    void RunBatchWork(std::vector<PendingWrite*>& batch);
    // Tells the waiting writer of `pending` that its write is done, or that it runs the next
    // batch.
    static void Wake(PendingWrite& pending, bool leads);
    // Runs batches while this writer (`me`; null: the store's own committer) holds the lead,
    // and hands it over: to the first writer queued meanwhile when it waits, to the committer
    // when it does not.
    void Lead(PendingWrite* me);
    // Tells the writes of a committed batch (but `me`) that they are done.
    static void Answer(std::vector<PendingWrite*>& batch, const PendingWrite* me);
    void Commits();
    void Checkpoints();
    // Pages of the log not yet copied back into the database.
    int Unbackfilled() const;
    // Whether the checkpoint thread copies a step now (`commitsSeen`: at its last step).
    bool PassiveDue(std::uint64_t commitsSeen) const;
    // Urgent once the log nears its limit: then it waits for busy readers much longer.
    void RestartLog(bool urgent);

    SqliteOptions options_;
    int schemaVersion_ = 0;

    // Writes waiting for the next group commit, and whether one is running.
    std::mutex queueMutex_;
    std::vector<PendingWrite*> queue_;
    bool writing_ = false;
    // The committer leads for the writes that do not wait: posted when it is handed the lead.
    sem_t committerReady_;
    bool committerLeads_ = false;     // with queueMutex_: the lead is the committer's
    bool committerStopping_ = false;  // with queueMutex_: once no write is left
    std::thread committerThread_;

    std::mutex mutex_;  // guards idle_
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;

    // The WAL is copied back into the database by a thread of its own, so no request waits
    // for a checkpoint and its fsync; commits tell it how many pages the WAL holds.
    std::unique_ptr<Connection> checkpointer_;
    std::mutex checkpointMutex_;
    std::mutex checkpointRunning_;  // held by whoever runs a checkpoint
    std::condition_variable walGrew_;
    std::atomic<int> walPages_{0};
    std::atomic<int> backfilled_{0};  // of those, copied back by the last checkpoint
    std::atomic<std::uint64_t> commits_{0};
    std::atomic<bool> syncsSlowly_{false};  // the last passive checkpoint was slow
    int passivePages_ = 0;                  // a passive checkpoint from this many pages in the log
    int restartPages_ = 0;  // a restarting one from this many, while the disk syncs fast
    int urgentPages_ = 0;   // from this many the restart waits out what holds it up
    bool stopping_ = false;
    std::thread checkpointThread_;
};

}  // namespace server::store
