#pragma once
// Writes the log's lines to a file descriptor from a thread of its own, many lines to a write:
// the threads that log (the HTTP front's I/O threads among them) only append to a buffer and
// never wait for the file or the terminal. A line is written whole, and lines are written in
// the order they were given. When the buffer holds `maxBufferedBytes` the writers wait for it
// to drain rather than lose lines. Destroying the writer writes what is still buffered.
// Thread-safe.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace server::monitor {

class LogWriter {
public:
    // Does not own `fd` (standard error: 2).
    explicit LogWriter(int fd, std::size_t maxBufferedBytes = 4 << 20);
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    void Append(std::string_view line);

private:
    void Run();

    int fd_;
    std::size_t maxBuffered_;
    std::mutex mutex_;
    std::condition_variable wake_;     // the writer: lines to write, or stopping
    std::condition_variable drained_;  // the loggers: room in the buffer
    std::string buffer_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server::monitor
