// The minigame framework's demo driven like a player through the real game binary: the start
// scene reads the settings file and opens the gameplay scene behind the loading screen, which
// stays up until that scene reports its start; pooled cups and saucers come back to their pools,
// their buttons taking one tap in half a second; the popup stack opens, stacks and closes; the
// main menu (behind the loading bar) and a map scene load and go.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/driver/DriverTestBase.h"

namespace {

using nlohmann::json;

class FrameworkDemoDriverTest : public driver_tests::DriverTestBase {
protected:
    FrameworkDemoDriverTest() : DriverTestBase("quorvale-framework") { Open("FrameworkDemo"); }

    std::string TextOf(const std::string& name) { return session_->FindName(name)["text"]; }
    bool Exists(const std::string& name) {
        const json answer = session_->Send({{"cmd", "find"}, {"name", name}});
        return answer.value("ok", false) && !answer["nodes"].empty();
    }
    // Runs the start scene until the gameplay scene is in use.
    void ReachGameplay() {
        Expect(session_->Advance(2.6));
        ASSERT_TRUE(Exists("Game Canvas"));
        ASSERT_FALSE(Active("Loading Canvas"));
    }
};

TEST_F(FrameworkDemoDriverTest, LoadingScreenStaysUntilTheGameplaySceneReportsItsStart) {
    Expect(session_->Advance(0.9));
    EXPECT_TRUE(Exists("Start Canvas"));
    EXPECT_FALSE(Active("Loading Canvas"));
    // A second after the start the loader asks for the gameplay scene, and shows its screen
    // 0.2 s later; the scene is in at once, but reports its start only a second after that.
    Expect(session_->Advance(0.5));
    EXPECT_TRUE(Active("Loading Canvas"));
    EXPECT_TRUE(Active("Circle"));
    EXPECT_FALSE(Active("Bar"));
    EXPECT_TRUE(Exists("Game Canvas"));
    EXPECT_FALSE(Exists("Start Canvas"));
    Screenshot("framework-loading");
    Expect(session_->Advance(0.7));
    EXPECT_TRUE(Active("Loading Canvas")) << "the scene has not reported its start yet";
    Expect(session_->Advance(0.4));
    EXPECT_FALSE(Active("Loading Canvas"));

    // The first run wrote the default settings, enciphered, under a name of digits.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "data")) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
            ++files;
            EXPECT_EQ(TextOf("File"), "File " + name);
        }
    }
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(TextOf("Record"), "Sound on   Music on   Vibrate on");
}

TEST_F(FrameworkDemoDriverTest, PooledCupsAndSaucersGoBackToTheirPoolsAndAreServedAgain) {
    ReachGameplay();
    // A second tap within half a second of the first serves nothing.
    Click("Serve Cup", 0.1);
    EXPECT_FALSE(session_->FindName("Serve Cup")["interactable"].get<bool>());
    Click("Serve Cup", 0.5);
    EXPECT_EQ(TextOf("Status"), "Cups served 1, made 1, waiting in the pool 0");
    Click("Serve Cup", 0.2);
    EXPECT_EQ(TextOf("Status"), "Cups served 2, made 2, waiting in the pool 0");
    // Saucers are pooled by their template: switched off when they go back.
    Click("Serve Saucer", 0.6);
    Click("Serve Saucer", 0.2);
    EXPECT_EQ(TextOf("Saucer Status"), "Saucers served 2, made 2, switched off 0");
    Screenshot("framework-pooled-cups");
    Expect(session_->Advance(1.5));
    EXPECT_EQ(TextOf("Status"), "Cups served 2, made 2, waiting in the pool 2");
    EXPECT_EQ(TextOf("Saucer Status"), "Saucers served 2, made 2, switched off 2");
    Click("Serve Cup", 0.1);
    EXPECT_EQ(TextOf("Status"), "Cups served 3, made 2, waiting in the pool 1");
    Click("Serve Saucer", 0.1);
    EXPECT_EQ(TextOf("Saucer Status"), "Saucers served 3, made 2, switched off 1");
    EXPECT_TRUE(Active("Saucer")) << "the first switched-off saucer is served again";
}

TEST_F(FrameworkDemoDriverTest, PopupsStackBehindTheBackgroundAndCloseByButtonOrTap) {
    ReachGameplay();
    Click("Oops", 0.7);
    EXPECT_TRUE(Active("Oops Popup"));
    EXPECT_TRUE(Active("Background"));
    Screenshot("framework-oops-popup");
    Click("Try Again", 0.8);
    EXPECT_FALSE(Active("Oops Popup"));
    EXPECT_FALSE(Active("Background"));

    Click("Menu", 0.6);
    Click("Pause", 0.6);
    EXPECT_TRUE(Active("Pause Popup"));
    EXPECT_TRUE(Active("Menu Popup"));
    Screenshot("framework-pause-over-menu");
    // A tap on the darkened background above the cards closes the top popup only.
    Expect(session_->Send({{"cmd", "tap"}, {"x", 270}, {"y", 120}}));
    Expect(session_->Advance(0.8));
    EXPECT_FALSE(Active("Pause Popup"));
    EXPECT_TRUE(Active("Menu Popup"));
    EXPECT_TRUE(Active("Background"));
    Click("Start", 0.8);
    EXPECT_FALSE(Active("Menu Popup"));
    EXPECT_FALSE(Active("Background"));
}

TEST_F(FrameworkDemoDriverTest, MainMenuAndMapScenesLoadAndGo) {
    ReachGameplay();
    Click("Load Map", 0.3);
    EXPECT_TRUE(Exists("Map Band"));
    EXPECT_TRUE(Exists("Game Canvas")) << "the map comes on top";
    Screenshot("framework-map");
    Click("Remove Map", 0.2);
    EXPECT_FALSE(Exists("Map Band"));
    EXPECT_TRUE(Exists("Game Canvas"));

    // The way back to the main menu loads behind the bar, which fills before the screen goes.
    Click("Home", 0.5);
    EXPECT_TRUE(Active("Loading Canvas"));
    EXPECT_TRUE(Active("Bar"));
    EXPECT_FALSE(Active("Circle"));
    Expect(session_->Advance(0.6));
    const double partway = session_->FindName("Bar")["value"];
    EXPECT_GT(partway, 0.2);
    EXPECT_LT(partway, 0.8);
    Screenshot("framework-loading-bar");
    Expect(session_->Advance(1.0));
    EXPECT_TRUE(Active("Loading Canvas")) << "the scene is in, but the bar has not filled";
    EXPECT_GT(session_->FindName("Bar")["value"].get<double>(), partway);
    Expect(session_->Advance(1.0));
    EXPECT_FALSE(Active("Loading Canvas"));
    EXPECT_NEAR(session_->FindName("Bar")["value"].get<double>(), 1.0, 1e-3);
    EXPECT_TRUE(Exists("Main Canvas"));
    EXPECT_FALSE(Exists("Game Canvas"));
    EXPECT_FALSE(Active("Info Panel"));
    Click("About", 0.2);
    EXPECT_TRUE(Active("Info Panel"));
    Screenshot("framework-main-menu-about");
    Click("Close Info", 0.2);
    EXPECT_FALSE(Active("Info Panel"));
    Click("Play", 2.0);
    EXPECT_TRUE(Exists("Game Canvas"));
    EXPECT_FALSE(Active("Loading Canvas"));
}

}  // namespace
