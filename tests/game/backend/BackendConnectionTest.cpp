// Making the backend client from the `--backend` setting: the embedded backend in the data
// folder (seeded once, kept across starts) and a remote service over HTTP on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/SocialNetworkClient.h"
#include "game/backend/BackendConnection.h"
#include "game/backend/EmbeddedBackend.h"
#include "server/Service.h"
#include "server/http/HttpServer.h"
#include "server/social/IdentityProvider.h"
#include "server/social/ProviderHttpServer.h"
#include "server/store/SqliteStore.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/GameFixture.h"

namespace BackendComms {
namespace {

// Each test gets its own temporary folder, manual clock and engine. Connections are built on the
// engine's dispatcher, so a call's callback is waited for by stepping frames: SignIn and TitleData
// start a request, then RunUntil runs frames until the callback has filled an optional.
// Connections are locals of the tests, so they are destroyed before the engine and the folder.
class BackendConnectionTest : public ::testing::Test {
protected:
    // The folder is the same for the whole test, so two connections made from these settings open
    // the same data folder. The minimum password cost keeps hashing in the embedded service cheap.
    BackendSettings Settings(const std::string& backend) {
        BackendSettings settings;
        settings.backend = backend;
        settings.dataFolder = folder.path();
        settings.assetsFolder = gametest::AssetRoot();
        settings.embeddedService.passwordCost = server::crypto::PasswordCost::Minimum();
        return settings;
    }

    // Returns void because ASSERT_LT leaves the enclosing function with a plain return.
    template <typename Pred>
    void RunUntil(Pred done) {
        // The limit is on real time, not on the manual clock: the frames below last zero seconds,
        // so a limit on that clock would not be reached.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no answer came";
            engine.StepFrames(clock, 1, 0.0);
            std::this_thread::yield();
        }
    }

    LoginResult SignIn(BackendClient& client) {
        std::optional<LoginResult> login;
        client.LoginWithCustomID(
            "device-1", true, [&](const LoginResult& r) { login = r; },
            [&](const BackendError& e) {
                ADD_FAILURE() << e.GenerateErrorReport();
                login = {};
            });
        RunUntil([&] { return login.has_value(); });
        return *login;
    }

    // Both callbacks fill the optional, so the wait ends on failure too. A failed request comes
    // back as text starting with "error ", which makes the caller's comparison fail with the
    // reason in its message.
    std::string TitleData(BackendClient& client, const std::string& key) {
        std::optional<std::string> value;
        client.GetTitleData(
            {key},
            [&](const std::map<std::string, std::string>& d) {
                value = d.count(key) ? d.at(key) : "";
            },
            [&](const BackendError& e) { value = "error " + e.error; });
        RunUntil([&] { return value.has_value(); });
        return *value;
    }

    gametest::TempFolder folder;
    engine::ManualClock clock;
    // Built from the clock, so it is declared after it and destroyed before it.
    engine::Engine engine{clock};
};

TEST_F(BackendConnectionTest, TheEmbeddedBackendLivesInTheDataFolderAndIsSeededOnce) {
    EXPECT_EQ(BackendSettings().backend, "embedded") << "the default";
    EXPECT_EQ(BackendSettings().titleId, server::Settings().titleId);
    // Kept outside the block so that the id outlives the first connection and can be compared
    // after the second start.
    std::string playerId;
    {
        // The block ends this connection before the next one is made, so the second opens the
        // database file as a fresh start would.
        BackendConnection connection(engine.dispatcher(), Settings("embedded"));
        // Fatal on failure, because the next line dereferences the pointer.
        ASSERT_NE(connection.embedded(), nullptr);
        EXPECT_TRUE(connection.embedded()->seededNow());
        EXPECT_TRUE(std::filesystem::exists(folder.path() / "backend.sqlite"));
        EXPECT_EQ(connection.probeUrl(), "") << "nothing to watch";
        const LoginResult login = SignIn(connection.client());
        EXPECT_TRUE(login.newlyCreated);
        playerId = login.playFabId;
        EXPECT_EQ(TitleData(connection.client(), "version"), "0.1.0");
        // Looks for the name alone, so changing the number behind it in the title data does not
        // break this test, whereas a new "version" does.
        EXPECT_NE(TitleData(connection.client(), "mutables").find("diceCap"), std::string::npos);
    }
    // The next start opens the same database: the player is known, nothing is seeded again.
    BackendConnection again(engine.dispatcher(), Settings("embedded"));
    EXPECT_FALSE(again.embedded()->seededNow());
    const LoginResult login = SignIn(again.client());
    EXPECT_FALSE(login.newlyCreated);
    EXPECT_EQ(login.playFabId, playerId);
}

TEST_F(BackendConnectionTest, AnAddressTalksToThatServiceAndIsWhatTheWatchProbes) {
    // A service of its own, on another database, served over loopback HTTP.
    server::store::SqliteOptions options;
    // The file name differs from the embedded backend's "backend.sqlite", so the later check that
    // no such file exists shows that no embedded backend was started in the same folder.
    options.path = (folder.path() / "remote.sqlite").string();
    server::store::SqliteStore store(options);
    server::Settings serviceSettings;
    serviceSettings.passwordCost = server::crypto::PasswordCost::Minimum();
    server::Service service(store, serviceSettings);
    server::http::HttpOptions front;
    front.threads = 4;
    server::http::HttpServer http(service, front);
    // Port 0 lets the system pick a free port, and Bind returns it. It has to come before the URL
    // is built.
    const int port = http.Bind("127.0.0.1", 0);
    // Run keeps its thread until Stop is called, and this thread must stay free to step the
    // engine's frames.
    std::thread serving([&] { http.Run(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    {
        BackendConnection connection(engine.dispatcher(), Settings(url));
        EXPECT_EQ(connection.embedded(), nullptr);
        EXPECT_EQ(connection.probeUrl(), url + "/Client/GetTime");
        EXPECT_FALSE(SignIn(connection.client()).playFabId.empty());
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "backend.sqlite"));

        BackendSettings chosen = Settings(url);
        // An explicit probe address replaces the derived one. The test compares the text and needs
        // no server at that port.
        chosen.probeUrl = "http://127.0.0.1:9/alive";
        EXPECT_EQ(BackendConnection(engine.dispatcher(), chosen).probeUrl(),
                  "http://127.0.0.1:9/alive");
    }
    // Stop comes before join, or join would wait for a Run that does not return. The join itself
    // is needed because destroying a joinable thread terminates the program.
    http.Stop();
    serving.join();
}

// Where the network's dialog would be: it notes what it was asked to show.
struct NotingPresenter : engine::SocialLoginPresenter {
    // Handed to SetPresenter beside the raw pointer. The test declares the presenter after the
    // connection, so the presenter goes first.
    std::shared_ptr<engine::LifeToken> life = std::make_shared<engine::LifeToken>();
    std::vector<std::string> asked;
    // Lets the test wait for the dialog to open and check that it closed again.
    bool open = false;
    void OpenSignIn(const std::string&, const std::vector<std::string>& permissions) override {
        asked = permissions;
        open = true;
    }
    void CloseSignIn() override { open = false; }
};

// Three parties take part: the game service, a separate identity provider with its own database
// and port, and the client. The provider signs the player up and issues a token, the client passes
// that token to the service, and the service accepts it because of the provider's key, issuer and
// audience stored in its settings.
TEST_F(BackendConnectionTest, ANetworkedGameSignsInThroughASocialNetworkTheServiceTrusts) {
    server::store::SqliteOptions options;
    options.path = (folder.path() / "remote.sqlite").string();
    server::store::SqliteStore store(options);
    server::Settings serviceSettings;
    serviceSettings.passwordCost = server::crypto::PasswordCost::Minimum();
    server::Service service(store, serviceSettings);
    server::http::HttpServer http(service, server::http::HttpOptions{});
    const int port = http.Bind("127.0.0.1", 0);
    std::thread serving([&] { http.Run(); });
    server::social::ProviderOptions providerOptions;
    providerOptions.passwordCost = server::crypto::PasswordCost::Minimum();
    server::social::IdentityProvider provider(folder.path() / "network.sqlite", providerOptions);
    server::social::ProviderHttpServer providerHttp(provider, "127.0.0.1", 0);
    // What `quorvale-server admin trust-social-provider` writes.
    store.Write([&](server::store::Transaction& tx) {
        tx.SetSetting(server::SOCIAL_PUBLIC_KEY_SETTING, provider.publicKeyHex());
        tx.SetSetting(server::SOCIAL_ISSUER_SETTING, provider.issuer());
        tx.SetSetting(server::SOCIAL_AUDIENCE_SETTING, "quorvale-game");
    });
    BackendSettings settings = Settings("http://127.0.0.1:" + std::to_string(port));
    settings.social = "http://127.0.0.1:" + std::to_string(providerHttp.port());
    {
        BackendConnection connection(engine.dispatcher(), settings);
        EXPECT_EQ(connection.socialProvider(), nullptr);
        engine::SocialNetworkClient& social = connection.social();
        bool initialised = false;
        social.Init([&] { initialised = true; });
        RunUntil([&] { return initialised; });
        ASSERT_TRUE(social.IsInitialized());
        EXPECT_EQ(social.appName(), "Quorvale");

        NotingPresenter dialog;
        social.SetPresenter(&dialog, dialog.life);
        std::optional<engine::SocialNetworkClient::LoginResult> login;
        // This opens the dialog but does not finish the login: the callback comes after
        // SubmitSignUp, so the test first waits for the dialog and then for the result.
        social.LogInWithReadPermissions({"public_profile", "email"},
                                        [&](const auto& r) { login = r; });
        RunUntil([&] { return dialog.open; });
        EXPECT_EQ(dialog.asked, (std::vector<std::string>{"public_profile", "email"}));
        std::optional<std::string> shown;
        social.SubmitSignUp("ann.lee", "secret1", "Ann", "ann@social.example",
                            [&](const std::string& e) { shown = e; });
        RunUntil([&] { return login.has_value(); });
        // An optional is compared with text, so this also fails if the sign-up callback never ran.
        EXPECT_EQ(shown, "");
        EXPECT_FALSE(dialog.open);
        ASSERT_EQ(login->error, "");
        ASSERT_NE(social.CurrentAccessToken(), nullptr);
        // A copy, which the service login below uses and which does not depend on the session's
        // token object.
        const std::string token = social.CurrentAccessToken()->tokenString;
        // The raw result may end up on display, so the token must not appear in it.
        EXPECT_EQ(login->rawResult.find(token), std::string::npos) << "the raw result is shown";

        std::optional<engine::SocialNetworkClient::GraphResult> graph;
        social.API("/me?fields=email", [&](const auto& r) { graph = r; });
        RunUntil([&] { return graph.has_value(); });
        EXPECT_EQ(graph->error, "");
        EXPECT_EQ(graph->resultDictionary["email"], "ann@social.example");

        std::optional<LoginResult> signedIn;
        connection.client().LoginWithFacebook(
            token, true, [&](const LoginResult& r) { signedIn = r; },
            [&](const BackendError& e) {
                ADD_FAILURE() << e.GenerateErrorReport();
                signedIn = LoginResult{};
            });
        RunUntil([&] { return signedIn.has_value(); });
        // The service's database is new, so the first login with this token has to create the
        // player.
        EXPECT_TRUE(signedIn->newlyCreated);

        social.LogOut();
        // Without the reset the next wait would end at once on the earlier answer. After logging
        // out the call still runs its callback, with an error.
        graph.reset();
        social.API("/me?fields=email", [&](const auto& r) { graph = r; });
        RunUntil([&] { return graph.has_value(); });
        EXPECT_EQ(graph->error, "Not logged in to the social network");
    }
    // A remote backend with no network named has none; an embedded one it could not trust.
    {
        // Settings builds a fresh value with the same address and no network named. The connection
        // still offers a social client, whose login answers with an error instead of leaving the
        // caller waiting.
        BackendConnection connection(engine.dispatcher(), Settings(settings.backend));
        std::optional<engine::SocialNetworkClient::LoginResult> login;
        connection.social().LogInWithReadPermissions({"email"}, [&](const auto& r) { login = r; });
        RunUntil([&] { return login.has_value(); });
        EXPECT_EQ(login->error, "No social network is configured");
    }
    // The backend is still the remote address here, so this pairs it with an embedded network. The
    // constructor refuses the pair, before any login is tried.
    settings.social = "embedded";
    EXPECT_THROW(BackendConnection(engine.dispatcher(), settings), std::invalid_argument);
    http.Stop();
    serving.join();
}

TEST_F(BackendConnectionTest, AnyOtherValueIsRefusedWithTheReason) {
    for (const char* value : {"", "Embedded", "ftp://127.0.0.1:21", "http://", "127.0.0.1:8080"}) {
        SCOPED_TRACE(value);
        try {
            BackendConnection connection(engine.dispatcher(), Settings(value));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // The message must name the option, so that whoever started the game knows which
            // setting to change.
            EXPECT_NE(std::string(e.what()).find("--backend"), std::string::npos) << e.what();
        }
    }
    // A refused value must be rejected before a database is created in the data folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "backend.sqlite"));
}

}  // namespace
}  // namespace BackendComms
