// A player of a real quorvale-server over HTTP on loopback, whose mail leaves through a real SMTP
// relay (tests/support/SmtpSink): the landing page's "Play as guest" opens the account panel,
// which signs in as the device's guest account; the referral link goes to the clipboard; an
// e-mail and a password turn the guest account into an e-mail account; "PLAY" goes on to the
// board as that player. Then, on another device, the recovery form refuses text that is no
// address, the recovery mail arrives at the relay, a wrong code is refused, the mailed code sets
// a new password, and the sign-in form takes it for the same player. Screenshots of the panel,
// the shared link, the credentials form, each recovery error line and the sign-in after it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/driver/DriverTestBase.h"
#include "tests/support/SmtpSink.h"

namespace driver_tests {
namespace {

using nlohmann::json;

// `quorvale-server serve` with the sink as its relay, on a loopback port of its own choosing.
class MailingServer {
public:
    // `listen` is the address to serve on; port 0 lets the server choose one.
    MailingServer(const std::filesystem::path& folder, const std::string& relayUrl,
                  const std::string& listen = "127.0.0.1:0") {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        const std::string db = (folder / "server.sqlite").string();
        const std::string log = (folder / "server.log").string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) {
                dup2(err, STDERR_FILENO);
            }
            close(out[0]);
            close(out[1]);
            execl(QUORVALE_SERVER_BINARY, QUORVALE_SERVER_BINARY, "serve", "--db", db.c_str(),
                  "--listen", listen.c_str(), "--assets", QUORVALE_ASSETS_DIR, "--password-cost",
                  "min", "--no-request-log", "--smtp-url", relayUrl.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* from = fdopen(out[0], "r");
        char line[256] = {};
        if (from != nullptr && std::fgets(line, sizeof line, from) != nullptr) {
            const std::string text = line;
            if (text.rfind("listening on ", 0) == 0) {
                port_ = std::atoi(text.c_str() + text.rfind(':') + 1);
            }
        }
        if (from != nullptr) {
            std::fclose(from);
        }
    }
    ~MailingServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    MailingServer(const MailingServer&) = delete;
    MailingServer& operator=(const MailingServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

class AccountDriverTest : public DriverTestBase {
protected:
    AccountDriverTest() : DriverTestBase("quorvale-account") {}

    void Type(const std::string& name, const std::string& text) {
        Expect(session_->Send({{"cmd", "type"}, {"name", name}, {"text", text}}));
    }
    void Clear(const std::string& name) {
        const std::string text = session_->FindName(name).value("text", "");
        Type(name, "");
        for (std::size_t i = 0; i < text.size(); ++i) {
            Expect(session_->Send({{"cmd", "key"}, {"key", "backspace"}}));
        }
    }
    // Settles the answers of a networked backend: frames run until `done` holds or 10 s of
    // simulated time went by.
    json WaitFor(const std::function<bool(const json&)>& done) {
        json state = State();
        for (int i = 0; i < 100 && !done(state); ++i) {
            Expect(session_->Advance(0.1));
            state = State();
        }
        return state;
    }
};

TEST_F(AccountDriverTest, AGuestKeepsTheAccountWithAnEmailAndTheMailedCodeSetsANewPassword) {
    testsupport::SmtpSink sink(folder_ / "sink");
    MailingServer server(folder_, sink.url());
    ASSERT_GT(server.port(), 0);
    gameArgs_ = {"--backend", server.url()};

    // The guest on the first device.
    Open("LandingScene");
    Expect(session_->Advance(0.5));
    Click("Play As Guest", 0.3);
    json state = WaitFor([](const json& s) { return s.value("screen", json()) == "main"; });
    ASSERT_EQ(state["scene"], "AccountPanel") << state.dump();
    const std::string guest = state["panel"]["player"];
    ASSERT_FALSE(guest.empty());
    EXPECT_EQ(state["playerId"], guest);
    EXPECT_EQ(state["panel"]["addMoreInfo"], true);
    EXPECT_EQ(state["panel"]["friends"], "Friendlist:   ");
    Screenshot("panel-main");

    Click("Share Button", 0.3);
    const json events = session_->Send({{"cmd", "events"}, {"since", 0}});
    bool copied = false;
    for (const json& e : events["events"]) {
        copied =
            copied || (e["kind"] == "clipboard" &&
                       e["data"]["text"] == "https://quorvale.example/Regpage/index.html#" + guest);
    }
    EXPECT_TRUE(copied) << events.dump();
    EXPECT_EQ(State()["panel"]["notice"], "Link copied. Paste it to a friend.");
    Screenshot("panel-shared");

    Click("Add Login Button", 0.3);
    Type("Add User Name", "kit");
    Type("Add Email", "kit@example.com");
    Type("Add Password", "secret11");
    Screenshot("panel-add-login");
    Click("Add Login Submit", 0.3);
    state = WaitFor([](const json& s) { return s.value("screen", json()) == "main"; });
    EXPECT_EQ(state["panel"]["status"], nullptr) << state.dump();

    Click("Play Button", 0.3);
    state = WaitFor([](const json& s) { return s.value("state", json()).is_string(); });
    EXPECT_EQ(state["scene"], "MainGameBoard");
    EXPECT_EQ(state["playerId"], guest);
    Expect(session_->Send({{"cmd", "quit"}}));
    EXPECT_EQ(session_->ExitCode(), 0);
    session_.reset();

    // The same player on another device, who forgot the password.
    std::filesystem::create_directories(folder_ / "second");
    session_ = std::make_unique<DriverSession>("LandingScene", folder_ / "second", 7,
                                               QUORVALE_BINARY, gameArgs_);
    Expect(session_->Advance(0.5));
    Click("To Sign In");
    Click("To Recovery");
    Type("Recovery Email", "kit-at-example.com");
    Click("Recovery Button", 0.3);
    state = WaitFor([](const json& s) { return !s["landing"]["recoveryError"].is_null(); });
    EXPECT_EQ(state["landing"]["recoveryError"], "Email address is not valid");
    Screenshot("recovery-error");

    Clear("Recovery Email");
    Type("Recovery Email", "kit@example.com");
    Click("Recovery Button", 0.3);
    state = WaitFor([](const json& s) { return s.value("screen", json()) == "recoverySent"; });
    ASSERT_EQ(state["screen"], "recoverySent");
    auto mails = sink.WaitForMails(1, std::chrono::seconds(10));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(testsupport::SmtpSink::Header(mails[0], "X-Envelope-To"), "kit@example.com");
    const std::string& mail = mails[0];
    const std::string code = mail.substr(mail.find("code is ") + 8, 64);

    Type("Reset Code", std::string(64, '0'));
    Type("Reset Password", "newpass22");
    Click("Reset Button", 0.3);
    state = WaitFor([](const json& s) { return !s["landing"]["resetError"].is_null(); });
    EXPECT_EQ(state["landing"]["resetError"], "The reset code is not valid or has expired");
    Screenshot("reset-error");

    Clear("Reset Code");
    Type("Reset Code", code);
    Click("Reset Button", 0.3);
    state = WaitFor([](const json& s) { return s.value("screen", json()) == "login"; });
    ASSERT_EQ(state["screen"], "login") << state.dump();
    EXPECT_EQ(session_->FindName("Login Email")["text"], "kit@example.com");
    Screenshot("signin-after-reset");
    Type("Login Password", "newpass22");
    Click("Login Button", 0.3);
    state = WaitFor([](const json& s) { return s.value("screen", json()) == "signedIn"; });
    EXPECT_EQ(state["screen"], "signedIn");
    EXPECT_EQ(state["playerId"], guest);
}

TEST_F(AccountDriverTest, TheLandingPageSaysWhenTheServiceIsGoneAndClearsWhenItIsBack) {
    testsupport::SmtpSink sink(folder_ / "sink");
    std::optional<MailingServer> server;
    server.emplace(folder_, sink.url());
    const int port = server->port();
    ASSERT_GT(port, 0);
    gameArgs_ = {"--backend", server->url()};
    const auto shown = [this] {
        const json found =
            session_->Send({{"cmd", "find"}, {"path", "Connectivity/PopUp"}})["node"];
        return found.is_object() && found.value("active", false);
    };
    const auto waitPopup = [&](bool wanted) {
        for (int i = 0; i < 120 && shown() != wanted; ++i) {
            Expect(session_->Advance(0.1));
        }
        return shown() == wanted;
    };

    Open("LandingScene");
    Expect(session_->Advance(6.0));
    EXPECT_FALSE(shown()) << "the service answers";
    Click("To Sign In", 0.3);
    Type("Login Email", "lee@example.com");

    server.reset();
    EXPECT_TRUE(waitPopup(true)) << "no popup while the service was gone";
    Screenshot("landing-no-connection");

    server.emplace(folder_, sink.url(), "127.0.0.1:" + std::to_string(port));
    ASSERT_EQ(server->port(), port);
    EXPECT_TRUE(waitPopup(false)) << "the popup stayed";
    EXPECT_EQ(State()["screen"], "login") << "the form the player was on";
    EXPECT_EQ(session_->FindName("Login Email")["text"], "lee@example.com");
}

}  // namespace
}  // namespace driver_tests
