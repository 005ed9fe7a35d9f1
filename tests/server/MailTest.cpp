// Mail leaves the outbox through a real SMTP relay on loopback (tests/support/SmtpSink): the
// recovery code that arrives resets the password; a mail waits while the relay is down or
// refuses, is tried again at growing intervals and given up once its code has expired; the
// relay's password reaches no log, no stored error and no mail.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "server/mail/OutboxMailer.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/SmtpSink.h"

namespace server::test {
namespace {

using mail::OutboxMailer;
using mail::RelaySettings;
using mail::SmtpRelay;
using testsupport::SmtpSink;

// Checks mail delivery at three levels. The MailTest cases put an OutboxMailer on the fixture's
// store and mostly call RunPass by hand, moving now_ to the next retry time so that no real
// waiting is needed; only the first one uses Start and the wake-up. MailMessageTest calls the
// message builder and the relay's constructor directly. The last test runs the server program as a
// child process and learns its port through a pipe. SmtpSink plays the relay wherever mail is
// sent, and CodeOf takes the reset code out of what it received.
constexpr auto DELIVERY_DEADLINE = std::chrono::seconds(10);
constexpr const char* RELAY_USER = "quorvale-mailer";
constexpr const char* RELAY_PASSWORD = "relay-Secret-8841";

// The 64-hex-digit code a recovery mail carries.
std::string CodeOf(const std::string& mail) {
    // The phrase is eight characters long, so at + 8 is the code's first digit. A mail without the
    // phrase gives an empty string and a cut-off code a shorter one, which a check for 64
    // characters catches.
    auto at = mail.find("code is ");
    return at == std::string::npos ? std::string() : mail.substr(at + 8, 64);
}

// Adds a mailer to the fixture's server. No mailer exists until a test calls UseRelay, and a
// second call swaps relay and mailer while the outbox keeps its mails.
class MailTest : public ServerFixture {
protected:
    void AdjustSettings(Settings& settings) override {
        // Looks at mailer_ at each call instead of capturing a mailer, so it reaches whichever one
        // UseRelay made last and does nothing while there is none.
        settings.mailQueued = [this] {
            if (mailer_) {
                mailer_->Wake();
            }
        };
        // Copied for UseRelay, which builds its mailers from these settings later.
        settings_ = settings;
    }

    void TearDown() override {
        // The mailer works on the fixture's store, so it goes before the base class takes its own
        // parts down.
        mailer_.reset();
        ServerFixture::TearDown();
    }

    // The relay and its mailer on the service's store and clock.
    void UseRelay(const std::string& url, const std::string& user = "",
                  const std::string& password = "") {
        RelaySettings relay;
        relay.url = url;
        relay.user = user;
        relay.password = password;
        relay.timeout = std::chrono::seconds(5);
        // The old mailer is destroyed before relay_ is replaced, so no mailer outlives the relay
        // it was built with.
        mailer_.reset();
        relay_ = std::make_unique<SmtpRelay>(relay);
        mailer_ = std::make_unique<OutboxMailer>(*store_, settings_, *relay_);
    }

    // ASSERT_EQ returns from this helper only. After a failure here the calling test is marked
    // failed but runs on.
    void AskRecovery(const std::string& email) {
        Reply sent = Call("SendAccountRecoveryEmail", {{"TitleId", "QRV1"}, {"Email", email}});
        ASSERT_EQ(sent.status, 200) << sent.body.dump();
    }

    store::OutboxMail Newest() {
        std::vector<store::OutboxMail> mails;
        store_->Read([&](store::Transaction& tx) { mails = tx.Outbox(1); });
        if (mails.empty()) {
            // Throws because the ASSERT macros need a function returning void; the exception fails
            // the test just the same.
            throw std::runtime_error("the outbox is empty");
        }
        return mails[0];
    }

    int SignIn(const std::string& email, const std::string& password) {
        return Call("LoginWithEmailAddress",
                    {{"TitleId", "QRV1"}, {"Email", email}, {"Password", password}})
            .status;
    }

    Settings settings_;
    std::unique_ptr<SmtpRelay> relay_;
    std::unique_ptr<OutboxMailer> mailer_;
};

TEST_F(MailTest, TheRecoveryMailArrivesAtTheRelayAndItsCodeResetsThePassword) {
    SmtpSink sink(folder_ / "sink", {0, RELAY_USER, RELAY_PASSWORD});
    UseRelay(sink.url(), RELAY_USER, RELAY_PASSWORD);
    Register("dana@example.com", "secret1", "dana");
    // The mailer waits a whole hour between passes: only the new mail's wake-up sends it.
    mailer_->Start(std::chrono::hours(1));
    AskRecovery("dana@example.com");

    auto mails = sink.WaitForMails(1, DELIVERY_DEADLINE);
    ASSERT_EQ(mails.size(), 1u);
    const std::string& mail = mails[0];
    EXPECT_EQ(SmtpSink::Header(mail, "X-Envelope-To"), "dana@example.com");
    EXPECT_EQ(SmtpSink::Header(mail, "X-Envelope-From"), "no-reply@quorvale.example");
    EXPECT_EQ(SmtpSink::Header(mail, "X-Auth-Login"), RELAY_USER);
    EXPECT_EQ(SmtpSink::Header(mail, "To"), "<dana@example.com>");
    EXPECT_EQ(SmtpSink::Header(mail, "Subject"), "Reset your Quorvale password");
    EXPECT_NE(SmtpSink::Header(mail, "Date"), "");
    EXPECT_EQ(mail.find(RELAY_PASSWORD), std::string::npos);
    const std::string code = CodeOf(mail);
    ASSERT_EQ(code.size(), 64u) << mail;

    // The sink can hold the mail before the mailer has recorded the outcome, so the stored row is
    // read only after Stop.
    mailer_->Stop();
    store::OutboxMail stored = Newest();
    EXPECT_EQ(stored.state, store::MailState::Sent);
    EXPECT_EQ(stored.sent, now_.load());
    // The count is of failed tries: a mail sent at its first try stays at 0.
    EXPECT_EQ(stored.attempts, 0);

    Reply reset = Call("ResetPassword", {{"Token", code}, {"Password", "brandnew2"}});
    ASSERT_EQ(reset.status, 200) << reset.body.dump();
    EXPECT_EQ(SignIn("dana@example.com", "secret1"), 400);
    EXPECT_EQ(SignIn("dana@example.com", "brandnew2"), 200);

    // A sent mail is never sent again.
    now_ += 24 * 60 * 60;
    EXPECT_EQ(mailer_->RunPass().sent, 0);
    EXPECT_EQ(sink.Mails().size(), 1u);
}

TEST_F(MailTest, AMailWaitsWhileTheRelayIsDownAndLeavesOnceWhenItIsBack) {
    auto sink = std::make_unique<SmtpSink>(folder_ / "sink");
    // Kept because the relay's URL is fixed in UseRelay: the sink that comes back later must
    // listen on this same port to be found.
    const int port = sink->port();
    UseRelay(sink->url());
    sink->Stop();
    Register("eli@example.com", "secret1", "eli");
    AskRecovery("eli@example.com");

    mail::MailPass down = mailer_->RunPass();
    EXPECT_EQ(down.sent, 0);
    EXPECT_EQ(down.retried, 1);
    store::OutboxMail waiting = Newest();
    EXPECT_EQ(waiting.state, store::MailState::Waiting);
    EXPECT_EQ(waiting.attempts, 1);
    EXPECT_NE(waiting.lastError, "");
    // The clock moves only when the test moves it, so the time can be compared exactly: one failed
    // try puts the next one 30 s after now_.
    EXPECT_EQ(waiting.nextAttempt, now_.load() + OutboxMailer::RetryDelay(1));
    // Not due yet: a pass before the retry time leaves it alone.
    EXPECT_EQ(mailer_->RunPass().retried, 0);

    sink = std::make_unique<SmtpSink>(folder_ / "sink", SmtpSink::Options{port, "", ""});
    // Lands exactly on nextAttempt, which shows that a mail is due at that second and not only
    // after it.
    now_ += OutboxMailer::RetryDelay(1);
    EXPECT_EQ(mailer_->RunPass().sent, 1);
    auto mails = sink->WaitForMails(1, DELIVERY_DEADLINE);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(Newest().state, store::MailState::Sent);
    EXPECT_EQ(Newest().lastError, "");
    ASSERT_EQ(
        Call("ResetPassword", {{"Token", CodeOf(mails[0])}, {"Password", "brandnew2"}}).status,
        200);
    EXPECT_EQ(SignIn("eli@example.com", "brandnew2"), 200);
    EXPECT_EQ(mailer_->RunPass().sent, 0);
}

TEST_F(MailTest, TriesSpreadOutAndAMailIsGivenUpOnceItsCodeHasExpired) {
    struct Case {
        std::int64_t attempts;
        std::int64_t delay;
    };
    // The delay doubles from 30 s and stops at 900: a sixth failure would give 30 * 32 = 960,
    // which the limit cuts to 900, and the fortieth still gives 900.
    const Case delays[] = {{1, 30}, {2, 60}, {3, 120}, {4, 240}, {5, 480}, {6, 900}, {40, 900}};
    for (const Case& c : delays) {
        EXPECT_EQ(OutboxMailer::RetryDelay(c.attempts), c.delay) << c.attempts;
    }

    SmtpSink sink(folder_ / "sink");
    UseRelay(sink.url());
    sink.Stop();
    Register("fin@example.com", "secret1", "fin");
    AskRecovery("fin@example.com");
    const std::int64_t queued = now_.load();
    store::OutboxMail mail = Newest();
    int passes = 0;
    // The bound of 50 passes makes a mailer that never gives up fail the checks below instead of
    // looping for ever.
    while (mail.state == store::MailState::Waiting && passes < 50) {
        // Jumps straight to the next try. The max keeps the clock from running backwards if that
        // time is already past.
        now_ = std::max(now_.load(), mail.nextAttempt);
        mailer_->RunPass();
        mail = Newest();
        ++passes;
    }
    // Tried at 0, 30, 90, 210, 450, 930, 1830 and 2730 s; a ninth try would come after the
    // code's hour.
    EXPECT_EQ(mail.state, store::MailState::GivenUp);
    EXPECT_EQ(mail.attempts, 8);
    EXPECT_EQ(now_.load() - queued, 2730);
    now_ += 24 * 60 * 60;
    EXPECT_EQ(mailer_->RunPass().retried, 0);
    EXPECT_EQ(Newest().attempts, 8);
}

TEST_F(MailTest, ARelayThatRefusesTheSignInKeepsTheMailAndNoErrorHoldsThePassword) {
    SmtpSink sink(folder_ / "sink", {0, RELAY_USER, RELAY_PASSWORD});
    const std::string wrong = "wrong-Secret-5512";
    UseRelay(sink.url(), RELAY_USER, wrong);
    Register("gus@example.com", "secret1", "gus");
    AskRecovery("gus@example.com");

    mail::MailPass refused = mailer_->RunPass();
    EXPECT_EQ(refused.retried, 1);
    store::OutboxMail mail = Newest();
    EXPECT_EQ(mail.state, store::MailState::Waiting);
    // 535 is SMTP's reply code for failed authentication; the stored error keeps it, so the cause
    // can be read from the outbox.
    EXPECT_NE(mail.lastError.find("535"), std::string::npos) << mail.lastError;
    EXPECT_EQ(mail.lastError.find(wrong), std::string::npos);
    // The error is reported in two places, the stored mail and the result of the pass, and each is
    // checked for the password.
    EXPECT_EQ(refused.lastError.find(wrong), std::string::npos);
    EXPECT_TRUE(sink.Mails().empty());

    // The operator mends the password: the same mail goes at its next try.
    UseRelay(sink.url(), RELAY_USER, RELAY_PASSWORD);
    // The new mailer goes by the retry time stored with the mail, so the clock has to reach it
    // first.
    now_ = mail.nextAttempt;
    EXPECT_EQ(mailer_->RunPass().sent, 1);
    EXPECT_EQ(sink.WaitForMails(1, DELIVERY_DEADLINE).size(), 1u);
}

TEST(MailMessageTest, AMessageTakesNoLineBreakIntoItsHeadersAndOnlyAddresses) {
    store::OutboxMail good;
    good.id = 7;
    good.to = "hana@example.com";
    good.subject = "Reset your Quorvale password";
    good.body = "First line.\nSecond line.";
    // Falls on 15 January 2027, 08:00:00 UTC, the date expected below.
    good.time = 1'800'000'000;
    const std::string text = SmtpRelay::Message(good, "no-reply@quorvale.example", good.time);
    // Searching backwards from position 0 can match only there, so this asks whether the text
    // starts with the Date header.
    EXPECT_EQ(text.rfind("Date: Fri, 15 Jan 2027 08:00:00 +0000\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nSubject: Reset your Quorvale password\r\n"), std::string::npos);
    // The empty line ends the headers. The body's lone \n becomes \r\n, and the last line, given
    // without a break, gets one too.
    EXPECT_NE(text.find("\r\n\r\nFirst line.\r\nSecond line.\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("line.\nSecond"), std::string::npos);

    struct Case {
        const char* name;
        const char* to;
        const char* subject;
        const char* from;
    };
    // Each case has one bad field and sound values in the others, so the exception can come only
    // from the field its name describes.
    const Case refused[] = {
        {"a header smuggled into the recipient", "a@example.com\r\nBcc: b@example.com", "Hi",
         "no-reply@quorvale.example"},
        {"a recipient with no @", "nobody", "Hi", "no-reply@quorvale.example"},
        {"a recipient that closes the bracket", "a@example.com> <b@example.com", "Hi",
         "no-reply@quorvale.example"},
        {"a line break in the subject", "a@example.com", "Hi\nBcc: b@example.com",
         "no-reply@quorvale.example"},
        {"a sender in brackets", "a@example.com", "Hi", "<no-reply@quorvale.example>"},
    };
    for (const Case& c : refused) {
        store::OutboxMail mail = good;
        mail.to = c.to;
        mail.subject = c.subject;
        EXPECT_THROW(SmtpRelay::Message(mail, c.from, good.time), std::invalid_argument) << c.name;
    }

    // A URL with credentials in it, one with another scheme and one with no scheme are refused on
    // construction, before any mail is tried.
    const char* badRelays[] = {"smtp://user:pw@relay.example:25", "http://relay.example:25",
                               "relay.example:25"};
    for (const char* url : badRelays) {
        RelaySettings relay;
        relay.url = url;
        // The braces matter: SmtpRelay(relay) as a statement would declare a new variable called
        // relay instead of passing the settings.
        EXPECT_THROW(SmtpRelay{relay}, std::invalid_argument) << url;
    }
}

// quorvale-server serve with a relay, as an operator runs it: the password from the
// environment, the log read afterwards.
TEST(MailServeTest, ServeSendsTheRecoveryMailThroughItsRelayAndLogsNoPassword) {
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() /
                  ("quorvale-mail-serve-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    SmtpSink sink(folder / "sink", {0, RELAY_USER, RELAY_PASSWORD});
    const std::string db = (folder / "backend.db").string();
    const std::string logFile = (folder / "server.log").string();
    const std::string relayUrl = sink.url();

    // Carries the child's standard output, where the server prints its address; its standard error
    // goes to the log file.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(log, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        // Set in the child alone, so the test's own environment stays as it was and the password
        // doesn't appear among the arguments.
        setenv("QUORVALE_SMTP_PASSWORD", RELAY_PASSWORD, 1);
        execl(QUORVALE_SERVER_EXE, QUORVALE_SERVER_EXE, "serve", "--db", db.c_str(), "--listen",
              "127.0.0.1:0", "--password-cost", "min", "--assets", QUORVALE_ASSETS_DIR,
              "--smtp-url", relayUrl.c_str(), "--smtp-user", RELAY_USER, "--mail-from",
              "accounts@quorvale.example", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process.
        _exit(127);
    }
    // With this end still open here, fgets would wait for ever if the child died before printing,
    // as the pipe would never report its end.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[128] = {};
    int port = 0;
    if (fgets(line, sizeof line, lines) != nullptr) {
        std::string text(line);
        port = std::stoi(text.substr(text.rfind(':') + 1));
    }
    // Closes out[0] as well, which fdopen took over.
    fclose(lines);
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    auto post = [&](const char* operation, const nlohmann::json& body) {
        auto res = client.Post((std::string("/Client/") + operation).c_str(), body.dump(),
                               "application/json");
        // No answer counts as status 0, which can't equal an expected 200.
        return res ? res->status : 0;
    };
    EXPECT_EQ(post("RegisterPlayFabUser", {{"TitleId", "QRV1"},
                                           {"Email", "ines@example.com"},
                                           {"Password", "secret1"},
                                           {"Username", "ines"}}),
              200);
    EXPECT_EQ(
        post("SendAccountRecoveryEmail", {{"TitleId", "QRV1"}, {"Email", "ines@example.com"}}),
        200);
    auto mails = sink.WaitForMails(1, DELIVERY_DEADLINE);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(SmtpSink::Header(mails[0], "X-Envelope-From"), "accounts@quorvale.example");
    EXPECT_EQ(SmtpSink::Header(mails[0], "X-Auth-Login"), RELAY_USER);
    EXPECT_EQ(post("ResetPassword", {{"Token", CodeOf(mails[0])}, {"Password", "brandnew2"}}), 200);
    EXPECT_EQ(post("LoginWithEmailAddress",
                   {{"TitleId", "QRV1"}, {"Email", "ines@example.com"}, {"Password", "brandnew2"}}),
              200);

    kill(pid, SIGTERM);
    int status = 0;
    // Waits until the server has exited, so its log is complete before it is read and its files
    // are no longer in use when the folder is removed.
    waitpid(pid, &status, 0);
    std::ifstream in(logFile);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("\"sent\":\"1\""), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find(RELAY_PASSWORD), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace server::test
