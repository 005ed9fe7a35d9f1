#pragma once
// The load generator's side: blocking keep-alive HTTP/1.1 connections on loopback that send
// prepared request bytes and read each answer by its Content-Length, and bounded phases over
// many such connections (one thread each), with every operation's latency.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bench {

class LoadConnection {
public:
    LoadConnection(int port, std::chrono::seconds timeout);
    ~LoadConnection();
    LoadConnection(const LoadConnection&) = delete;
    LoadConnection& operator=(const LoadConnection&) = delete;

    // Sends the request and reads its answer: the status, or 0 when the connection failed
    // (it reconnects on the next call).
    int Exchange(const std::string& request, std::string* body = nullptr);
    // Connects when not connected and sends the bytes without reading anything (a slow or
    // idle client's part); false when the connection failed.
    bool Send(const std::string& bytes);

private:
    bool Connect();
    int port_;
    std::chrono::seconds timeout_;
    int fd_ = -1;
    std::string pending_;
};

std::string PostRequest(const std::string& operation, const std::string& body,
                        const std::string& ticket);

struct PhaseResult {
    std::size_t operations = 0;
    std::size_t failures = 0;
    double seconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
    // CPU time of the phase's client threads, to tell the server's share of the process's.
    double clientCpuSeconds = 0;
    double PerSecond() const { return seconds > 0 ? static_cast<double>(operations) / seconds : 0; }
};

// Runs `perConnection` operations on each of `connections` threads (each its own connection);
// an operation answers false on a failure. Stops early at `deadline` after the start, or once
// `stop` (when given) is set.
PhaseResult RunPhase(int port, int connections, int perConnection,
                     const std::function<bool(LoadConnection&, int connection, int i)>& operation,
                     std::chrono::seconds deadline = std::chrono::seconds(60),
                     const std::atomic<bool>* stop = nullptr);

}  // namespace bench
