/*
 * Drives one HTTP connection over a loopback socket: prepared bytes go out as they are, and
 * answers are parsed from whatever comes back. Received bytes gather in `pending_` through `Fill`;
 * `Read` cuts one complete answer off the front and leaves the rest, so pipelined answers come out
 * one per call, in order. `eof_` stays set once the peer has closed, which lets `ClosedByServer`
 * tell a close from a time-out. `PostText`, `Chunked` and `Gzip` touch no socket: they build
 * request text that a test can combine, alter or cut up before sending.
 */
#include "tests/server/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

namespace server::test {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// The name is compared as given, so it must be in lower case. An absent header and an empty one
// both give an empty string.
std::string RawAnswer::Header(const std::string& lowerName) const {
    auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
}

RawConnection::RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connection throws nothing: `fd_` goes back to -1, which `Connected` reports and on
    // which the other methods return at once.
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
        return;
    }
    // Without this, small writes could be held back and merged, and a request sent in pieces would
    // not reach the server in those pieces.
    int yes = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RawConnection::Send(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        // `send` may take only part of the bytes, so the loop continues with the remainder.
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the test process.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0;
}

// Waits for and appends at most one piece of input. False means no socket, the end of the stream
// or no time left; `eof_` tells the second from the others.
bool RawConnection::Fill(std::chrono::steady_clock::time_point deadline) {
    if (fd_ < 0 || eof_) {
        return false;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        return false;
    }
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
        return false;
    }
    char chunk[65536];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        eof_ = true;  // closed, or reset
        return false;
    }
    pending_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<RawAnswer> RawConnection::Read(std::chrono::milliseconds timeout) {
    // One deadline covers head and body together, so a server that trickles bytes cannot stretch
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t end;
    while ((end = pending_.find("\r\n\r\n")) == std::string::npos) {
        if (!Fill(deadline)) {
            return std::nullopt;
        }
    }
    RawAnswer answer;
    std::string head = pending_.substr(0, end);
    std::size_t lineEnd = head.find("\r\n");
    std::string statusLine = head.substr(0, lineEnd);
    if (std::sscanf(statusLine.c_str(), "HTTP/1.%*d %d", &answer.status) != 1) {
        return std::nullopt;
    }
    // `lineEnd` is the line break before the next header. The head was cut ahead of its blank
    // line, so the last header has no break after it, and the npos found there ends the loop. A
    // repeated name keeps its last value.
    while (lineEnd != std::string::npos) {
        std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        std::string line =
            head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            answer.headers[Lower(line.substr(0, colon))] = value;
        }
    }
    // The leading "0" makes a missing header read as 0 and leaves a number unchanged ("012" is 12
    // in base 10). An answer without a length is thus taken to have no body.
    std::size_t length = std::stoul("0" + answer.Header("content-length"));
    while (pending_.size() < end + 4 + length) {
        if (!Fill(deadline)) {
            return std::nullopt;
        }
    }
    answer.body = pending_.substr(end + 4, length);
    pending_.erase(0, end + 4 + length);
    return answer;
}

bool RawConnection::ClosedByServer(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Fill(deadline)) {
        pending_.clear();
    }
    return eof_;
}

std::string PostText(const std::string& operation, const std::string& body,
                     const std::string& ticket, const std::string& extraHeaders) {
    std::string text = "POST /Client/" + operation +
                       " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    if (!ticket.empty()) {
        text += "X-Authorization: " + ticket + "\r\n";
    }
    // Both names are looked for in lower case, so any spelling in `extraHeaders` suppresses the
    // computed length. Each extra header must bring its own line break, since only the blank line
    // is added after them.
    if (Lower(extraHeaders).find("transfer-encoding") == std::string::npos &&
        Lower(extraHeaders).find("content-length") == std::string::npos) {
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return text + extraHeaders + "\r\n" + body;
}

// "hello" in chunks of 2 becomes 2, "he", 2, "ll", 1, "o" and the closing 0, with sizes in
// hexadecimal. `chunkSize` must be above zero, or `at` would never advance.
std::string Chunked(const std::string& body, std::size_t chunkSize) {
    std::string text;
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        std::size_t n = std::min(chunkSize, body.size() - at);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", n);
        text += size;
        text.append(body, at, n);
        text += "\r\n";
    }
    return text + "0\r\n\r\n";
}

std::string Gzip(const std::string& body) {
    z_stream z{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own format. The buffer is sized from `deflateBound` so that a single `deflate` call can
    // finish the stream.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(body.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace server::test
