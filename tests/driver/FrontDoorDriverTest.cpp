// The way in and out, as a player goes through it from a fresh data folder: the splash, the
// landing page, a new account, a first turn on the board, music switched off on the account
// screen, signing out, a wrong password and the right one; then a restart that signs in by
// itself to the same record with the music still off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/driver/DriverTestBase.h"

namespace driver_tests {
namespace {

using nlohmann::json;

class FrontDoorDriverTest : public DriverTestBase {
protected:
    FrontDoorDriverTest() : DriverTestBase("quorvale-frontdoor") {}

    void Type(const std::string& name, const std::string& text) {
        Expect(session_->Send({{"cmd", "type"}, {"name", name}, {"text", text}}));
    }
    // Typing adds to what the input holds; this takes it away again, key by key.
    void Clear(const std::string& name) {
        const json field = session_->FindName(name);
        Type(name, "");
        const std::string text = field.value("text", "");
        for (std::size_t i = 0; i < text.size(); ++i) {
            Expect(session_->Send({{"cmd", "key"}, {"key", "backspace"}}));
        }
        EXPECT_EQ(session_->FindName(name)["text"], "");
    }
    json Landing() { return State()["landing"]; }
    void SignIn(const std::string& email, const std::string& password) {
        Clear("Login Email");
        Clear("Login Password");
        Type("Login Email", email);
        Type("Login Password", password);
        Click("Login Button", 1.0);
    }
};

TEST_F(FrontDoorDriverTest, RegisterPlaySwitchMusicOffSignOutAndComeBackToTheSameRecord) {
    Open("");  // where the game starts by itself: the splash
    Expect(session_->Advance(0.9));
    EXPECT_EQ(State()["scene"], "SplashScene");
    Screenshot("splash");
    Expect(session_->Advance(3.5));
    json state = State();
    ASSERT_EQ(state["scene"], "LandingScene");
    EXPECT_EQ(state["screen"], "start");
    Screenshot("landing-start");

    // A user name too short is refused on the form.
    Click("To Sign Up");
    Screenshot("landing-signup");
    Type("Sign Up User Name", "ab");
    Type("Sign Up Email", "anna@example.com");
    Type("Sign Up Password", "secret99");
    Type("Sign Up Password Again", "secret99");
    Click("Sign Up Button");
    EXPECT_EQ(Landing()["registerError"], "The minimum length of username is 3.");
    Screenshot("landing-signup-error");
    Clear("Sign Up User Name");
    Type("Sign Up User Name", "anna");
    Click("Sign Up Button", 1.0);
    state = State();
    ASSERT_EQ(state["screen"], "signedIn") << state.dump();
    const std::string player = state["playerId"];
    Screenshot("landing-signed-in");

    // The board plays as that player: the token, the tutorial and a first turn.
    Click("Start Game", 1.5);
    state = State();
    ASSERT_EQ(state["scene"], "MainGameBoard");
    EXPECT_EQ(state["playerId"], player);
    Click("dog");
    Click("Confirm", 1.0);
    Click("Close Tutorial");
    ASSERT_EQ(State()["state"], "IDLE");
    Click("Roll Dice", 0.2);
    for (int i = 0; i < 60 && State()["state"] != "IDLE"; ++i) {
        Expect(session_->Advance(0.5));
        const json now = State();
        if (!CloseWhatIsOpen(now) && now["state"] == "IDLE") {
            break;
        }
    }
    state = State();
    ASSERT_EQ(state["state"], "IDLE") << state.dump();
    const json played = {{"rolls", state["rolls"]},
                         {"money", state["money"]},
                         {"tiles", state["tiles"]},
                         {"location", state["location"]}};

    // Music off on the account screen: the level falls to -80 dB over a second, and stays.
    Click("Account", 1.0);
    Screenshot("account");
    Click("Music", 0.5);
    EXPECT_GT(State()["mixer"]["bgm_volume"].get<double>(), -80.0) << "still fading";
    Expect(session_->Advance(0.7));
    EXPECT_DOUBLE_EQ(State()["mixer"]["bgm_volume"].get<double>(), -80.0);
    EXPECT_DOUBLE_EQ(State()["mixer"]["sfx1_volume"].get<double>(), 0.0);
    Click("Privacy", 1.0);
    Screenshot("account-privacy");
    Expect(session_->Send({{"cmd", "key"}, {"key", "escape"}}));
    Expect(session_->Advance(1.0));

    Click("Sign Out", 1.0);
    state = State();
    ASSERT_EQ(state["scene"], "LandingScene");
    EXPECT_EQ(state["screen"], "start") << "the stored account is gone";
    EXPECT_TRUE(state["playerId"].is_null());

    // A wrong password shows the service's message; the right one signs in again.
    Click("To Sign In");
    SignIn("anna@example.com", "not-the-one");
    const json error = Landing()["loginError"];
    ASSERT_TRUE(error.is_string()) << State().dump();
    EXPECT_FALSE(error.get<std::string>().empty());
    Screenshot("landing-login-error");
    SignIn("anna@example.com", "secret99");
    ASSERT_EQ(State()["screen"], "signedIn");
    Expect(session_->Send({{"cmd", "quit"}}));
    EXPECT_EQ(session_->ExitCode(), 0);
    session_.reset();

    // The next start signs in by itself, to the same record, with the music still off.
    Open("");
    Expect(session_->Advance(4.4));
    state = State();
    ASSERT_EQ(state["scene"], "LandingScene");
    EXPECT_EQ(state["screen"], "signedIn") << state.dump();
    EXPECT_EQ(state["playerId"], player);
    Click("Start Game", 1.5);
    state = State();
    ASSERT_EQ(state["scene"], "MainGameBoard");
    EXPECT_EQ(state["playerId"], player);
    EXPECT_EQ(state["state"], "IDLE") << "a returning player chooses no token";
    EXPECT_EQ(state["rolls"], played["rolls"]);
    EXPECT_EQ(state["money"], played["money"]);
    EXPECT_EQ(state["tiles"], played["tiles"]);
    EXPECT_EQ(state["location"], played["location"]) << "the token stands where the roll took it";
    EXPECT_DOUBLE_EQ(state["mixer"]["bgm_volume"].get<double>(), -80.0);
}

TEST_F(FrontDoorDriverTest, TheFriendsPageListsTheBackendsFriendsAndTheReferralLink) {
    // A device player, then an e-mail player on the same backend, made friends by an operator.
    Open("MainGameBoard");
    Expect(session_->Advance(1.0));
    const std::string device = State()["playerId"];
    Expect(session_->Send({{"cmd", "quit"}}));
    EXPECT_EQ(session_->ExitCode(), 0);
    Open("LandingScene");
    Click("To Sign Up");
    Type("Sign Up User Name", "bert");
    Type("Sign Up Email", "bert@example.com");
    Type("Sign Up Password", "hunter22");
    Type("Sign Up Password Again", "hunter22");
    Click("Sign Up Button", 1.0);
    const std::string bert = State()["playerId"];
    Expect(session_->Send({{"cmd", "quit"}}));
    EXPECT_EQ(session_->ExitCode(), 0);
    session_.reset();
    const std::string command = std::string(QUORVALE_SERVER_BINARY) + " admin --db '" +
                                (folder_ / "data" / "backend.sqlite").string() +
                                "' add-friend --player " + bert + " --friend " + device +
                                " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Open("LandingScene");
    Expect(session_->Advance(0.5));
    ASSERT_EQ(State()["screen"], "signedIn");
    Click("Start Game", 1.5);
    // The device player's record on this device is kept aside for the new player, who is told.
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{"Progress Kept"});
    ClickPopup("Progress Kept");
    Click("dog");
    Click("Confirm", 1.0);
    Click("Close Tutorial");
    Click("Friends", 1.0);
    Screenshot("friends");
    const std::string text = session_->Send(
        {{"cmd", "find"}, {"path", "Board UI/Views/Friends View/Content/Empty"}})["node"]["text"];
    EXPECT_NE(text.find("Friendlist:\n" + device), std::string::npos) << text;
    EXPECT_NE(text.find("Regpage/index.html#" + bert), std::string::npos) << text;
}

TEST_F(FrontDoorDriverTest, AnOlderGameIsOfferedTheUpdateAfterSignInAndItsButtonOpensTheStore) {
    // The first start makes the embedded backend; an operator then publishes a newer version.
    Open("LandingScene");
    Expect(session_->Advance(0.5));
    Expect(session_->Send({{"cmd", "quit"}}));
    EXPECT_EQ(session_->ExitCode(), 0);
    session_.reset();
    const std::string command = std::string(QUORVALE_SERVER_BINARY) + " admin --db '" +
                                (folder_ / "data" / "backend.sqlite").string() +
                                "' set-title-data --key version --value 999.0.0 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Open("LandingScene");
    Expect(session_->Advance(0.5));
    EXPECT_TRUE(session_->Popups().empty()) << "nothing is offered before the sign-in";
    const json watch = session_->Send({{"cmd", "find"}, {"path", "Connectivity"}});
    EXPECT_FALSE(watch.value("node", json()).is_object())
        << "the embedded backend needs no network to watch: " << watch.dump();
    Click("To Sign Up");
    Type("Sign Up User Name", "cleo");
    Type("Sign Up Email", "cleo@example.com");
    Type("Sign Up Password", "secret99");
    Type("Sign Up Password Again", "secret99");
    Click("Sign Up Button", 1.0);
    ASSERT_EQ(State()["screen"], "signedIn");
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Update Game"});
    Screenshot("update-game");

    ClickPopup("Update Game", 0);
    bool opened = false;
    bool loginTracked = false;
    const json events = session_->Send({{"cmd", "events"}})["events"];
    for (const json& e : events) {
        opened = opened || (e["kind"] == "url" &&
                            e["data"]["url"].get<std::string>().find("store") != std::string::npos);
        loginTracked = loginTracked || (e["kind"] == "player" && e["name"] == "Login_Event" &&
                                        e["data"].contains("OSplatformInfo") &&
                                        e["data"].contains("deviceModelnfo"));
    }
    EXPECT_TRUE(opened) << events.dump();
    EXPECT_TRUE(loginTracked) << "the sign-in is tracked: " << events.dump();
}

}  // namespace
}  // namespace driver_tests
