/*
 * Drives an HTTP server on loopback with blocking sockets and times it. RunPhase gives each client
 * thread its own LoadConnection, whose Exchange writes a ready-made request and reads exactly one
 * answer. A connection opens at its first use and again after Exchange has closed it, so a caller
 * just calls again after a failure. Bytes read past one answer stay buffered for the next on the
 * same socket. The threads fill separate latency lists, merged and sorted once all threads are
 * joined.
 */
#include "bench/server/LoadClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

namespace bench {

using Clock = std::chrono::steady_clock;

LoadConnection::LoadConnection(int port, std::chrono::seconds timeout)
    : port_(port), timeout_(timeout) {}

LoadConnection::~LoadConnection() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool LoadConnection::Connect() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The limit holds for each send or recv call, not for a whole exchange: an answer that
    // trickles in can take longer in total.
    timeval tv{static_cast<time_t>(timeout_.count()), 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    // Without it the kernel may hold back a small write until earlier bytes are acknowledged,
    // which would show up in the latencies.
    int yes = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    // A failed exchange leaves its buffer as it was, so the remains of a broken answer must go
    // before the new socket's first answer is parsed.
    pending_.clear();
    return true;
}

int LoadConnection::Exchange(const std::string& request, std::string* body) {
    if (fd_ < 0 && !Connect()) {
        return 0;
    }
    auto fail = [this] {
        ::close(fd_);
        fd_ = -1;
        return 0;
    };
    for (std::size_t sent = 0; sent < request.size();) {
        ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return fail();
        }
        sent += static_cast<std::size_t>(n);
    }
    char chunk[65536];
    std::size_t headerEnd;
    while ((headerEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return fail();
        }
        pending_.append(chunk, static_cast<std::size_t>(n));
    }
    // The status follows the nine characters of "HTTP/1.1 ", so "HTTP/1.1 200 OK" gives 200.
    int status = std::atoi(pending_.c_str() + 9);
    std::size_t length = 0;
    // Leaving out the first letter matches it in either case. A hit past headerEnd lies in the
    // body and is ignored, which leaves the length 0. The 14 added below skips the name and its
    // colon.
    std::size_t at = pending_.find("ontent-Length:");
    if (at == std::string::npos) {
        at = pending_.find("ontent-length:");
    }
    if (at != std::string::npos && at < headerEnd) {
        length = std::strtoul(pending_.c_str() + at + 14, nullptr, 10);
    }
    // npos is the largest size_t, so a missing header compares as false.
    const bool closing = pending_.find("onnection: close") < headerEnd;
    while (pending_.size() < headerEnd + 4 + length) {
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return fail();
        }
        pending_.append(chunk, static_cast<std::size_t>(n));
    }
    if (body != nullptr) {
        *body = pending_.substr(headerEnd + 4, length);
    }
    pending_.erase(0, headerEnd + 4 + length);
    // The answer is complete, so its status still counts; only the socket is dropped, and the next
    // call connects anew.
    if (closing) {
        fail();
    }
    return status;
}

bool LoadConnection::Send(const std::string& bytes) {
    if (fd_ < 0 && !Connect()) {
        return false;
    }
    for (std::size_t sent = 0; sent < bytes.size();) {
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string PostRequest(const std::string& operation, const std::string& body,
                        const std::string& ticket) {
    std::string text = "POST /Client/" + operation +
                       " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    if (!ticket.empty()) {
        text += "X-Authorization: " + ticket + "\r\n";
    }
    return text + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

PhaseResult RunPhase(int port, int connections, int perConnection,
                     const std::function<bool(LoadConnection&, int, int)>& operation,
                     std::chrono::seconds deadline, const std::atomic<bool>* stop) {
    // Sized once, before the threads start, so each can append to its own list without a lock.
    std::vector<std::vector<double>> latencies(connections);
    std::atomic<std::size_t> failures{0};
    std::mutex cpuMutex;
    double clientCpu = 0;
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto end = start + deadline;
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            LoadConnection connection(port, std::chrono::seconds(10));
            latencies[c].reserve(static_cast<std::size_t>(std::min(perConnection, 100000)));
            // The deadline and the stop flag are looked at between operations only; one under way
            // is finished first.
            for (int i = 0; i < perConnection && Clock::now() < end &&
                            (stop == nullptr || !stop->load(std::memory_order_relaxed));
                 ++i) {
                auto begin = Clock::now();
                if (!operation(connection, c, i)) {
                    // A failed operation uses up its turn but leaves no latency: the operation
                    // count and the percentiles cover successes only.
                    ++failures;
                    continue;
                }
                latencies[c].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
            }
            timespec cpu{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            std::lock_guard lock(cpuMutex);
            clientCpu += static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9;
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    PhaseResult result;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) {
        all.insert(all.end(), l.begin(), l.end());
    }
    std::sort(all.begin(), all.end());
    result.operations = all.size();
    result.failures = failures;
    result.clientCpuSeconds = clientCpu;
    if (!all.empty()) {
        // For 200 latencies these are the indexes 100 and 198; for a single one, both are 0.
        result.p50Ms = all[all.size() / 2];
        result.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
        result.maxMs = all.back();
    }
    return result;
}

}  // namespace bench
