/*
 * Moves log lines from many threads to one descriptor by swapping buffers. `Append` adds under the
 * lock; `Run` takes the whole buffer and writes it with the lock released.
 */
#include "server/monitor/LogWriter.h"

#include <unistd.h>

#include <cerrno>

namespace server::monitor {

LogWriter::LogWriter(int fd, std::size_t maxBufferedBytes)
    : fd_(fd), maxBuffered_(maxBufferedBytes), thread_([this] { Run(); }) {}

LogWriter::~LogWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void LogWriter::Append(std::string_view line) {
    std::unique_lock lock(mutex_);
    // Checks the size before adding, so the buffer may pass the limit by a line. Stopping also
    // ends the wait.
    drained_.wait(lock, [&] { return buffer_.size() < maxBuffered_ || stopping_; });
    const bool wasEmpty = buffer_.empty();
    buffer_ += line;
    lock.unlock();
    // The thread sleeps only on an empty buffer, so only the first line needs to wake it.
    if (wasEmpty) {
        wake_.notify_one();
    }
}

void LogWriter::Run() {
    std::string writing;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return !buffer_.empty() || stopping_; });
        if (buffer_.empty()) {
            return;  // stopping, and everything is written
        }
        // Hands back the emptied string, whose storage can be used again.
        writing.swap(buffer_);
        lock.unlock();
        drained_.notify_all();
        std::size_t done = 0;
        while (done < writing.size()) {
            ssize_t n = ::write(fd_, writing.data() + done, writing.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;  // a closed or full descriptor: the log cannot stop the server
            }
            done += static_cast<std::size_t>(n);
        }
        writing.clear();
        lock.lock();
    }
}

}  // namespace server::monitor
