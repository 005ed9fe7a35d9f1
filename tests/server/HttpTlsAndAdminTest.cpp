// The front over TLS with a certificate, the operator's listener with its routes, and the
// observer that metrics and access logs plug into.
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

#include "tests/server/ServerFixture.h"
#include "tests/server/TestCertificate.h"

namespace server::test {
namespace {

// Runs the server on loopback ports and talks to it with a real HTTP client. Both tests put a
// server with their own HttpOptions in place of the fixture's running one: the TLS test through
// RestartFront, the admin test by hand, as its admin port and routes are set up before Run. In the
// admin test the observer callbacks and the test body share the request list and the counters
// under one mutex.
class HttpTlsAndAdminTest : public ServerFixture {};

TEST_F(HttpTlsAndAdminTest, TheApiIsServedOverTlsWithACertificate) {
    const auto cert = folder_ / "server.crt";
    const auto key = folder_ / "server.key";
    WriteSelfSignedCertificate(cert, key);
    http::HttpOptions options;
    options.tlsCertFile = cert.string();
    options.tlsKeyFile = key.string();
    RestartFront(options);

    httplib::SSLClient client("127.0.0.1", port_);
    client.set_ca_cert_path(cert.c_str());
    // A self-signed certificate is its own issuer, so the client gets that same file as its
    // authority; with verification on and no such file the handshake would fail.
    client.enable_server_certificate_verification(true);
    json signIn = {{"TitleId", "QRV1"}, {"CustomId", "tls"}, {"CreateAccount", true}};
    auto res = client.Post("/Client/LoginWithCustomID", signIn.dump(), "application/json");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    ASSERT_EQ(res->status, 200) << res->body;
    const std::string ticket = json::parse(res->body)["data"]["SessionTicket"];
    // The same kept-alive connection carries the next calls.
    for (int i = 0; i < 3; ++i) {
        auto time =
            client.Post("/Client/GetTime", {{"X-Authorization", ticket}}, "{}", "application/json");
        ASSERT_TRUE(time);
        EXPECT_EQ(time->status, 200);
    }
    // Plain HTTP on the TLS port is not served.
    httplib::Client plain("127.0.0.1", port_);
    plain.set_read_timeout(10, 0);
    auto refused = plain.Get("/Client/GetTime");
    // Either outcome passes: no answer at all leaves refused empty and the && stops there, and an
    // answer with a status other than 200 counts as refused too.
    EXPECT_FALSE(refused && refused->status == 200);

    http::HttpOptions missing;
    missing.tlsCertFile = (folder_ / "absent.crt").string();
    missing.tlsKeyFile = key.string();
    // Only the certificate is absent, the key being the one written above. The constructor itself
    // throws, before any Bind.
    EXPECT_THROW(http::HttpServer(*service_, missing), std::runtime_error);
}

TEST_F(HttpTlsAndAdminTest, TheAdminListenerServesItsRoutesAndTheObserverSeesEachRequest) {
    std::mutex mutex;
    struct Seen {
        std::string operation;
        int status;
        std::string requestId;
    };
    std::vector<Seen> requests;
    int opened = 0;
    int closed = 0;
    std::condition_variable changed;
    http::HttpOptions options;
    options.observer.request = [&](const http::RequestRecord& r) {
        std::lock_guard lock(mutex);
        requests.push_back({std::string(r.operation), r.status, std::string(r.requestId)});
    };
    options.observer.connection = [&](http::ConnectionEvent e) {
        std::lock_guard lock(mutex);
        opened += e == http::ConnectionEvent::Opened;
        closed += e == http::ConnectionEvent::Closed;
        changed.notify_all();
    };
    http_->Stop();
    // This thread is still inside Run on the old server. It has to end before http_ is replaced,
    // and assigning to a std::thread that is still joinable would end the process.
    serving_.join();
    http_ = std::make_unique<http::HttpServer>(*service_, options);
    port_ = http_->Bind("127.0.0.1", 0);
    const int adminPort = http_->BindAdmin("127.0.0.1", 0);
    http_->AddAdminRoute("/metrics", [] { return http::RouteAnswer{200, "text/plain", "up 1\n"}; });
    // The last argument, true, offers the route on the front's port as well: the cases below
    // expect 200 for /healthz on both ports but 404 for /metrics on port_.
    http_->AddAdminRoute(
        "/healthz",
        [] {
            return http::RouteAnswer{200, "application/json", "{}"};
        },
        true);
    serving_ = std::thread([this] { http_->Run(); });

    struct Case {
        int port;
        const char* path;
        int status;
    };
    const Case cases[] = {
        {adminPort, "/metrics", 200}, {adminPort, "/healthz", 200},
        {port_, "/healthz", 200},     {port_, "/metrics", 404},
        {adminPort, "/nothing", 404}, {adminPort, "/Client/GetTime", 404},
    };
    for (const auto& c : cases) {
        httplib::Client client("127.0.0.1", c.port);
        auto res = client.Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.port << c.path;
    }
    httplib::Client metrics("127.0.0.1", adminPort);
    EXPECT_EQ(metrics.Get("/metrics")->body, "up 1\n");

    std::string requestId;
    {
        httplib::Client client("127.0.0.1", port_);
        json signIn = {{"TitleId", "QRV1"}, {"CustomId", "observed"}, {"CreateAccount", true}};
        auto res = client.Post("/Client/LoginWithCustomID", signIn.dump(), "application/json");
        ASSERT_TRUE(res);
        requestId = res->get_header_value("X-Request-Id");
        EXPECT_FALSE(requestId.empty());
    }
    // The client has closed; the server sees the close soon after.
    std::unique_lock lock(mutex);
    // Waits with the mutex released and holds it again afterwards, so the callbacks can't change
    // requests while it is searched.
    changed.wait_for(lock, std::chrono::seconds(20), [&] { return closed == opened; });
    EXPECT_EQ(closed, opened);
    // The six cases, the metrics client and the sign-in each open a connection of their own: 6 + 1
    // + 1 = 8.
    EXPECT_GE(opened, 8);
    auto seen = std::find_if(requests.begin(), requests.end(),
                             [&](const Seen& s) { return s.requestId == requestId; });
    ASSERT_NE(seen, requests.end());
    EXPECT_EQ(seen->operation, "LoginWithCustomID");
    EXPECT_EQ(seen->status, 200);
    // An admin route is recorded under its whole path, an API call under the bare operation name.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const Seen& s) {
        return s.operation == "/metrics" && s.status == 200;
    }));
}

}  // namespace
}  // namespace server::test
