#pragma once
// Serves an IdentityProvider over HTTP/1.1 (the API in IdentityProvider.h), for a networked
// game and for tests on loopback; over HTTPS when given a certificate and its key (anywhere but
// loopback, since users' passwords travel in the sign-in's body). The provider is not owned and
// must outlive the server. `Stop` may be called from any thread; the destructor stops too.

#include <memory>
#include <string>

namespace server::social {

class IdentityProvider;

class ProviderHttpServer {
public:
    // Listens on `host`:`port` (0: an ephemeral port) at once; with both PEM files, over TLS.
    // Throws std::runtime_error when it cannot bind or read the certificate.
    ProviderHttpServer(IdentityProvider& provider, const std::string& host, int port,
                       const std::string& tlsCertFile = "", const std::string& tlsKeyFile = "");
    ~ProviderHttpServer();
    ProviderHttpServer(const ProviderHttpServer&) = delete;
    ProviderHttpServer& operator=(const ProviderHttpServer&) = delete;

    int port() const;
    // Blocks until Stop.
    void Wait();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server::social
