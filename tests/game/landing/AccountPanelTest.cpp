// The account panel ("AccountPanel") as the game builds it, on the in-process backend over a
// real SQLite file, a real preference store and the manual clock: the device sign-in and the
// first data of a new account, credentials that turn the device account into an e-mail
// account, the friends line, the referral link on the clipboard, and the way to the board.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WorkerThread.h"
#include "engine/platform/Clipboard.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/views/UiPlatform.h"
#include "engine/views/View.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendTransport.h"
#include "game/backend/EmbeddedBackend.h"
#include "game/landing/PlayFabLogin.h"
#include "game/scenes/AccountPanelScene.h"
#include "server/Settings.h"
#include "server/crypto/PasswordHasher.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/GameFixture.h"

namespace {

using landing::PlayFabLogin;

// One start of the panel's scene on its own engine and client, on a shared backend and device
// (a device is its folder; its id is named after it).
class PanelRun {
public:
    // The order of the initialisers matters. The engine is declared before platform, so it already
    // exists when emplace builds the UI platform on it, and Made creates the folder before prefs
    // opens on it. The body fills settings before registering the scene with it, and loads the
    // scene last.
    PanelRun(BackendComms::EmbeddedBackend& backend, const std::filesystem::path& device)
        : platform(platformSlot_.emplace(engine, fonts_)), prefs(Made(device)) {
        client = std::make_unique<BackendComms::BackendClient>(
            std::make_unique<BackendComms::InProcessBackendTransport>(engine.dispatcher(),
                                                                      backend.Endpoint()),
            "QRV1");
        settings.client = client.get();
        settings.prefs = &prefs;
        settings.clipboard = &clipboard;
        // The folder's last name makes the id: a folder ending in "other" gives "device-other".
        // Two runs on one folder therefore sign in to the same account, and a run on another
        // folder name gets another.
        settings.deviceId = "device-" + device.filename().string();
        scenes::RegisterAccountPanelScene(engine.scenes(), settings);
        // An empty scene under the board's name gives the Play button something to load without
        // building the board.
        engine.scenes().Register("MainGameBoard", [](engine::Scene&) {});
        engine.LoadSceneNow(scenes::ACCOUNT_PANEL_SCENE_NAME);
        // Once this returns, the device sign-in and its follow-up requests have had their frames,
        // so a test can read the panel's id and views straight after construction.
        Settle();
    }
    // The roots are switched off and one more frame runs while engine, client, prefs and clipboard
    // are all still alive. The members are destroyed only after this body, so nothing the panel
    // does on being switched off meets a dead client or store.
    ~PanelRun() {
        if (engine::Scene* scene = engine.activeScene()) {
            for (const auto& root : scene->roots()) {
                root->SetActive(false);
            }
        }
        Frame();
    }
    // Returns its own argument so that the folder can be created inside an initialiser, before the
    // store is constructed on it.
    static const std::filesystem::path& Made(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        return folder;
    }
    // Waiting for the workers first makes the number of frames an answer needs independent of the
    // machine's speed. A failed ASSERT leaves only this function: the test is marked as failed,
    // but the caller goes on.
    void Frame() {
        ASSERT_TRUE(engine::WorkerThread::WaitUntilAllIdle());
        engine.StepFrames(clock, 1);
    }
    // One answer can start the next request, so a single frame is not enough. Thirty is a fixed
    // allowance and not a wait for a condition; a longer chain of requests would need a larger
    // number.
    void Settle() {
        for (int i = 0; i < 30; ++i) {
            Frame();
        }
    }
    // Searches the active scene, so it works only until Play has replaced the panel's scene with
    // the board's.
    PlayFabLogin& Panel() {
        auto* panel = engine.activeScene()->Find("Account Panel UI")->GetComponent<PlayFabLogin>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // Expects exactly one object of that name, so a second button with the same name fails the
    // test instead of leaving it unclear which one was pressed.
    engine::ui::Button& ButtonNamed(const std::string& name) {
        auto found = engine.activeScene()->FindAll(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return *found.at(0)->GetComponent<engine::ui::Button>();
    }
    void Press(const std::string& name) {
        ButtonNamed(name).Press();
        Settle();
    }
    // An empty handle counts as not visible, so a view that was never wired up fails an
    // EXPECT_TRUE without a crash.
    static bool Visible(const engine::Handle<engine::views::View>& view) {
        return view && view->visible();
    }
    // Gives nullopt when the text is missing or when it or a parent is inactive. An active line
    // with no words gives "" instead, so the two cases stay distinguishable.
    static std::optional<std::string> Line(const engine::Handle<engine::ui::Text>& text) {
        if (!text || !text->gameObject().activeInHierarchy()) {
            return std::nullopt;
        }
        return text->text();
    }

private:
    testing_fonts::FixedFonts fonts_;
    // Declared before the engine but filled after it, by the initialiser of platform. Members are
    // destroyed in reverse order, so the engine goes first and the UI platform and its fonts
    // outlive it; a plain member here would have to be built before the engine.
    std::optional<engine::views::UiPlatform> platformSlot_;

public:
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::views::UiPlatform& platform;
    engine::PreferenceStore prefs;
    engine::MemoryClipboard clipboard;
    // Declared after the engine, so it is destroyed before the engine whose dispatcher its
    // transport was given.
    std::unique_ptr<BackendComms::BackendClient> client;
    // Holds plain pointers to client, prefs and clipboard above and owns none of them.
    scenes::AccountPanelSettings settings;
};

// One backend serves the whole test while each PanelRun plays one start on one device, so accounts
// outlast a run and can be reached from several devices.
class AccountPanelTest : public ::testing::Test {
protected:
    AccountPanelTest() {
        engine::Log::SetStderrEnabled(false);
        server::Settings serverSettings;
        // The tests create accounts and sign in repeatedly, and the minimum hashing cost keeps
        // that quick.
        serverSettings.passwordCost = server::crypto::PasswordCost::Minimum();
        backend = std::make_unique<BackendComms::EmbeddedBackend>(
            folder.path() / BackendComms::EmbeddedBackend::DATABASE_FILE_NAME,
            gametest::AssetRoot(), serverSettings);
    }
    ~AccountPanelTest() override { engine::Log::SetStderrEnabled(true); }
    std::filesystem::path Device() const { return folder.path() / "device"; }

    // Reads the store directly and not through the client, so the tests compare what the server
    // kept and not what the panel believes.
    std::map<std::string, std::string> UserData(const std::string& playerId) {
        std::map<std::string, std::string> data;
        backend->store().Read([&](server::store::Transaction& tx) {
            for (const auto& [key, entry] : tx.UserData(playerId, {})) {
                data[key] = entry.value;
            }
        });
        return data;
    }

    // The order of these three counts: the backend is destroyed first, then the folder that holds
    // its database file, and the log capture last, so it still covers the shutdown of the other
    // two.
    engine::ScopedLogCapture log;
    gametest::TempFolder folder;
    std::unique_ptr<BackendComms::EmbeddedBackend> backend;
};

// The first run sits in its own block so that it is gone before the store is changed and the
// second start reads it.
TEST_F(AccountPanelTest, ANewDeviceAccountGetsItsFirstDataOnceAndKeepsItOnTheNextStart) {
    std::string playerId;
    {
        PanelRun run(*backend, Device());
        PlayFabLogin& panel = run.Panel();
        playerId = panel.PlayFabIdForShare;
        ASSERT_FALSE(playerId.empty());
        EXPECT_EQ(run.client->playFabId(), playerId);
        EXPECT_TRUE(PanelRun::Visible(panel.MainUI));
        EXPECT_FALSE(PanelRun::Visible(panel.loginPanel));
        EXPECT_TRUE(PanelRun::Visible(panel.AddMoreInfoAccount));
        EXPECT_EQ(panel.textshare, "https://quorvale.example/Regpage/index.html#" + playerId);
    }
    // The whole map is compared, so an extra key fails the test just as a missing or wrong one
    // does.
    const std::map<std::string, std::string> first = {{"InGame$", "100"},
                                                      {"NumberOfFriendRef", "0"},
                                                      {"FriendListRef", "[{}]"},
                                                      {"NumberOfRedeem", "0"}};
    EXPECT_EQ(UserData(playerId), first);
    EXPECT_TRUE(log.Sink().Contains("Successfully updated user data"));

    // The player's data changed meanwhile: the next start reads it and writes nothing.
    backend->store().Write([&](server::store::Transaction& tx) {
        tx.SetUserData(playerId, "InGame$", {"250", 1, "Private"});
    });
    PanelRun again(*backend, Device());
    EXPECT_EQ(again.Panel().PlayFabIdForShare, playerId);
    // Writing the first data again would have put "100" back over the 250.
    EXPECT_EQ(UserData(playerId).at("InGame$"), "250");
    // The view shows on the start that creates the account and not on the next one, although no
    // credentials were added in between.
    EXPECT_FALSE(PanelRun::Visible(again.Panel().AddMoreInfoAccount));
}

TEST_F(AccountPanelTest, CredentialsTurnTheDeviceAccountIntoAnEmailAccount) {
    // Another player already has the first address tried.
    {
        PanelRun other(*backend, folder.path() / "other");
        other.Panel().field_regUsername->SetText("taken");
        other.Panel().field_regEmail->SetText("taken@example.com");
        other.Panel().field_regPassword->SetText("secret77");
        other.Panel().OnClickSignUpTextButton();
        other.Press("Panel Sign Up Button");
        // Signing up here ends on the sign-in page and not on the main page, so this view shows
        // that the registration went through.
        ASSERT_TRUE(PanelRun::Visible(other.Panel().loginPanel));
    }
    PanelRun run(*backend, Device());
    PlayFabLogin& panel = run.Panel();
    const std::string deviceAccount = panel.PlayFabIdForShare;
    run.Press("Add Login Button");
    ASSERT_TRUE(PanelRun::Visible(panel.addLoginPanel));

    struct Attempt {
        const char* username;
        const char* email;
        const char* password;
        const char* status;  // "" when it is taken
    };
    // The refused attempts come first because the accepted one closes the panel. The first is
    // refused for its address alone, as name and password are fine; the second has a free address
    // but a password of three characters.
    const Attempt attempts[] = {
        {"gwen", "taken@example.com", "secret99", "Email address not available"},
        {"gwen", "gwen@example.com", "abc", "Password must be 6 to 100 characters"},
        {"gwen", "gwen@example.com", "secret99", ""},
    };
    for (const Attempt& a : attempts) {
        panel.field_addUsername->SetText(a.username);
        panel.field_addEmail->SetText(a.email);
        panel.field_addPassword->SetText(a.password);
        run.Press("Add Login Submit");
        // A refusal must leave the panel open for another try. The accepted attempt is checked
        // after the loop, where the status line must be gone.
        if (*a.status != '\0') {
            EXPECT_EQ(PanelRun::Line(panel.statusLine), std::optional<std::string>(a.status))
                << a.email << " / " << a.password;
            EXPECT_TRUE(PanelRun::Visible(panel.addLoginPanel));
        }
    }
    EXPECT_FALSE(PanelRun::Line(panel.statusLine).has_value());
    EXPECT_FALSE(PanelRun::Visible(panel.addLoginPanel));
    EXPECT_TRUE(PanelRun::Visible(panel.MainUI));
    EXPECT_EQ(run.prefs.GetString("EMAIL", ""), "gwen@example.com");
    EXPECT_FALSE(log.Sink().Contains("secret99"));

    // The same account now signs in by e-mail, on the panel of another device.
    PanelRun elsewhere(*backend, folder.path() / "elsewhere");
    PlayFabLogin& second = elsewhere.Panel();
    // The other device starts with an account of its own, so the equal ids further down can only
    // come from the e-mail sign-in.
    EXPECT_NE(second.PlayFabIdForShare, deviceAccount);
    elsewhere.Press("Log Out Button");
    ASSERT_TRUE(PanelRun::Visible(second.loginPanel));
    second.field_loginEmail->SetText("gwen@example.com");
    second.field_loginPassword->SetText("secret99");
    elsewhere.Press("Panel Login Button");
    // Panel and client each hold the id, and both must have moved to the e-mail account.
    EXPECT_EQ(second.PlayFabIdForShare, deviceAccount);
    EXPECT_EQ(elsewhere.client->playFabId(), deviceAccount);
    EXPECT_TRUE(PanelRun::Visible(second.MainUI));
    EXPECT_FALSE(PanelRun::Visible(second.AddMoreInfoAccount));
}

// "Use another account" opens the sign-in page over the signed-in account; the player may
// change their mind there, or on the sign-up page, and go back to the main page unchanged.
TEST_F(AccountPanelTest, TheSignInAndSignUpPagesGoBackToTheMainPageStillSignedIn) {
    PanelRun run(*backend, Device());
    PlayFabLogin& panel = run.Panel();
    const std::string player = panel.PlayFabIdForShare;
    ASSERT_FALSE(player.empty());
    struct Case {
        const char* page;
        std::vector<const char*> presses;
        const char* back;
    };
    const Case cases[] = {
        {"sign-in", {"Log Out Button"}, "Panel Login Back"},
        {"sign-up", {"Log Out Button", "Panel To Sign Up"}, "Panel Sign Up Back"},
    };
    // Both cases use the same panel, so the second also shows that the first left the main page in
    // working order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        for (const char* press : c.presses) {
            run.Press(press);
        }
        EXPECT_FALSE(PanelRun::Visible(panel.MainUI));
        // Buttons are found by name and pressed from code, so only the active check shows that the
        // player would see this one.
        engine::ui::Button& back = run.ButtonNamed(c.back);
        ASSERT_TRUE(back.gameObject().activeInHierarchy()) << "the page shows its way back";
        run.Press(c.back);
        EXPECT_TRUE(PanelRun::Visible(panel.MainUI));
        EXPECT_FALSE(PanelRun::Visible(panel.loginPanel));
        EXPECT_FALSE(PanelRun::Visible(panel.RegPanel));
        EXPECT_EQ(panel.PlayFabIdForShare, player);
        EXPECT_EQ(run.client->playFabId(), player) << "going back signs nobody out";
    }
}

TEST_F(AccountPanelTest, TheFriendsLineListsEachFriendOnceAndShareCopiesTheReferralLink) {
    std::string playerId;
    {
        // This run and the next exist only to create the two accounts; each ends before the
        // friendship is written.
        PanelRun run(*backend, Device());
        playerId = run.Panel().PlayFabIdForShare;
    }
    std::string friendId;
    {
        PanelRun run(*backend, folder.path() / "friend");
        friendId = run.Panel().PlayFabIdForShare;
    }
    ASSERT_NE(friendId, playerId);
    backend->store().Write([&](server::store::Transaction& tx) {
        // Written while no panel is open, so the start below has to read it from the backend.
        // "QRV1" is the same string the client was constructed with.
        tx.AddFriend(playerId, friendId);
        tx.SetDisplayName(friendId, "QRV1", "Bo");
    });

    PanelRun run(*backend, Device());
    PlayFabLogin& panel = run.Panel();
    EXPECT_EQ(PanelRun::Line(panel.friendListText),
              std::optional<std::string>("Friendlist:    Bo"));
    // A wrong password is said on the status line; the panel stays signed in as before.
    panel.OnClickLogOut();
    panel.field_loginEmail->SetText("nobody@example.com");
    panel.field_loginPassword->SetText("secret11");
    run.Press("Panel Login Button");
    EXPECT_EQ(PanelRun::Line(panel.statusLine),
              std::optional<std::string>("Invalid email address or password"));
    // OnClickLogOut only led to the sign-in page, and the failed attempt did not replace the id,
    // so the device account is still the current one.
    EXPECT_EQ(panel.PlayFabIdForShare, playerId);
    // A second sign-in on the same panel builds the line afresh.
    panel.field_addUsername->SetText("hal");
    panel.field_addEmail->SetText("hal@example.com");
    panel.field_addPassword->SetText("secret11");
    // Calls the handler directly, without opening the add-login panel. The Settle after it is
    // needed because only Press brings its own.
    panel.OnClickAddLogin();
    run.Settle();
    panel.OnClickLogOut();
    panel.field_loginEmail->SetText("hal@example.com");
    panel.field_loginPassword->SetText("secret11");
    run.Press("Panel Login Button");
    EXPECT_FALSE(PanelRun::Line(panel.statusLine).has_value());
    EXPECT_EQ(panel.PlayFabIdForShare, playerId);
    // A line that was added to and not rebuilt would now name Bo twice.
    EXPECT_EQ(PanelRun::Line(panel.friendListText),
              std::optional<std::string>("Friendlist:    Bo"));

    panel.OnClickBackInfoPanel();
    run.Settle();
    run.Press("Share Button");
    const std::string link = "https://quorvale.example/Regpage/index.html#" + playerId;
    EXPECT_EQ(run.clipboard.GetText(), link);
    // Press has already run its thirty frames, so the notice must last longer than those to be
    // seen here.
    EXPECT_EQ(PanelRun::Line(panel.shareNotice),
              std::optional<std::string>(PlayFabLogin::SHARE_NOTICE));
    EXPECT_TRUE(log.Sink().Contains("Share result: copied"));
    // Goes 0.1 s beyond the notice's stated length, so the check does not sit exactly on the
    // boundary.
    run.engine.Advance(run.clock, PlayFabLogin::SHARE_NOTICE_SECONDS + 0.1);
    EXPECT_FALSE(PanelRun::Line(panel.shareNotice).has_value());

    // The referral page shows the same link.
    run.Press("Info Button");
    ASSERT_TRUE(PanelRun::Visible(panel.InfoPanel));
    // The log-in and log-out canvas is hidden while the info page is open and must return once
    // both pages are closed again.
    EXPECT_FALSE(PanelRun::Visible(panel.CanvasLogInLogOut));
    run.Press("Refer Friend Button");
    EXPECT_TRUE(PanelRun::Visible(panel.ReferFrPanel));
    EXPECT_EQ(PanelRun::Line(panel.refLinkText), std::optional<std::string>(link));
    run.Press("Refer Back");
    run.Press("Info Back");
    EXPECT_TRUE(PanelRun::Visible(panel.MainUI));
    EXPECT_TRUE(PanelRun::Visible(panel.CanvasLogInLogOut));

    run.Press("Play Button");
    run.Frame();
    // The board's scene is active now, so Panel() would no longer find the account panel.
    EXPECT_EQ(run.engine.activeScene()->name(), "MainGameBoard");
}

}  // namespace
