// The server process killed outright while a client saves in a loop: after a restart on the
// same database, the last save the client saw acknowledged is there.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

namespace {

using nlohmann::json;

// quorvale-server serve as a child process; the port is read from its first output line.
class ServerProcess {
public:
    // `extra`: one more flag for serve, or null.
    explicit ServerProcess(const std::string& db, const char* extra = nullptr) {
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(QUORVALE_SERVER_EXE, QUORVALE_SERVER_EXE, "serve", "--db", db.c_str(), "--listen",
                  "127.0.0.1:0", "--password-cost", "min", "--assets", QUORVALE_ASSETS_DIR, extra,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        char line[128] = {};
        if (fgets(line, sizeof line, lines) != nullptr) {
            std::string text(line);
            port_ = std::stoi(text.substr(text.rfind(':') + 1));
        }
        fclose(lines);
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            Kill(SIGTERM);
        }
    }
    int Port() const { return port_; }
    // Sends the signal and waits for the child; answers how it ended.
    int Kill(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

std::string SignIn(httplib::Client& client) {
    json body = {{"TitleId", "QRV1"}, {"CustomId", "crash-saver"}, {"CreateAccount", true}};
    auto res = client.Post("/Client/LoginWithCustomID", body.dump(), "application/json");
    if (!res || res->status != 200) {
        return {};
    }
    return json::parse(res->body)["data"]["SessionTicket"];
}

TEST(CrashRecoveryTest, AnEmptyDatabaseFileIsRefusedUnlessANewOneIsAskedFor) {
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() /
                  ("quorvale-empty-db-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    std::string db = (folder / "restored.db").string();
    { std::ofstream empty(db); }
    {
        ServerProcess refused(db);
        EXPECT_EQ(refused.Port(), 0);  // it never listened
        int status = refused.Kill(0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    }
    EXPECT_EQ(std::filesystem::file_size(db), 0u);
    {
        ServerProcess created(db, "--create-db");
        ASSERT_GT(created.Port(), 0);
        httplib::Client client("127.0.0.1", created.Port());
        EXPECT_FALSE(SignIn(client).empty());
    }
    EXPECT_GT(std::filesystem::file_size(db), 0u);
    std::filesystem::remove_all(folder);
}

TEST(CrashRecoveryTest, LastAcknowledgedSaveSurvivesAKillDuringWrites) {
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() /
                  ("quorvale-crash-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    std::string db = (folder / "backend.db").string();

    long acknowledged = -1;
    {
        ServerProcess server(db);
        ASSERT_GT(server.Port(), 0);
        httplib::Client client("127.0.0.1", server.Port());
        std::string ticket = SignIn(client);
        ASSERT_FALSE(ticket.empty());

        std::mutex mutex;
        std::condition_variable progressed;
        bool writerStopped = false;
        std::thread writer([&] {
            httplib::Client saver("127.0.0.1", server.Port());
            saver.set_default_headers({{"X-Authorization", ticket}});
            std::string padding(4096, 'x');
            for (long n = 0;; ++n) {
                json body = {{"Data", {{"SaveData", std::to_string(n) + ":" + padding}}}};
                auto res = saver.Post("/Client/UpdateUserData", body.dump(), "application/json");
                std::lock_guard lock(mutex);
                if (!res || res->status != 200) {
                    writerStopped = true;  // the server is gone (or refused the save)
                    progressed.notify_all();
                    return;
                }
                acknowledged = n;
                progressed.notify_all();
            }
        });
        bool stoppedEarly = false;
        {
            // A writer that stops before the kill ends the wait too, so the test fails
            // instead of waiting for ever.
            std::unique_lock lock(mutex);
            progressed.wait(lock, [&] { return acknowledged >= 200 || writerStopped; });
            stoppedEarly = writerStopped;
        }
        int status = server.Kill(SIGKILL);
        writer.join();
        ASSERT_FALSE(stoppedEarly) << "the server stopped taking saves after " << acknowledged;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    ServerProcess restarted(db);
    ASSERT_GT(restarted.Port(), 0);
    httplib::Client client("127.0.0.1", restarted.Port());
    std::string ticket = SignIn(client);
    ASSERT_FALSE(ticket.empty());
    auto res = client.Post("/Client/GetUserData", {{"X-Authorization", ticket}},
                           json{{"Keys", {"SaveData"}}}.dump(), "application/json");
    ASSERT_TRUE(res);
    std::string saved = json::parse(res->body)["data"]["Data"]["SaveData"]["Value"];
    long counter = std::stol(saved.substr(0, saved.find(':')));
    // The write in flight at the kill may have committed without its answer arriving.
    EXPECT_GE(counter, acknowledged);
    EXPECT_LE(counter, acknowledged + 1);
    EXPECT_EQ(saved.size(), saved.find(':') + 1 + 4096);
    // SIGTERM ends the server gracefully: it finishes and exits with 0.
    int status = restarted.Kill(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::filesystem::remove_all(folder);
}

}  // namespace
