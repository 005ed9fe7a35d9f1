/*
 * Runs an SMTP server as a child process and reads the mails it leaves as files. The constructor
 * forks, starts the Python script and blocks until the child reports its port on a pipe; Stop ends
 * the child and reaps it. Mails reads the folder afresh on each call, and WaitForMails repeats
 * that whenever inotify reports a file moved in.
 */
#include "tests/support/SmtpSink.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace {

constexpr std::chrono::seconds START_DEADLINE{10};

// Clamped at 0 because poll takes a negative timeout as "wait forever".
int MillisecondsLeft(std::chrono::steady_clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

}  // namespace

SmtpSink::SmtpSink(std::filesystem::path folder) : SmtpSink(std::move(folder), Options()) {}

SmtpSink::SmtpSink(std::filesystem::path folder, const Options& options)
    : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string port = std::to_string(options.port);
    const std::string dir = folder_.string();
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (options.user.empty()) {
            execl("/usr/bin/python3", "python3", QUORVALE_SMTP_SINK, dir.c_str(), port.c_str(),
                  static_cast<char*>(nullptr));
        } else {
            execl("/usr/bin/python3", "python3", QUORVALE_SMTP_SINK, dir.c_str(), port.c_str(),
                  options.user.c_str(), options.password.c_str(), static_cast<char*>(nullptr));
        }
        // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early gives end of file on the pipe,
    // and the loop below ends without waiting out the deadline.
    close(out[1]);
    // The first line, "port N", says it listens.
    const auto end = std::chrono::steady_clock::now() + START_DEADLINE;
    std::string line;
    char c = 0;
    pollfd waiting{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&waiting, 1, MillisecondsLeft(end)) > 0 &&
           read(out[0], &c, 1) == 1) {
        line += c;
    }
    close(out[0]);
    if (line.rfind("port ", 0) != 0) {
        Stop();
        throw std::runtime_error("the SMTP sink did not start (python3-aiosmtpd installed?)");
    }
    // For "port 2525\n" the substring is "2525\n", and stoi stops at the newline.
    port_ = std::stoi(line.substr(5));
}

SmtpSink::~SmtpSink() {
    Stop();
}

void SmtpSink::Stop() {
    // Makes a second call harmless, as when the destructor runs after an explicit Stop.
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the child to exit, which also keeps it from staying behind as a zombie.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::vector<std::string> SmtpSink::Mails() const {
    std::vector<std::pair<int, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        if (entry.path().extension() == ".eml") {
            // The file's stem must be a number. Sorting on it as an int puts 2.eml before 10.eml,
            // which sorting by path would reverse.
            files.emplace_back(std::stoi(entry.path().stem().string()), entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> mails;
    for (const auto& [n, path] : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        mails.push_back(text.str());
    }
    return mails;
}

std::vector<std::string> SmtpSink::WaitForMails(std::size_t count,
                                                std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder_.c_str(), IN_MOVED_TO) < 0) {
        throw std::runtime_error("cannot watch the sink's folder");
    }
    // Watched before the first look, so a mail that lands in between still wakes the wait.
    auto mails = Mails();
    while (mails.size() < count) {
        pollfd waiting{watch, POLLIN, 0};
        if (poll(&waiting, 1, MillisecondsLeft(end)) <= 0) {
            break;
        }
        char events[4096];
        // Empties the queue, since events left in it would make the next poll return at once.
        // Draining before Mails() matters: a mail that lands during the look queues a new event.
        while (read(watch, events, sizeof events) > 0) {
        }
        mails = Mails();
    }
    close(watch);
    return mails;
}

std::string SmtpSink::Header(const std::string& mail, const std::string& name) {
    std::istringstream lines(mail);
    std::string line;
    const std::string prefix = name + ": ";
    // Headers end at the first blank line. getline removes only the "\n", so with CRLF endings
    // that line arrives as "\r". The name is matched with its case, and a folded value yields its
    // first line only.
    while (std::getline(lines, line) && line != "\r" && !line.empty()) {
        if (line.rfind(prefix, 0) == 0) {
            std::string value = line.substr(prefix.size());
            if (!value.empty() && value.back() == '\r') {
                value.pop_back();
            }
            return value;
        }
    }
    return {};
}

}  // namespace testsupport
