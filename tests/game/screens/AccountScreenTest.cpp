// The account screen on the board's screens: the identity line, the switches that move the
// mixer's levels over a second and store the player's choice (applied again at the next
// start), the document page, and the version line.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/views/View.h"
#include "game/backend/FrontBackInterface.h"
#include "game/scenes/AccountPageBuilder.h"
#include "game/screens/AccountUIController.h"
#include "game/screens/DashboardViewController.h"
#include "game/screens/DocumentDisplayer.h"
#include "game/screens/NavigationManager.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

// A user name takes the place of the display name when there is one, and the second line appears
// only with an email. With all three empty, the display name's label remains with nothing after
// it.
TEST(AccountIdentity, NamesTheAccountAndTheStoredEmail) {
    struct Case {
        const char* username;
        const char* displayname;
        const char* email;
        const char* label;
    };
    const Case cases[] = {
        {"", "Ann", "ann@example.com", "Display Name: Ann\nLogged in as: ann@example.com"},
        {"anna", "Ann", "ann@example.com", "Username: anna\nLogged in as: ann@example.com"},
        {"anna", "Ann", "", "Username: anna"},
        {"", "", "", "Display Name: "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountUIController::IdentityText(c.username, c.displayname, c.email), c.label);
    }
}

class AccountScreenTest : public gametest::ScreensFixture {
protected:
    // Called by the tests and not by a constructor, so that a test can store preferences before
    // the page first reads them. The mixer is attached before the frame that lets the page start.
    void Build() {
        controller = &scenes::BuildAccountPage(ui, *backend, &prefs, nullptr);
        controller->mainAudioMixer = &audio.mixer();
        Frames(1);
    }
    float Level(const char* parameter) {
        // No test expects a level of 99, so a parameter the mixer does not fill in cannot pass for
        // a real level.
        float value = 99;
        EXPECT_TRUE(audio.mixer().GetFloat(parameter, &value)) << parameter;
        return value;
    }

    // A bank without sounds is enough, since the tests only read the mixer's levels.
    engine::AudioSystem audio{clock, engine::SoundBank::FromJson(R"({"groups": {}})")};
    AccountUIController* controller = nullptr;
};

TEST_F(AccountScreenTest, SwitchesFadeTheLevelsOverASecondAndStoreTheChoice) {
    prefs.SetBool("BGM", true);
    prefs.SetBool("SFX", true);
    Build();
    // -7 is the music's level when switched on, while the effects use 0; both go to -80 when
    // switched off.
    EXPECT_FLOAT_EQ(Level("bgm_volume"), -7.0f);
    controller->MusicEnabled->SetIsOn(false);
    EXPECT_FALSE(prefs.GetBool("BGM", true)) << "stored at once";
    Advance(0.5);
    const float halfway = Level("bgm_volume");
    EXPECT_LT(halfway, -7.0f);
    EXPECT_GT(halfway, -80.0f);
    // 0.5 and 0.6 make 1.1, just past the one-second fade, so the level must have arrived.
    Advance(0.6);
    EXPECT_FLOAT_EQ(Level("bgm_volume"), -80.0f);
    EXPECT_FLOAT_EQ(Level("sfx1_volume"), 0.0f) << "music alone";

    // One switch drives two mixer parameters, so both are checked.
    controller->SfxEnabled->SetIsOn(false);
    Advance(1.1);
    EXPECT_FLOAT_EQ(Level("sfx1_volume"), -80.0f);
    EXPECT_FLOAT_EQ(Level("sfx2_volume"), -80.0f);
    EXPECT_FALSE(prefs.GetBool("SFX", true));
    // Back on before the fade ends: the new fade takes over from where the level is.
    controller->SfxEnabled->SetIsOn(true);
    // At 0.3 the upward fade is still running when the switch goes off again. If it were not
    // replaced, it would go on raising the level against the new fade.
    Advance(0.3);
    controller->SfxEnabled->SetIsOn(false);
    Advance(1.1);
    EXPECT_FLOAT_EQ(Level("sfx1_volume"), -80.0f);

    controller->NotifsEnabled->SetIsOn(false);
    // The fallback is true, so reading false proves that the choice was stored.
    EXPECT_FALSE(prefs.GetBool("PushN", true));
    EXPECT_FALSE(controller->SocialLinked->interactable());
    EXPECT_FALSE(controller->SocialLinked->isOn());
}

TEST_F(AccountScreenTest, StoredChoicesApplyAtStartAndSetTheSwitches) {
    prefs.SetBool("BGM", false);
    prefs.SetBool("SFX", true);
    prefs.SetBool("PushN", false);
    // The mixer is first set to the switched-on level, so the -80 read below must come from the
    // stored choice and not from a starting value.
    audio.mixer().SetFloat("bgm_volume", -7.0f);
    Build();
    EXPECT_FLOAT_EQ(Level("bgm_volume"), -80.0f) << "at once, no fade";
    EXPECT_FLOAT_EQ(Level("sfx1_volume"), 0.0f);
    EXPECT_FALSE(controller->MusicEnabled->isOn());
    EXPECT_TRUE(controller->SfxEnabled->isOn());
    EXPECT_FALSE(controller->NotifsEnabled->isOn());
    // The player's data loading sets them from the store again.
    prefs.SetBool("BGM", true);
    // The preference was changed behind the page's back; raising the event is what makes the
    // switch read it again.
    GameManager::onPlayerDataLoaded.Raise();
    EXPECT_TRUE(controller->MusicEnabled->isOn());
    EXPECT_EQ(controller->VersionNumber->text(),
              "Version " + BackendComms::FrontBackInterface::AppVersion());
}

TEST_F(AccountScreenTest, TheIdentityAndTheDashboardsNameFollowTheAccountInfo) {
    Build();
    gm->username = "";
    gm->displayname = "Ann";
    prefs.SetString("email", "ann@example.com");
    // The account page and the dashboard both take their text from this event, so one raise has to
    // update the two of them.
    BackendComms::FrontBackInterface::onAccountInfoLoaded.Raise();
    EXPECT_EQ(controller->playerIDDisplay->text(),
              "Display Name: Ann\nLogged in as: ann@example.com");
    // The dashboard is hidden, and still follows.
    ASSERT_FALSE(ui.dashboard->gameObject().activeInHierarchy());
    EXPECT_EQ(ui.dashboard->nameField->text(), "Ann");
    // Both labels showed the display name while the user name was empty, and must now prefer the
    // user name.
    gm->username = "anna";
    BackendComms::FrontBackInterface::onAccountInfoLoaded.Raise();
    EXPECT_EQ(ui.dashboard->nameField->text(), "anna");
    EXPECT_EQ(controller->playerIDDisplay->text(), "Username: anna\nLogged in as: ann@example.com");
}

TEST_F(AccountScreenTest, DocumentsShowTheirTextAndOtherTitlesOnlyTheTopBar) {
    Build();
    controller->ShowPrivacyPolicy();
    Frames(30);
    DocumentDisplayer& docs = *controller->docDisplayer;
    EXPECT_TRUE(controller->docView->visible());
    EXPECT_EQ(docs.Document->text(), QuorvalePrivacyPolicy());
    EXPECT_EQ(ui.navigation->headerText->text(), "Privacy Policy");
    // A title with no text of its own changes the header and leaves the previous document in
    // place, so the policy's text is still expected.
    docs.DisplayDoc("FAQ");
    EXPECT_EQ(ui.navigation->headerText->text(), "FAQ");
    EXPECT_EQ(docs.Document->text(), QuorvalePrivacyPolicy());
    docs.DisplayDoc("Terms of Service");
    EXPECT_EQ(docs.Document->text(), QuorvaleTermsOfService());
}

}  // namespace
