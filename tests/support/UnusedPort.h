#pragma once
// Test support: a loopback port nobody listens on. The port is bound by the kernel's choice
// and held, bound but not listening, for as long as the object lives: a connection to it is
// refused at once, and no other socket (another test's server on an ephemeral port, a
// client's own source port) can take it in the meantime, as it could once it were closed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

class ClosedLoopbackPort {
public:
    ClosedLoopbackPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (fd_ >= 0) {
                ::close(fd_);
            }
            throw std::runtime_error("cannot reserve a loopback port");
        }
        port_ = ntohs(address.sin_port);
    }
    ~ClosedLoopbackPort() { ::close(fd_); }
    ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
    ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

}  // namespace testsupport
