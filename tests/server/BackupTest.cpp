// Backups of a live database and their restore: a backup holds every save acknowledged before
// it began, even while saves go on; a restore refuses what would lose the data it replaces.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "server/Service.h"
#include "server/store/SqliteBackup.h"
#include "server/store/SqliteSchema.h"
#include "server/store/SqliteStore.h"

namespace server::store {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Options other than these two keep their defaults, so every store the tests open differs only in
// its path.
SqliteOptions At(const std::string& path, std::size_t connections = 8) {
    SqliteOptions options;
    options.path = path;
    options.connections = connections;
    return options;
}

// Every test works in its own new folder, named with two random numbers so that runs side by side
// don't meet, and TearDown deletes it with all it holds.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = fs::temp_directory_path() /
                  ("quorvale-backup-test-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const char* name) const { return (folder_ / name).string(); }

    // A database of the service holding one player's saved value.
    void MakeDatabase(const std::string& path, const std::string& saved) {
        // The store is local, so it is closed again before the caller backs the file up, reads its
        // bytes or opens it anew.
        SqliteStore store(At(path));
        store.Write([&](Transaction& tx) {
            tx.InsertAccount({"P1", "", "", "", "custom-1", "", "", "", 1, 1});
            tx.SetUserData("P1", "SaveData", {saved, 1, "Private"});
        });
    }
    static std::string Saved(const std::string& path) {
        SqliteStore store(At(path));
        std::string value;
        store.Read(
            [&](Transaction& tx) { value = tx.UserData("P1", {"SaveData"})["SaveData"].value; });
        return value;
    }
    // Gives the raw contents for comparing files before and after. A file that can't be opened
    // reads as an empty string, not as an error.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Goes to SQLite directly, past the store, to make files the store itself would not write.
    // Opening creates a missing file, which is how foreign.db comes to be. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    static void Exec(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }

    fs::path folder_;
};

TEST_F(BackupTest, ABackupDuringABurstOfSavesHoldsEverySaveAcknowledgedBeforeItBegan) {
    const std::string live = Path("live.db");
    constexpr int PLAYERS = 6;
    std::vector<std::string> tickets;
    std::vector<std::string> players;
    // Sized once here and never resized, because atomics can be neither copied nor moved. The
    // counters start at zero.
    std::vector<std::atomic<int>> acknowledged(PLAYERS);
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<int> before(PLAYERS);
    std::vector<int> after(PLAYERS);
    {
        // The block ends the service and the store before the restored copy is looked at; the
        // savers use both, so they are joined inside it.
        SqliteStore store(At(live));
        Settings settings;
        settings.passwordCost = crypto::PasswordCost::Minimum();
        Service service(store, settings);
        for (int p = 0; p < PLAYERS; ++p) {
            json body = {{"TitleId", "QRV1"},
                         {"CustomId", "saver-" + std::to_string(p)},
                         {"CreateAccount", true}};
            json answer = json::parse(service.Handle({"LoginWithCustomID", "", body.dump()}).body);
            tickets.push_back(answer["data"]["SessionTicket"]);
            players.push_back(answer["data"]["PlayFabId"]);
        }
        // Each player saves its next sequence number, with a record large enough that the
        // database grows while the backup copies it.
        std::vector<std::thread> savers;
        for (int p = 0; p < PLAYERS; ++p) {
            // p is captured by value, since the loop changes it while the threads already run.
            // Everything else is captured by reference and outlives the join.
            savers.emplace_back([&, p] {
                std::string padding(2048, static_cast<char>('a' + p));
                // The flag is looked at only between saves, so a save once begun is always
                // answered and counted before its thread ends.
                for (int seq = 1; !stop; ++seq) {
                    json body = {{"Data", {{"Seq", std::to_string(seq)}, {"Record", padding}}}};
                    Answer a = service.Handle({"UpdateUserData", tickets[p], body.dump()});
                    if (a.httpStatus != 200) {
                        ++failures;
                        return;
                    }
                    // Recorded only after the answer with status 200, so the counter may trail the
                    // database by one save: number 81 can be committed while this still says 80.
                    acknowledged[p] = seq;
                }
            });
        }
        // Let every saver get going, then take the backup while they go on.
        for (int p = 0; p < PLAYERS; ++p) {
            // A failed saver never reaches 50, so a failure must end the wait as well; otherwise
            // this loop would spin for ever.
            while (acknowledged[p] < 50 && failures == 0) {
                std::this_thread::yield();
            }
        }
        // These must be read before the backup begins: a save counted here is one the backup has
        // to hold. Read later, they could include saves made after its snapshot.
        for (int p = 0; p < PLAYERS; ++p) {
            before[p] = acknowledged[p];
        }
        BackupReport report = BackupDatabase(live, Path("backup.db"));
        // Read once the backup has returned, these give the upper bound. With 80 read here, the
        // snapshot may hold save 81, committed but not yet counted, but not 82, which starts only
        // after 81 is counted.
        for (int p = 0; p < PLAYERS; ++p) {
            after[p] = acknowledged[p];
        }
        EXPECT_GT(report.bytes, 0);
        EXPECT_EQ(report.schemaVersion, CurrentSchemaVersion());
        stop = true;
        for (auto& s : savers) {
            s.join();
        }
    }
    // Checked only now that the threads are joined. An ASSERT returns from the test, and
    // destroying a thread that is still joinable would end the whole process.
    ASSERT_EQ(failures, 0);
    // SQLite keeps recent commits in a -wal file beside the database. The backup must be complete
    // without one, as the restore below is given backup.db alone.
    EXPECT_FALSE(fs::exists(Path("backup.db-wal")));
    EXPECT_FALSE(fs::exists(Path("backup.db.partial")));

    RestoreReport restored = RestoreDatabase(Path("backup.db"), Path("restored.db"));
    EXPECT_EQ(restored.schemaVersion, CurrentSchemaVersion());
    EXPECT_TRUE(restored.keptAs.empty());  // nothing was there to keep
    SqliteStore store(At(Path("restored.db")));
    store.Read([&](Transaction& tx) {
        for (int p = 0; p < PLAYERS; ++p) {
            auto data = tx.UserData(players[p], {"Seq"});
            // Looked up before it is read, since std::stoi throws on text without a number. The
            // ASSERT leaves only the lambda, so the players after this one go unchecked.
            ASSERT_EQ(data.count("Seq"), 1u) << p;
            int seq = std::stoi(data["Seq"].value);
            EXPECT_GE(seq, before[p]) << "player " << p << " lost acknowledged saves";
            // A snapshot from the backup's own moment: no save it could not have seen.
            EXPECT_LE(seq, after[p] + 1) << p;
        }
    });
}

TEST_F(BackupTest, RestoreRefusesFilesThatWouldLoseTheDatabaseAndLeavesItAsItWas) {
    const std::string live = Path("live.db");
    MakeDatabase(live, "the player's progress");
    BackupDatabase(live, Path("good.db"));

    std::ofstream(Path("empty.db")).close();
    std::ofstream(Path("text.db")) << "player,money\nP1,100\n";
    // A sound SQLite file with a table of some other program: it opens without error, so only a
    // look at its contents can turn it away.
    Exec(Path("foreign.db"), "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('x')");
    // A copy of the good backup with nothing but its version raised by one, so the version is the
    // sole ground for refusing it.
    fs::copy_file(Path("good.db"), Path("newer.db"));
    Exec(Path("newer.db"), "PRAGMA user_version = " + std::to_string(CurrentSchemaVersion() + 1));
    {
        // Cut in half, the file still begins with a valid header but lacks many of its pages.
        std::string whole = Bytes(Path("good.db"));
        std::ofstream(Path("truncated.db"), std::ios::binary) << whole.substr(0, whole.size() / 2);
    }
    // The length 16 is given because the header text ends in a zero byte, at which a plain C
    // string would stop. After it come 8000 bytes that form no valid page.
    std::ofstream(Path("torn.db"), std::ios::binary)
        << std::string("SQLite format 3\0", 16) + std::string(8000, '\x5a');

    const std::pair<const char*, const char*> cases[] = {
        {"empty.db", "is empty"},
        {"text.db", "is not a SQLite database"},
        {"foreign.db", "is not a database of this service"},
        {"newer.db", "newer than this server"},
        {"truncated.db", ""},
        {"torn.db", ""},
        {"missing.db", "is not a file"},
    };
    // Taken after the backup and with no store open on the file, so any later difference comes
    // from a restore.
    const std::string original = Bytes(live);
    for (const auto& [file, reason] : cases) {
        try {
            RestoreDatabase(Path(file), live);
            // ADD_FAILURE records the failure without throwing, so the checks below and the
            // remaining files still run. An exception other than StoreError is not caught here and
            // fails the test.
            ADD_FAILURE() << file << " was restored";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos)
                << file << ": " << e.what();
        }
        // Compared after each file, not once at the end, so a failure names the file that did the
        // damage. A refusal must also come before the live database is set aside.
        EXPECT_EQ(Bytes(live), original) << file;
        EXPECT_FALSE(fs::exists(live + ".before-restore")) << file;
    }
    EXPECT_EQ(Saved(live), "the player's progress");
}

TEST_F(BackupTest, RestoreKeepsTheDatabaseItReplaces) {
    const std::string live = Path("live.db");
    MakeDatabase(live, "Monday");
    BackupDatabase(live, Path("monday.db"));
    {
        // Changes the live database after its backup, so that the two differ and each can be told
        // by its value. The block closes the store before the restore replaces the file.
        SqliteStore store(At(live));
        store.Write([](Transaction& tx) {
            tx.SetUserData("P1", "SaveData", {"Tuesday", 2, "Private"});
        });
    }
    RestoreReport report = RestoreDatabase(Path("monday.db"), live);
    EXPECT_EQ(report.keptAs, live + ".before-restore");
    EXPECT_EQ(Saved(live), "Monday");
    // Opening the kept file as a store shows that it is still a usable database, not merely that a
    // file of that name exists.
    EXPECT_EQ(Saved(report.keptAs), "Tuesday");
}

TEST_F(BackupTest, ABackupOfNoDatabaseFailsAndMakesNoFile) {
    EXPECT_THROW(BackupDatabase(Path("absent.db"), Path("copy.db")), StoreError);
    // SQLite takes a file of zero length for a valid empty database and could copy it without
    // complaint, so refusing it needs a check of its own.
    std::ofstream(Path("zero.db")).close();
    EXPECT_THROW(BackupDatabase(Path("zero.db"), Path("copy.db")), StoreError);
    // Opening a missing path with SQLite creates the file by default; the failed backup must not
    // leave such a file behind.
    EXPECT_FALSE(fs::exists(Path("absent.db")));
    EXPECT_FALSE(fs::exists(Path("copy.db")));
    EXPECT_FALSE(fs::exists(Path("copy.db.partial")));
}

// The operator's commands, as a shell runs them.
TEST_F(BackupTest, AdminBackupAndRestoreCommandsReportWhatTheyDid) {
    const std::string live = Path("live.db");
    MakeDatabase(live, "before");
    std::ofstream(Path("empty.db")).close();
    // Runs the server's program through the shell and gives back its exit code. Both output
    // streams go to out.txt, which each run overwrites, so output holds the last command's text
    // alone.
    auto run = [&](const std::string& arguments, std::string& output) {
        std::string command = std::string(QUORVALE_SERVER_EXE) + " admin --db " + live + " " +
                              arguments + " > " + Path("out.txt") + " 2>&1";
        int status = std::system(command.c_str());
        output = Bytes(Path("out.txt"));
        return WEXITSTATUS(status);
    };
    std::string output;
    EXPECT_EQ(run("backup --to " + Path("copy.db"), output), 0) << output;
    EXPECT_NE(output.find("copy.db"), std::string::npos) << output;
    EXPECT_EQ(run("restore --from " + Path("empty.db"), output), 1) << output;
    EXPECT_NE(output.find("is empty"), std::string::npos) << output;
    EXPECT_EQ(Saved(live), "before");
    EXPECT_EQ(run("restore --from " + Path("copy.db"), output), 0) << output;
    // Live and copy both hold "before", so the saved value can't tell whether a restore took
    // place. The name of the kept file in the output does.
    EXPECT_NE(output.find(".before-restore"), std::string::npos) << output;
    EXPECT_EQ(Saved(live), "before");
}

}  // namespace
}  // namespace server::store
