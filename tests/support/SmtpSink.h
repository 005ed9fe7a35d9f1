#pragma once
// Test support: a real SMTP server on a loopback port (tests/support/smtp_sink.py, on Debian's
// python3-aiosmtpd), started by the constructor and stopped by `Stop` or the destructor. Every
// mail it takes lands in its folder as one file; `WaitForMails` watches the folder (inotify)
// until the mails are there or the deadline passes, so a test waits for the delivery itself,
// never for a guessed time.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class SmtpSink {
public:
    struct Options {
        int port = 0;  // 0: a port the kernel picks
        // When set, a client must sign in with these before it may send.
        std::string user;
        std::string password;
    };

    // Throws std::runtime_error when the server does not listen within a few seconds.
    SmtpSink(std::filesystem::path folder, const Options& options);
    explicit SmtpSink(std::filesystem::path folder);
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    int port() const { return port_; }
    std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
    // Stops the server; its port then refuses connections. The mails stay in the folder.
    void Stop();

    // The mails taken so far, oldest first: each the envelope's X-Envelope-From,
    // X-Envelope-To and X-Auth-Login lines, then the message as the client sent it.
    std::vector<std::string> Mails() const;
    // Waits until at least `count` mails are there (or `deadline` passed); answers all.
    std::vector<std::string> WaitForMails(std::size_t count, std::chrono::milliseconds deadline);

    // The value of the first header line `name` of a mail ("" when it has none).
    static std::string Header(const std::string& mail, const std::string& name);

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
