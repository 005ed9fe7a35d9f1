#include "server/social/ProviderHttpServer.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

#include "server/social/IdentityProvider.h"

namespace server::social {

struct ProviderHttpServer::Impl {
    httplib::Server http;
    std::thread thread;
    int port = 0;
};

ProviderHttpServer::ProviderHttpServer(IdentityProvider& provider, const std::string& host,
                                       int port)
    : impl_(std::make_unique<Impl>()) {
    impl_->http.set_payload_max_length(64 * 1024);
    impl_->http.set_read_timeout(10, 0);
    impl_->http.set_write_timeout(10, 0);
    auto serve = [&provider](const httplib::Request& request, httplib::Response& response) {
        const ProviderAnswer answer =
            provider.Handle(request.method, request.target,
                            request.get_header_value("Authorization"), request.body);
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
    };
    impl_->http.Get(".*", serve);
    impl_->http.Post(".*", serve);
    impl_->port = port == 0 ? impl_->http.bind_to_any_port(host)
                            : (impl_->http.bind_to_port(host, port) ? port : -1);
    if (impl_->port <= 0) {
        throw std::runtime_error("the social network cannot listen on " + host + ":" +
                                 std::to_string(port));
    }
    impl_->thread = std::thread([this] { impl_->http.listen_after_bind(); });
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
    impl_->http.stop();
}

}  // namespace server::social
