// The landing page's social sign-in as the game wires it: the embedded social network and the
// embedded backend that trusts it (one BackendConnection on a temporary data folder), the real
// landing scene with the network's dialog, the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WorkerThread.h"
#include "engine/platform/SocialLoginDialog.h"
#include "engine/platform/SocialNetworkClient.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/views/UiPlatform.h"
#include "engine/views/View.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendConnection.h"
#include "game/backend/EmbeddedBackend.h"
#include "game/landing/LandingPageController.h"
#include "game/landing/PlayfabFacebookAuthHandler.h"
#include "game/scenes/LandingScenes.h"
#include "server/Settings.h"
#include "server/store/Store.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/GameFixture.h"

namespace {

using engine::SocialLoginDialog;
using landing::LandingPageController;
using landing::PlayfabFacebookAuthHandler;

// One start of the game on `dataFolder`: its engine, its backend connection (embedded backend
// and embedded network) and the landing scene.
class SocialRun {
public:
    explicit SocialRun(const std::filesystem::path& dataFolder)
        : platform(platformSlot_.emplace(engine, fonts_)), prefs(Made(dataFolder / "device")) {
        BackendComms::BackendSettings backend;
        backend.dataFolder = dataFolder;
        backend.assetsFolder = gametest::AssetRoot();
        backend.embeddedService.passwordCost = server::crypto::PasswordCost::Minimum();
        connection =
            std::make_unique<BackendComms::BackendConnection>(engine.dispatcher(), backend);
        settings.client = &connection->client();
        settings.prefs = &prefs;
        settings.social = &connection->social();
        scenes::RegisterLandingScenes(engine.scenes(), platform.popups, settings);
        engine.scenes().Register("MainGameBoard", [](engine::Scene&) {});
        engine.LoadSceneNow(landing::LANDING_SCENE_NAME);
        Settle();
    }
    ~SocialRun() {
        if (engine::Scene* scene = engine.activeScene()) {
            for (const auto& root : scene->roots()) {
                root->SetActive(false);
            }
        }
        Settle();
    }
    static const std::filesystem::path& Made(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        return folder;
    }
    void Settle() {
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(engine::WorkerThread::WaitUntilAllIdle());
            engine.StepFrames(clock, 1);
        }
    }
    engine::GameObject& Canvas() { return *engine.activeScene()->Find("Landing UI"); }
    LandingPageController& Page() { return *Canvas().GetComponent<LandingPageController>(); }
    PlayfabFacebookAuthHandler& Handler() {
        return *Canvas().GetComponent<PlayfabFacebookAuthHandler>();
    }
    SocialLoginDialog& Dialog() { return *Canvas().GetComponent<SocialLoginDialog>(); }
    engine::SocialNetworkClient& Social() { return connection->social(); }
    BackendComms::BackendClient& Client() { return connection->client(); }

    // Taps "Continue with Facebook" (or, on the sign-up form, "Sign up with Facebook") and
    // waits for the network's dialog.
    void OpenDialog(bool fromSignUp = false) {
        (fromSignUp ? Handler().signUpButtons : Handler().signInButtons).front()->Press();
        Settle();
        ASSERT_TRUE(Dialog().open());
    }
    // Fills the dialog and presses its main button; `firstName` set makes an account.
    void SubmitDialog(const std::string& username, const std::string& password,
                      const std::string& firstName = "", const std::string& email = "") {
        SocialLoginDialog& d = Dialog();
        if (!firstName.empty() && !d.signingUp()) {
            d.switchButton->Press();
        }
        d.username->SetText(username);
        d.password->SetText(password);
        if (!firstName.empty()) {
            d.firstName->SetText(firstName);
            d.email->SetText(email);
        }
        d.continueButton->Press();
        Settle();
    }
    std::optional<std::string> DialogError() {
        const engine::ui::Text* line = Dialog().errorLine.Get();
        if (!line->gameObject().activeSelf()) {
            return std::nullopt;
        }
        return line->text();
    }
    BackendComms::PlayerProfile Profile() {
        BackendComms::PlayerProfile profile;
        Client().GetPlayerProfile(
            Client().playFabId(), [&](const BackendComms::PlayerProfile& p) { profile = p; },
            [](const BackendComms::BackendError& e) { ADD_FAILURE() << e.errorMessage; });
        Settle();
        return profile;
    }

private:
    testing_fonts::FixedFonts fonts_;
    std::optional<engine::views::UiPlatform> platformSlot_;

public:
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::views::UiPlatform& platform;
    engine::PreferenceStore prefs;
    std::unique_ptr<BackendComms::BackendConnection> connection;
    scenes::LandingSceneSettings settings;
};

class SocialSignInSceneTest : public ::testing::Test {
protected:
    SocialSignInSceneTest() { engine::Log::SetStderrEnabled(false); }
    ~SocialSignInSceneTest() override { engine::Log::SetStderrEnabled(true); }

    engine::ScopedLogCapture log;
    gametest::TempFolder folder;
};

TEST_F(SocialSignInSceneTest, ANewNetworkUserLandsSignedInWithTheNetworksEmailAndFirstName) {
    SocialRun run(folder.path());
    run.OpenDialog();
    EXPECT_TRUE(log.Sink().Contains(PlayfabFacebookAuthHandler::INITIALIZING));
    EXPECT_EQ(run.Handler()._message, PlayfabFacebookAuthHandler::LOGGING_IN);
    EXPECT_EQ(run.Dialog().title->text(), "Log in to continue to Quorvale");
    EXPECT_EQ(run.Dialog().permissionsLine->text(),
              "Quorvale will receive your public profile and e-mail address.");

    run.SubmitDialog("ann.lee", "secret1", "Ann", "ann@social.example");
    ASSERT_TRUE(run.Client().isSignedIn()) << run.Handler()._message;
    EXPECT_FALSE(run.Dialog().open());
    EXPECT_TRUE(run.Page().loggedIn_ui->visible());
    EXPECT_FALSE(run.Page().prelogin_ui->visible());
    EXPECT_EQ(run.Handler()._message, "Your Email is: ann@social.example");
    EXPECT_FALSE(run.Handler().messageIsError());
    EXPECT_TRUE(log.Sink().Contains("is Creating New Accout?False"));
    EXPECT_TRUE(log.Sink().Contains("Update Ngon"));
    const BackendComms::PlayerProfile profile = run.Profile();
    EXPECT_EQ(profile.displayName, "Ann");
    EXPECT_EQ(profile.contactEmails, std::vector<std::string>{"ann@social.example"});
    // Nothing of it is kept on the device, and no secret reaches the log.
    for (const char* key : {"email", "pw", "pfid"}) {
        EXPECT_FALSE(run.prefs.HasKey(key)) << key;
    }
    EXPECT_FALSE(log.Sink().Contains("secret1"));
    EXPECT_FALSE(log.Sink().Contains(run.Social().CurrentAccessToken()->tokenString));

    run.Page().btn_start->Press();
    run.Settle();
    EXPECT_EQ(run.engine.activeScene()->name(), "MainGameBoard");
}

TEST_F(SocialSignInSceneTest, AReturningUserIsTheSamePlayerAndEachSignInLogsTheNetworkOutFirst) {
    std::string playerId;
    {
        SocialRun run(folder.path());
        run.OpenDialog();
        run.SubmitDialog("ann.lee", "secret1", "Ann", "ann@social.example");
        ASSERT_TRUE(run.Client().isSignedIn());
        playerId = run.Client().playFabId();
        ASSERT_TRUE(run.Social().IsLoggedIn());
        // Signing in again while the network is logged in logs it out before asking; the
        // sign-up form's button makes no second account for a known network user.
        run.Page().ShowSignUpView();
        run.OpenDialog(true);
        EXPECT_FALSE(run.Social().IsLoggedIn());
        run.SubmitDialog("ann.lee", "secret1");
        EXPECT_TRUE(run.Social().IsLoggedIn());
        EXPECT_EQ(run.Client().playFabId(), playerId);
        EXPECT_TRUE(log.Sink().Contains("is Creating New Accout?True"));
    }
    // The next start of the game: the network's users and the backend's account are kept.
    SocialRun again(folder.path());
    again.OpenDialog();
    again.SubmitDialog("ANN.LEE", "secret1");
    ASSERT_TRUE(again.Client().isSignedIn()) << again.Handler()._message;
    EXPECT_EQ(again.Client().playFabId(), playerId);
}

TEST_F(SocialSignInSceneTest, AUserWithoutAPublicEmailSignsInAndNoEmailIsWritten) {
    SocialRun run(folder.path());
    run.OpenDialog();
    run.SubmitDialog("quiet", "secret1", "Quinn", "");
    ASSERT_TRUE(run.Client().isSignedIn()) << run.Handler()._message;
    EXPECT_EQ(run.Handler()._message, PlayfabFacebookAuthHandler::BACKEND_DONE);
    EXPECT_TRUE(log.Sink().Contains("The user shares no e-mail address"));
    EXPECT_FALSE(log.Sink().Contains("Update Ngon"));
    const BackendComms::PlayerProfile profile = run.Profile();
    EXPECT_TRUE(profile.contactEmails.empty());
    EXPECT_EQ(profile.displayName, "Quinn");
}

TEST_F(SocialSignInSceneTest, RefusalsEndTheFlowWithTheirStatusAndThePlayerMayTryAgain) {
    SocialRun run(folder.path());
    run.OpenDialog();
    run.SubmitDialog("ann.lee", "secret1", "Ann", "ann@social.example");
    ASSERT_TRUE(run.Client().isSignedIn());
    run.Client().ForgetAllCredentials();
    run.Page().loggedIn_ui->Hide(false);
    run.Page().prelogin_ui->Show(false);

    // A wrong password is the network's business: its dialog says so and stays open.
    run.OpenDialog();
    run.SubmitDialog("ann.lee", "not-it");
    EXPECT_TRUE(run.Dialog().open());
    EXPECT_EQ(run.DialogError(), "Wrong user name or password");
    EXPECT_EQ(run.Dialog().continueButton->interactable(), true);

    // The player refuses the dialog.
    run.Dialog().cancelButton->Press();
    run.Settle();
    EXPECT_FALSE(run.Dialog().open());
    EXPECT_EQ(run.Handler()._message,
              "Facebook Auth Failed: User cancelled the sign-in\n{\"cancelled\":true}");
    EXPECT_TRUE(run.Handler().messageIsError());
    EXPECT_FALSE(run.Client().isSignedIn());
    EXPECT_TRUE(run.Page().prelogin_ui->visible());
    EXPECT_FALSE(run.Handler().running());

    // The backend stops trusting the network: its refusal ends the flow.
    run.connection->embedded()->store().Write([](server::store::Transaction& tx) {
        tx.SetSetting(server::SOCIAL_PUBLIC_KEY_SETTING, std::string(64, '0'));
    });
    run.OpenDialog();
    run.SubmitDialog("ann.lee", "secret1");
    EXPECT_FALSE(run.Client().isSignedIn());
    EXPECT_TRUE(run.Handler().messageIsError());
    EXPECT_EQ(run.Handler()._message.rfind(PlayfabFacebookAuthHandler::BACKEND_FAILED, 0), 0u)
        << run.Handler()._message;
    EXPECT_NE(run.Handler()._message.find("signature does not verify"), std::string::npos)
        << run.Handler()._message;
    EXPECT_TRUE(run.Page().prelogin_ui->visible());
    EXPECT_FALSE(run.Page().loggedIn_ui->visible());
}

}  // namespace
