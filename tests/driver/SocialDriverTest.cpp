// The social-network sign-in as a player goes through it from a fresh data folder: the
// network's dialog and its refusal of a wrong password, a refused dialog, a new network
// account that lands on the board as a new player, and after a restart the same network user
// coming back to the same player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/driver/DriverTestBase.h"

namespace driver_tests {
namespace {

using nlohmann::json;

class SocialDriverTest : public DriverTestBase {
protected:
    SocialDriverTest() : DriverTestBase("quorvale-social") {}

    void Type(const std::string& name, const std::string& text) {
        Expect(session_->Send({{"cmd", "type"}, {"name", name}, {"text", text}}));
    }
    json Social() { return State()["landing"]["social"]; }
    void Quit() {
        Expect(session_->Send({{"cmd", "quit"}}));
        EXPECT_EQ(session_->ExitCode(), 0);
        session_.reset();
    }
};

TEST_F(SocialDriverTest, ANewNetworkUserPlaysAndComesBackAsTheSamePlayer) {
    Open("LandingScene");
    Expect(session_->Advance(0.5));
    Click("Continue With Facebook", 1.0);
    json social = Social();
    ASSERT_EQ(social["dialog"], true) << social.dump();
    EXPECT_EQ(social["status"], "Logging into Facebook...");
    Screenshot("social-dialog");

    // The network refuses a password it does not know; its dialog stays open and says why.
    Type("Network User Name", "ann.lee");
    Type("Network Password", "secret1");
    Click("Network Continue", 0.5);
    EXPECT_EQ(session_->FindName("Network Error")["text"], "Wrong user name or password");
    EXPECT_EQ(Social()["dialog"], true);
    Screenshot("social-dialog-error");

    // Refusing the dialog ends the sign-in on the landing page, with its reason.
    Click("Network Cancel", 0.6);
    social = Social();
    EXPECT_EQ(social["dialog"], false);
    EXPECT_EQ(social["error"], true);
    EXPECT_EQ(social["status"],
              "Facebook Auth Failed: User cancelled the sign-in\n{\"cancelled\":true}");
    json state = State();
    EXPECT_EQ(state["screen"], "start");
    EXPECT_TRUE(state["playerId"].is_null());
    Screenshot("social-refused");

    // A new account on the network, then the game's own account for it.
    Click("Continue With Facebook", 1.0);
    Click("Network Switch", 0.3);
    EXPECT_EQ(Social()["signingUp"], true);
    Type("Network User Name", "ann.lee");
    Type("Network Password", "secret1");
    Type("Network First Name", "Ann");
    Type("Network Email", "ann@social.example");
    Screenshot("social-dialog-signup");
    Click("Network Continue", 1.5);
    state = State();
    ASSERT_EQ(state["screen"], "signedIn") << state.dump();
    EXPECT_EQ(state["landing"]["social"]["status"], "Your Email is: ann@social.example");
    const std::string player = state["playerId"];
    Screenshot("social-signed-in");
    Click("Start Game", 1.5);
    state = State();
    ASSERT_EQ(state["scene"], "MainGameBoard");
    EXPECT_EQ(state["playerId"], player);
    Quit();

    // Another start: the network's user signs in again and is the same player.
    Open("LandingScene");
    Expect(session_->Advance(0.5));
    Click("Continue With Facebook", 1.0);
    Type("Network User Name", "ann.lee");
    Type("Network Password", "secret1");
    Click("Network Continue", 1.5);
    state = State();
    ASSERT_EQ(state["screen"], "signedIn") << state.dump();
    EXPECT_EQ(state["playerId"], player);
    Click("Start Game", 1.5);
    EXPECT_EQ(State()["playerId"], player);
    Quit();
}

}  // namespace
}  // namespace driver_tests
