// The landing page as the game builds it ("LandingScene"), on the in-process backend over a
// real SQLite file, a real preference store and the manual clock: the registration's checks
// and messages, the stored sign-in and what it keeps, the recovery request's waiting button,
// and the signed-in view's way to the board for the player it signed in.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WorkerThread.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/UiPlatform.h"
#include "engine/views/View.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendTransport.h"
#include "game/backend/EmbeddedBackend.h"
#include "game/landing/LandingPageController.h"
#include "game/landing/PasswordResetForm.h"
#include "game/landing/SplashScreenHandler.h"
#include "game/scenes/LandingScenes.h"
#include "server/Settings.h"
#include "server/crypto/PasswordHasher.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/GameFixture.h"
#include "tests/support/UnusedPort.h"

namespace {

using landing::LandingPageController;

// One row of the form and the message it must give. The check takes plain strings, so the table
// needs no scene or backend.
struct RegistrationCase {
    const char* username;
    const char* email;
    const char* password;
    const char* password2;
    const char* message;  // "" when the form goes on to the service
};

TEST(LandingRegistrationChecks, StopAtTheFirstFailureInOrder) {
    // The checks run in the order name, e-mail, password length, password match, so the row with
    // four empty fields reports the name. Blanks do not count: three spaces are no name, and six
    // spaces are too short a password although "secret", also six characters, passes. "five5" has
    // five and fails, and "secreT" differs from "secret" only in case.
    const RegistrationCase cases[] = {
        {"ab", "a@b.c", "secret1", "secret1", LandingPageController::USERNAME_TOO_SHORT},
        {"   ", "a@b.c", "secret1", "secret1", LandingPageController::USERNAME_TOO_SHORT},
        {"", "", "", "", LandingPageController::USERNAME_TOO_SHORT},
        // Three characters of two bytes each are three characters.
        {"\xc3\xa9\xc3\xa9\xc3\xa9", "a@b.c", "secret1", "secret1", ""},
        // An empty e-mail stops the form before the password is looked at.
        {"anna", "", "x", "y", LandingPageController::EMAIL_EMPTY},
        {"anna", " \t", "secret1", "secret1", LandingPageController::EMAIL_EMPTY},
        {"anna", "a@b.c", "five5", "five5", LandingPageController::PASSWORD_TOO_SHORT},
        {"anna", "a@b.c", "      ", "      ", LandingPageController::PASSWORD_TOO_SHORT},
        {"anna", "a@b.c", "secret", "secreT", LandingPageController::PASSWORD_MISMATCH},
        {"anna", "a@b.c", "secret", "secret", ""},
    };
    for (const RegistrationCase& c : cases) {
        // Calls the static check directly; the text after it names the row in a failure, since all
        // rows share this one line.
        EXPECT_EQ(
            LandingPageController::CheckRegistration(c.username, c.email, c.password, c.password2),
            c.message)
            << "user \"" << c.username << "\" e-mail \"" << c.email << "\" passwords \""
            << c.password << "\" / \"" << c.password2 << "\"";
    }
}

// One run of the game's landing scene: its own engine, UI and client, on a shared backend and
// device folder, as one start of the program would have.
class LandingRun {
public:
    // `httpUrl`: the client speaks HTTP to that address instead of the backend in-process.
    LandingRun(BackendComms::EmbeddedBackend& backend, const std::filesystem::path& device,
               const std::string& firstScene = landing::LANDING_SCENE_NAME,
               const std::string& httpUrl = "")
        : platform(platformSlot_.emplace(engine, fonts_)), prefs(Made(device)) {
        // The transport is the only part that differs between the two kinds of run; client, scenes
        // and settings are built the same way for both.
        std::unique_ptr<BackendComms::BackendTransport> transport;
        if (httpUrl.empty()) {
            transport = std::make_unique<BackendComms::InProcessBackendTransport>(
                engine.dispatcher(), backend.Endpoint());
        } else {
            // The backend passed in is not used by the client in this branch. It keeps running,
            // but this run cannot reach it through the client.
            transport =
                std::make_unique<BackendComms::HttpBackendTransport>(engine.dispatcher(), httpUrl);
        }
        client = std::make_unique<BackendComms::BackendClient>(std::move(transport), "QRV1");
        settings.client = client.get();
        settings.prefs = &prefs;
        // Has to follow the two assignments above, since the settings passed here must already
        // point to the client and the store.
        scenes::RegisterLandingScenes(engine.scenes(), platform.popups, settings);
        // An empty scene is enough for the tests to see by its name that the board was reached.
        engine.scenes().Register("MainGameBoard", [](engine::Scene&) {});
        engine.LoadSceneNow(firstScene);
        // Only the landing page is settled here. Sixty frames would use up part of the splash's
        // time, and its test has to measure from the very start.
        if (firstScene == landing::LANDING_SCENE_NAME) {
            Settle();
        }
    }
    // The page is switched off and given a last frame while client, prefs and engine still exist,
    // because the members are destroyed only after this body.
    ~LandingRun() {
        if (engine::Scene* scene = engine.activeScene()) {
            for (const auto& root : scene->roots()) {
                root->SetActive(false);
            }
        }
        Frame();
    }

    // Creates the folder and returns the same reference, so the store in the initialiser list
    // finds its directory in place.
    static const std::filesystem::path& Made(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        return folder;
    }
    // All worker threads are idle before the clock moves, which keeps the tests independent of
    // real time. The ASSERT ends only this function, so a caller's loop goes on after a failure.
    void Frame() {
        ASSERT_TRUE(engine::WorkerThread::WaitUntilAllIdle());
        engine.StepFrames(clock, 1);
    }
    // Frames until every answer is in and the views have finished moving.
    void Settle() {
        for (int i = 0; i < 60; ++i) {
            Frame();
        }
    }
    // Looks in the active scene, so it is of use only while the landing scene is loaded.
    LandingPageController& Page() {
        auto* page =
            engine.activeScene()->Find("Landing UI")->GetComponent<LandingPageController>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    static bool Visible(const engine::Handle<engine::views::View>& view) {
        return view && view->visible();
    }
    static void Type(const engine::Handle<engine::ui::InputField>& field, const std::string& text) {
        field->SetText(text);
    }
    // The caption is a text object below the button and not a property of the button, so it is
    // read from the children.
    static std::string Label(const engine::Handle<engine::ui::Button>& button) {
        return button->gameObject().GetComponentInChildren<engine::ui::Text>(true)->text();
    }
    // Looks at the line's own active flag and not at its parents', so a message can be read even
    // when the page around it is hidden. Nullopt means the line is switched off, which is
    // different from showing "".
    static std::optional<std::string> ErrorLine(const engine::Handle<engine::ui::Text>& line) {
        if (!line->gameObject().activeSelf()) {
            return std::nullopt;
        }
        return line->text();
    }
    // Fills in the form and presses its real button, so the local checks run as they would for a
    // player. Both password fields get the same text, so this helper can never cause a mismatch.
    // The answer has been handled when it returns.
    void Register(const std::string& name, const std::string& email, const std::string& pw) {
        LandingPageController& page = Page();
        page.ShowSignUpView();
        Type(page.field_regun, name);
        Type(page.field_regemail, email);
        Type(page.field_regpw, pw);
        Type(page.field_regpw2, pw);
        page.btn_emailReg->Press();
        Settle();
    }
    // Opens the sign-in form first, so it can be called from whichever view is showing, even with
    // an account already signed in. It also settles, so a test that wants to see the waiting
    // button must press it itself.
    void SignIn(const std::string& email, const std::string& pw) {
        LandingPageController& page = Page();
        page.ShowLoginView();
        Type(page.field_loginemail, email);
        Type(page.field_loginpw, pw);
        page.btn_emailLogin->Press();
        Settle();
    }

private:
    testing_fonts::FixedFonts fonts_;
    // The optional lets the UI platform be built after the engine, which it needs, and still be
    // destroyed after it, since members go in reverse order of declaration.
    std::optional<engine::views::UiPlatform> platformSlot_;

public:
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::views::UiPlatform& platform;
    engine::PreferenceStore prefs;
    // Comes after the engine so that it is destroyed first; its transport was given the engine's
    // dispatcher.
    std::unique_ptr<BackendComms::BackendClient> client;
    scenes::LandingSceneSettings settings;
};

// The backend and the folder last for the whole test, so a test can start several runs in turn, on
// the same device or on others, and find the earlier accounts again.
class LandingPageTest : public ::testing::Test {
protected:
    LandingPageTest() {
        engine::Log::SetStderrEnabled(false);
        server::Settings serverSettings;
        // Registering and signing in hash a password each time; the lowest cost keeps the tests
        // short.
        serverSettings.passwordCost = server::crypto::PasswordCost::Minimum();
        backend = std::make_unique<BackendComms::EmbeddedBackend>(
            folder.path() / BackendComms::EmbeddedBackend::DATABASE_FILE_NAME,
            gametest::AssetRoot(), serverSettings);
        // One test writes a preference store here before its first run, so the folder cannot be
        // left to LandingRun to create.
        std::filesystem::create_directories(Device());
    }
    ~LandingPageTest() override { engine::Log::SetStderrEnabled(true); }
    std::filesystem::path Device() const { return folder.path() / "device"; }

    engine::ScopedLogCapture log;
    gametest::TempFolder folder;
    // Declared after the folder, so the backend is shut down before the folder object that holds
    // its database file goes.
    std::unique_ptr<BackendComms::EmbeddedBackend> backend;
};

TEST_F(LandingPageTest, TheSplashLeadsToTheLandingPageWhenItsStatedLengthIsUp) {
    LandingRun run(*backend, Device(), landing::SPLASH_SCENE_NAME);
    const double total = landing::SplashScreenHandler::TotalSeconds();
    // Stops 0.1 s before the end, where the splash must still be up; the next 0.2 s lead to 0.1 s
    // past it. The change is thus pinned to a window of 0.2 s around the stated length.
    run.engine.Advance(run.clock, total - 0.1);
    ASSERT_EQ(run.engine.activeScene()->name(), landing::SPLASH_SCENE_NAME);
    run.engine.Advance(run.clock, 0.2);
    EXPECT_EQ(run.engine.activeScene()->name(), landing::LANDING_SCENE_NAME)
        << "the splash should end " << total << " s after it starts";
}

// Follows one account through two starts on the same folder: the first registers it and goes to
// the board, the second has nothing typed into it.
TEST_F(LandingPageTest, RegistrationSignsInStoresTheAccountSealedAndTheBoardPlaysAsThatPlayer) {
    std::string playerId;
    {
        LandingRun run(*backend, Device());
        LandingPageController& page = run.Page();
        EXPECT_TRUE(LandingRun::Visible(page.prelogin_ui));
        EXPECT_FALSE(LandingRun::Visible(page.loggedIn_ui));
        run.Register("anna", "anna@example.com", "secret99");
        ASSERT_TRUE(run.client->isSignedIn());
        playerId = run.client->playFabId();
        EXPECT_TRUE(LandingRun::Visible(page.loggedIn_ui));
        // The button showed a waiting label during the request; its own label must be back when
        // the answer is in.
        EXPECT_EQ(LandingRun::Label(page.btn_emailReg), LandingPageController::SIGN_UP_LABEL);
        EXPECT_TRUE(page.btn_emailReg->interactable());
        EXPECT_EQ(run.prefs.GetString("email"), "anna@example.com");
        EXPECT_EQ(run.prefs.GetString("pfid"), playerId);
        // The password has to be readable through the protected call, because the next start needs
        // it to sign in.
        EXPECT_EQ(run.prefs.GetProtectedString("pw"), "secret99");
        // Sealed: the plain value under "pw" is not the password.
        EXPECT_NE(run.prefs.GetString("pw"), "secret99");
        page.btn_start->Press();
        run.Frame();
        EXPECT_EQ(run.engine.activeScene()->name(), "MainGameBoard");
        // The client belongs to the run and not to the scene, so the sign-in carries over to the
        // board.
        EXPECT_EQ(run.client->playFabId(), playerId);
    }
    EXPECT_TRUE(log.Sink().Contains("Logged in, userID " + playerId));
    // The captured log covers the whole run, including its shutdown, and must name the player but
    // not the password.
    EXPECT_FALSE(log.Sink().Contains("secret99"));
    // The next start signs in with the stored account by itself.
    LandingRun again(*backend, Device());
    // Nothing was typed in this run: the constructor's frames were enough for the stored e-mail
    // and password to sign in.
    EXPECT_TRUE(again.client->isSignedIn());
    EXPECT_EQ(again.client->playFabId(), playerId);
    EXPECT_TRUE(LandingRun::Visible(again.Page().loggedIn_ui));
    EXPECT_FALSE(LandingRun::Visible(again.Page().fader));
}

TEST_F(LandingPageTest, ASecondAccountDoesNotReplaceTheStoredOne) {
    {
        LandingRun run(*backend, Device());
        run.Register("anna", "anna@example.com", "secret99");
    }
    // Bert registers on a folder of his own, so his account exists on the backend without touching
    // the first device's store.
    LandingRun other(*backend, folder.path() / "other");
    other.Register("bert", "bert@example.com", "hunter22");
    const std::string bert = other.client->playFabId();

    LandingRun run(*backend, Device());
    // This start has already signed in as anna from the store, so the sign-in below replaces a
    // running session.
    const std::string stored = run.prefs.GetString("pfid");
    run.SignIn("bert@example.com", "hunter22");
    EXPECT_EQ(run.client->playFabId(), bert);
    // The session is bert's, but all three stored values stay anna's, so a later start on this
    // device would sign in as anna again.
    EXPECT_EQ(run.prefs.GetString("email"), "anna@example.com");
    EXPECT_EQ(run.prefs.GetString("pfid"), stored);
    EXPECT_EQ(run.prefs.GetProtectedString("pw"), "secret99");
}

TEST_F(LandingPageTest, RejectedStoredAccountFallsBackToTheFirstView) {
    {
        // The store is flushed and closed at the end of this block, before the run opens its own
        // on the same folder. The password is written with the protected call, the way
        // registration leaves it.
        engine::PreferenceStore prefs(Device());
        prefs.SetString("email", "nobody@example.com");
        prefs.SetProtectedString("pw", "whatever1");
        prefs.SetString("pfid", "0000000000000000");
        prefs.Flush();
    }
    LandingRun run(*backend, Device());
    LandingPageController& page = run.Page();
    EXPECT_FALSE(run.client->isSignedIn());
    EXPECT_TRUE(LandingRun::Visible(page.prelogin_ui));
    EXPECT_FALSE(LandingRun::Visible(page.loggedIn_ui));
    // The fader must also go when the automatic sign-in fails, and not only when it succeeds.
    EXPECT_FALSE(LandingRun::Visible(page.fader));
    // The board cannot be reached without a sign-in.
    page.StartGame();
    run.Frame();
    EXPECT_EQ(run.engine.activeScene()->name(), landing::LANDING_SCENE_NAME);
}

TEST_F(LandingPageTest, WrongPasswordShowsTheServicesMessageAndFreesTheButton) {
    {
        // Registering on another device leaves this device's store empty; otherwise the run below
        // would sign in by itself.
        LandingRun run(*backend, folder.path() / "elsewhere");
        run.Register("anna", "anna@example.com", "secret99");
    }
    LandingRun run(*backend, Device());
    LandingPageController& page = run.Page();
    // These steps are spelled out because SignIn would settle, and the waiting state would be over
    // before it could be checked.
    page.ShowLoginView();
    LandingRun::Type(page.field_loginemail, "anna@example.com");
    LandingRun::Type(page.field_loginpw, "wrong-one");
    page.btn_emailLogin->Press();
    // While the request runs the button waits.
    EXPECT_EQ(LandingRun::Label(page.btn_emailLogin), LandingPageController::WAIT_LABEL);
    EXPECT_FALSE(page.btn_emailLogin->interactable());
    run.Settle();
    const std::optional<std::string> error = LandingRun::ErrorLine(page.loginErrorMsg);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    EXPECT_EQ(LandingRun::Label(page.btn_emailLogin), LandingPageController::LOGIN_LABEL);
    EXPECT_TRUE(page.btn_emailLogin->interactable());
    EXPECT_FALSE(run.client->isSignedIn());
    // A refused sign-in must leave nothing behind for the next start to try.
    EXPECT_FALSE(run.prefs.HasKey("email"));
}

TEST_F(LandingPageTest, RegistrationErrorsShowOnTheFormAndTheServiceIsNotAskedForLocalOnes) {
    LandingRun run(*backend, Device());
    LandingPageController& page = run.Page();
    // "ab" is one character short, while e-mail and password would pass, so the message can only
    // be about the name.
    run.Register("ab", "anna@example.com", "secret99");
    EXPECT_EQ(LandingRun::ErrorLine(page.regErrorMsg),
              std::optional<std::string>(LandingPageController::USERNAME_TOO_SHORT));
    EXPECT_TRUE(page.btn_emailReg->interactable());
    // A taken e-mail is the service's message.
    run.Register("anna", "anna@example.com", "secret99");
    run.Page().loggedIn_ui->Hide(false);
    LandingRun other(*backend, folder.path() / "other");
    // Name and password differ from the first account's; only the e-mail is the same, so that is
    // what gets refused.
    other.Register("anne", "anna@example.com", "secret98");
    const std::optional<std::string> taken = LandingRun::ErrorLine(other.Page().regErrorMsg);
    ASSERT_TRUE(taken.has_value());
    // Only asks for some text, so the service may change its wording without breaking this test.
    EXPECT_NE(*taken, "");
    EXPECT_FALSE(other.client->isSignedIn());
    // The request did go out this time, so the label had to be put back after the failure.
    EXPECT_EQ(LandingRun::Label(other.Page().btn_emailReg), LandingPageController::SIGN_UP_LABEL);
}

TEST_F(LandingPageTest, TheSignUpFormKeepsItsButtonsInPlaceWhenTheErrorLineShows) {
    LandingRun run(*backend, Device());
    LandingPageController& page = run.Page();
    page.ShowSignUpView();
    // Views move when they are shown; rectangles taken before they come to rest would differ later
    // for that reason alone.
    run.Settle();
    auto rectOf = [](const engine::Handle<engine::ui::Button>& button) {
        return button->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
    };
    // The first measurement counts only if the line is hidden at this point.
    ASSERT_EQ(LandingRun::ErrorLine(page.regErrorMsg), std::nullopt);
    const engine::Rect before = rectOf(page.btn_emailReg);
    // A button that was never laid out would have no height, and two empty rectangles would
    // compare equal without proving anything.
    ASSERT_GT(before.h, 0.0f);
    engine::GameObject* link = run.engine.activeScene()->Find("Sign Up To Sign In");
    ASSERT_NE(link, nullptr);
    const engine::Rect linkBefore = link->GetComponent<engine::ui::RectTransform>()->screenRect();

    run.Register("ab", "anna@example.com", "secret99");
    ASSERT_EQ(LandingRun::ErrorLine(page.regErrorMsg),
              std::optional<std::string>(LandingPageController::USERNAME_TOO_SHORT));
    // The comparison is exact: the button may not move or change size at all.
    EXPECT_EQ(rectOf(page.btn_emailReg), before);
    EXPECT_EQ(link->GetComponent<engine::ui::RectTransform>()->screenRect(), linkBefore);
    // The line shows inside its room, above the button.
    const engine::Rect line =
        page.regErrorMsg->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
    EXPECT_GT(line.h, 0.0f);
    // Screen y grows downwards here, so the lower edge of the line may at most touch the top of
    // the button. A line at y 100 with height 20 needs the button at 120 or more.
    EXPECT_LE(line.y + line.h, before.y);
}

TEST_F(LandingPageTest, RecoveryRequestKeepsItsButtonWaitingAndShowsTheNote) {
    {
        LandingRun run(*backend, folder.path() / "elsewhere");
        run.Register("anna", "anna@example.com", "secret99");
    }
    LandingRun run(*backend, Device());
    LandingPageController& page = run.Page();
    page.ShowLoginView();
    page.ShowForgetPWView();
    LandingRun::Type(page.field_forgemail, "anna@example.com");
    page.btn_emailForget->Press();
    run.Settle();
    EXPECT_TRUE(LandingRun::Visible(page.forgetEmailSent_ui));
    // Everything has settled and the request went through, yet the button stays locked. This
    // differs from sign-in, where the button comes back after the answer, and from a failed
    // recovery request, which frees it.
    EXPECT_EQ(LandingRun::Label(page.btn_emailForget), LandingPageController::WAIT_LABEL);
    EXPECT_FALSE(page.btn_emailForget->interactable());
}

TEST_F(LandingPageTest, TheRecoveryFormSaysWhatWentWrongAndFreesItsButton) {
    {
        // The address belongs to a real account, so the unreachable case fails because of the
        // connection and not because the address is unknown.
        LandingRun run(*backend, folder.path() / "elsewhere");
        run.Register("anna", "anna@example.com", "secret99");
    }
    // Lives until the end of the test, so the port object outlasts each run that uses its number.
    const testsupport::ClosedLoopbackPort closed;
    const std::string offline = "http://127.0.0.1:" + std::to_string(closed.port());
    struct Case {
        const char* name;
        const char* email;
        std::string backendUrl;  // "" the backend in-process
        const char* message;
    };
    // The first two rows never get past the form's own check, which treats spaces as empty. The
    // third has text but no valid address, and the last has a good address but nobody to answer.
    const Case cases[] = {
        {"no address", "", "", LandingPageController::EMAIL_EMPTY},
        {"spaces only", "   ", "", LandingPageController::EMAIL_EMPTY},
        {"not an address", "anna-at-example.com", "", "Email address is not valid"},
        {"the service unreachable", "anna@example.com", offline, LandingPageController::NO_SERVICE},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh run, so an error line or a waiting label left by one row cannot
        // make the next one pass.
        LandingRun run(*backend, Device(), landing::LANDING_SCENE_NAME, c.backendUrl);
        LandingPageController& page = run.Page();
        page.ShowLoginView();
        page.ShowForgetPWView();
        LandingRun::Type(page.field_forgemail, c.email);
        page.btn_emailForget->Press();
        run.Settle();
        EXPECT_EQ(LandingRun::ErrorLine(page.resetPwErrMsg), std::optional<std::string>(c.message))
            << c.name;
        EXPECT_FALSE(LandingRun::Visible(page.forgetEmailSent_ui)) << c.name;
        EXPECT_EQ(LandingRun::Label(page.btn_emailForget), LandingPageController::SEND_EMAIL_LABEL)
            << c.name;
        // The player must be able to correct the address or try again at once.
        EXPECT_TRUE(page.btn_emailForget->interactable()) << c.name;
    }
}

TEST_F(LandingPageTest, TheMailedCodeSetsANewPasswordThatTheSignInFormThenTakes) {
    {
        LandingRun run(*backend, folder.path() / "elsewhere");
        run.Register("anna", "anna@example.com", "secret99");
    }
    {
        // The run that asks for the mail ends with this block, so the code has to work on a later
        // start and cannot depend on anything the page remembered.
        LandingRun run(*backend, Device());
        LandingPageController& page = run.Page();
        page.ShowLoginView();
        page.ShowForgetPWView();
        LandingRun::Type(page.field_forgemail, "anna@example.com");
        page.btn_emailForget->Press();
        run.Settle();
        ASSERT_TRUE(LandingRun::Visible(page.forgetEmailSent_ui));
    }
    std::vector<server::store::OutboxMail> mails;
    // The code is read from the mail kept in the store, since the page never shows it.
    backend->store().Read([&](server::store::Transaction& tx) { mails = tx.Outbox(1); });
    ASSERT_EQ(mails.size(), 1u);
    // The 8 is the length of "code is ", spaces included, so the cut starts at the first character
    // of the code and takes its 64 characters.
    const std::string code = mails[0].body.substr(mails[0].body.find("code is ") + 8, 64);

    // The next start: the player comes back with the mail's code.
    LandingRun run(*backend, Device());
    LandingPageController& page = run.Page();
    page.ShowLoginView();
    page.ShowForgetPWView();
    LandingRun::Type(page.field_forgemail, "anna@example.com");
    // A different button from the one that asks for the mail: it opens the code page for a player
    // who already has one. The address typed above goes along and appears in the sign-in form at
    // the end.
    page.btnToResetCode->Press();
    run.Settle();
    ASSERT_TRUE(LandingRun::Visible(page.forgetEmailSent_ui));
    // The form is a component on the code page's own object, not a member of the page controller.
    auto* form = page.forgetEmailSent_ui->gameObject().GetComponent<landing::PasswordResetForm>();
    ASSERT_NE(form, nullptr);

    struct Attempt {
        std::string code;
        const char* password;
        const char* message;
    };
    // Each row breaks one thing: a blank code, a password of five characters, and a code of the
    // right length that was never issued. The second row carries the real code, which still has to
    // work afterwards, so a refused password must not use it up.
    const Attempt refused[] = {
        {"  ", "newpass1", landing::PasswordResetForm::CODE_MISSING},
        {code, "short", LandingPageController::PASSWORD_TOO_SHORT},
        {std::string(64, 'a'), "newpass1", "The reset code is not valid or has expired"},
    };
    for (const Attempt& a : refused) {
        LandingRun::Type(form->field_code, a.code);
        LandingRun::Type(form->field_newpw, a.password);
        form->btn_reset->Press();
        run.Settle();
        EXPECT_EQ(LandingRun::ErrorLine(form->errorMsg), std::optional<std::string>(a.message));
        EXPECT_EQ(LandingRun::Label(form->btn_reset), landing::PasswordResetForm::RESET_LABEL);
        // The page stays open after a refusal, so the next row types into the same form.
        EXPECT_TRUE(LandingRun::Visible(page.forgetEmailSent_ui));
    }

    // Pasted with the line break of the mail around it.
    LandingRun::Type(form->field_code, " " + code + "\n");
    LandingRun::Type(form->field_newpw, "newpass1");
    form->btn_reset->Press();
    run.Settle();
    EXPECT_FALSE(LandingRun::ErrorLine(form->errorMsg).has_value());
    EXPECT_FALSE(LandingRun::Visible(page.forgetEmailSent_ui));
    ASSERT_TRUE(LandingRun::Visible(page.login_ui));
    EXPECT_EQ(page.field_loginemail->text(), "anna@example.com");
    EXPECT_EQ(page.loginBlurb->text(), landing::PasswordResetForm::PASSWORD_SET);
    // The used code is cleared from the field once the password is set.
    EXPECT_EQ(form->field_code->text(), "");

    // The old password is tried first: it must be refused, or the reset would only have added a
    // second one.
    LandingRun::Type(page.field_loginpw, "secret99");
    page.btn_emailLogin->Press();
    run.Settle();
    EXPECT_EQ(LandingRun::ErrorLine(page.loginErrorMsg),
              std::optional<std::string>("Invalid email address or password"));
    LandingRun::Type(page.field_loginpw, "newpass1");
    page.btn_emailLogin->Press();
    run.Settle();
    // The sign-in form still works after the refusal just above, and the new password goes
    // through.
    EXPECT_TRUE(page.signedIn());
    EXPECT_TRUE(LandingRun::Visible(page.loggedIn_ui));
}

TEST_F(LandingPageTest, ShowAndHideSwitchThePasswordEntry) {
    LandingRun run(*backend, Device());
    LandingPageController& page = run.Page();
    page.ShowLoginView();
    run.Frame();
    EXPECT_FALSE(page.loginHidePwIcon->gameObject().activeSelf());
    // The checks follow without a frame in between, so the switch has to happen within the press
    // itself.
    page.loginShowPwIcon->Press();
    EXPECT_TRUE(page.field_loginpw->showPassword());
    // The press was on the icon, so the focus must be returned to the field for typing to go on.
    EXPECT_TRUE(page.field_loginpw->focused());
    EXPECT_FALSE(page.loginShowPwIcon->gameObject().activeSelf());
    EXPECT_TRUE(page.loginHidePwIcon->gameObject().activeSelf());
    page.loginHidePwIcon->Press();
    EXPECT_FALSE(page.field_loginpw->showPassword());
    EXPECT_TRUE(page.loginShowPwIcon->gameObject().activeSelf());
    // The registration's pairs are their own.
    EXPECT_FALSE(page.field_regpw->showPassword());
    EXPECT_FALSE(page.regHidePwIcon2->gameObject().activeSelf());
}

}  // namespace
