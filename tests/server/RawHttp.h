#pragma once
// HTTP/1.1 spoken byte by byte over a plain loopback socket, for what a library client will not
// send: pipelined requests, malformed or doubled headers, chunked and compressed bodies, a
// request trickled or left unfinished. Every wait is bounded by a time-out.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server::test {

struct RawAnswer {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string Header(const std::string& lowerName) const;
};

class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // False when the bytes could not all be written (the server closed the connection).
    bool Send(std::string_view bytes);
    // The next answer on the connection; none when it closed or nothing came in time.
    std::optional<RawAnswer> Read(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Whether the server closed the connection within the time-out (bytes before the close,
    // such as an answer, are read and dropped).
    bool ClosedByServer(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    bool Fill(std::chrono::steady_clock::time_point deadline);
    int fd_ = -1;
    std::string pending_;
    bool eof_ = false;
};

// A request's bytes: `POST /Client/<operation>` with the body as it stands (already encoded),
// a Content-Length unless `extraHeaders` frames the body itself, and the ticket when not empty.
std::string PostText(const std::string& operation, const std::string& body,
                     const std::string& ticket = "", const std::string& extraHeaders = "");
// The body in chunks of `chunkSize` bytes, with the closing chunk.
std::string Chunked(const std::string& body, std::size_t chunkSize);
std::string Gzip(const std::string& body);

}  // namespace server::test
