/*
 * Puts an IdentityProvider behind an httplib server, plain or TLS. The constructor picks the
 * server, sets its limits, installs one handler for GET and POST on whatever path, binds the port
 * and only then starts a thread that accepts connections. The handler passes the request to
 * provider.Handle and its answer back, so routing stays with the provider. Stop ends the accepting
 * loop; Wait and the destructor join the thread.
 */
#include "server/social/ProviderHttpServer.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

#include "server/social/IdentityProvider.h"

namespace server::social {

struct ProviderHttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};

ProviderHttpServer::ProviderHttpServer(IdentityProvider& provider, const std::string& host,
                                       int port, const std::string& tlsCertFile,
                                       const std::string& tlsKeyFile)
    : impl_(std::make_unique<Impl>()) {
    // One path without the other is refused rather than falling back to plain HTTP.
    if (tlsCertFile.empty() != tlsKeyFile.empty()) {
        throw std::runtime_error("TLS needs both a certificate and its key");
    }
    if (!tlsCertFile.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(tlsCertFile.c_str(), tlsKeyFile.c_str());
        if (!tls->is_valid()) {
            throw std::runtime_error("cannot read the certificate " + tlsCertFile + " or its key");
        }
        impl_->server = std::move(tls);
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& http = *impl_->server;
    http.set_payload_max_length(64 * 1024);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    auto serve = [&provider](const httplib::Request& request, httplib::Response& response) {
        const ProviderAnswer answer =
            provider.Handle(request.method, request.target,
                            request.get_header_value("Authorization"), request.body);
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
    };
    http.Get(".*", serve);
    http.Post(".*", serve);
    // Binding happens here, on the caller's thread, so a taken port is an exception from the
    // constructor and port() is already right when it returns: 0 becomes the port the system
    // chose, 8080 stays 8080 or becomes -1 on failure.
    impl_->port =
        port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
    if (impl_->port <= 0) {
        throw std::runtime_error("the social network cannot listen on " + host + ":" +
                                 std::to_string(port));
    }
    impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
}

ProviderHttpServer::~ProviderHttpServer() {
    Stop();
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

int ProviderHttpServer::port() const {
    return impl_->port;
}

void ProviderHttpServer::Wait() {
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

void ProviderHttpServer::Stop() {
    impl_->server->stop();
}

}  // namespace server::social
