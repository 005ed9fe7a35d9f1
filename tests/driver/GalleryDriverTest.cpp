// Whole journeys through the UI gallery, driven like a player through the real game binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/driver/DriverTestBase.h"

namespace {

using nlohmann::json;

// Each test gets a fresh game standing at the gallery's menu, opens one page and works its widgets
// by name or path.
class GalleryDriverTest : public driver_tests::DriverTestBase {
protected:
    GalleryDriverTest() : DriverTestBase("quorvale-driver") {
        Open("Gallery");
        Expect(session_->Advance(0.2));
    }

    // Opens a page of the gallery from its menu and waits for it to slide in.
    void OpenPage(const std::string& page) {
        const json answer = session_->ClickName("Open " + page);
        ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
        // The full path shows that the menu's own button took the press, not something lying over
        // it.
        ASSERT_EQ(answer["node"], "Canvas/Views/Menu/Widgets Card/Menu Grid/Open " + page);
        Expect(session_->Advance(0.5));
        ASSERT_EQ(session_->FindName("Header")["text"], page);
    }
    // Reads the first node of that name; a name that is not found throws and fails the test.
    std::string TextOf(const std::string& name) { return session_->FindName(name)["text"]; }
};

TEST_F(GalleryDriverTest, QueuedPopupsShowTheSecondOnlyAfterTheFirstHasHidden) {
    OpenPage("Popups");
    Expect(session_->ClickName("Queue Two Popups"));
    Expect(session_->Advance(0.5));
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{"First Notice"});
    // Two more seconds change nothing: the first popup does not time out, and the second is held
    // back until it is answered.
    Expect(session_->Advance(2.0));
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{"First Notice"}) << "it waits";
    const json pressed =
        session_->Send({{"cmd", "click"}, {"popup", "First Notice"}, {"button", 0}});
    Expect(pressed);
    EXPECT_EQ(pressed["node"], "Popups/First Notice/Panel/Buttons/OK Button");
    // A popup leaves the list as soon as it starts hiding, so an empty list does not yet mean that
    // the next one may show.
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{}) << "the first is hiding";
    // Six frames are too short for the hide to finish; the 0.6 seconds after them are enough for
    // it to end and the second popup to appear.
    Expect(session_->Send({{"cmd", "frames"}, {"n", 6}}));
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{}) << "still hiding: the second waits";
    Expect(session_->Advance(0.6));
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{"Second Notice"});
    EXPECT_EQ(TextOf("Body"), "Shown once the first had closed. You have 250  to spend.");
    Expect(session_->Send({{"cmd", "click"}, {"popup", "Second Notice"}, {"button", 0}}));
    Expect(session_->Advance(0.6));
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{});
    // Clicking a popup that has gone is answered with ok false, so the result is kept and checked
    // instead of passed to Expect.
    const json none = session_->Send({{"cmd", "click"}, {"popup", "Second Notice"}, {"button", 0}});
    EXPECT_FALSE(none["ok"]);
}

TEST_F(GalleryDriverTest, TypingGoesIntoTheInputFieldAndEndsEditingOnAPressElsewhere) {
    OpenPage("Input");
    const json typed =
        session_->Send({{"cmd", "type"}, {"name", "Name Field"}, {"text", "Ada Lovelace"}});
    Expect(typed);
    EXPECT_EQ(typed["text"], "Ada Lovelace");
    EXPECT_EQ(TextOf("Name Field"), "Ada Lovelace");
    // Typing alone submits nothing. The field is still being edited, which is why the backspace
    // below reaches it and takes the last letter.
    EXPECT_EQ(TextOf("Submitted Label"), "Submitted: nothing yet");
    Expect(session_->Send({{"cmd", "key"}, {"key", "backspace"}}));
    EXPECT_EQ(TextOf("Name Field"), "Ada Lovelac");
    // A press away from the field ends the editing, and that is what submits the text as it now
    // stands, without the final "e".
    Expect(session_->Send({{"cmd", "tap"}, {"x", 270}, {"y", 900}}));
    EXPECT_EQ(TextOf("Submitted Label"), "Submitted: Ada Lovelac");
    // The password shows as bullets until its switch is on.
    Expect(session_->Send({{"cmd", "type"}, {"name", "Password Field"}, {"text", "hunter22"}}));
    // The Text child is read because it holds what is drawn: eight bullets of three bytes each for
    // the eight characters of the password.
    const json shown = session_->Send(
        {{"cmd", "find"},
         {"path", "Canvas/Views/Input/Account Card/Password Row/Password Field/Text"}});
    EXPECT_EQ(shown["node"]["text"],
              "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"
              "\xE2\x80\xA2");
    Expect(session_->ClickName("Show Password"));
    const json plain = session_->Send(
        {{"cmd", "find"},
         {"path", "Canvas/Views/Input/Account Card/Password Row/Password Field/Text"}});
    EXPECT_EQ(plain["node"]["text"], "hunter22");
}

TEST_F(GalleryDriverTest, DraggingTheSliderTo061AndReleasingKeepsThatValue) {
    OpenPage("Sliders");
    // This is the rectangle of the whole slider and gives the height to press at; the Track child
    // below gives the left end and width that the value is measured along.
    const json track = session_->FindName("Music Slider")["rect"];
    const json trackRect = session_->Send(
        {{"cmd", "find"},
         {"path", "Canvas/Views/Sliders/Audio Card/Music Row/Music Slider/Track"}})["node"]["rect"];
    const double y = track["y"].get<double>() + track["h"].get<double>() / 2;
    const double x0 = trackRect["x"].get<double>();
    const double w = trackRect["w"].get<double>();
    // The drag runs from the middle of the track to 61% of it: on a track 200 wide that is from x0
    // + 100 to x0 + 122. The value is checked half a second after the release, so a slider that
    // sprang back would fail.
    const json dragged = session_->Send({{"cmd", "drag"},
                                         {"from", {x0 + 0.5 * w, y}},
                                         {"to", {x0 + 0.61 * w, y}},
                                         {"seconds", 0.3}});
    Expect(dragged);
    EXPECT_EQ(dragged["node"], "Canvas/Views/Sliders/Audio Card/Music Row/Music Slider");
    Expect(session_->Advance(0.5));
    EXPECT_NEAR(session_->FindName("Music Slider")["value"].get<double>(), 0.61, 0.002);
    EXPECT_EQ(TextOf("Music Value"), "61%");
    // The locked slider does not move.
    const json locked = session_->FindName("Voice Slider");
    EXPECT_FALSE(locked["interactable"]);
    // The x range is borrowed from the music track, so the two sliders have to line up. Unlocked,
    // a drag to the right end would carry the value well away from 0.3.
    const double lockedY = locked["rect"]["y"].get<double>() + 20;
    Expect(
        session_->Send({{"cmd", "drag"}, {"from", {x0 + 10, lockedY}}, {"to", {x0 + w, lockedY}}}));
    EXPECT_NEAR(session_->FindName("Voice Slider")["value"].get<double>(), 0.3, 1e-6);
}

TEST_F(GalleryDriverTest, AButtonUnderAnInputBlockerDoesNothingUntilTheBlockerGoes) {
    OpenPage("Blocker");
    // The request succeeds although the button is covered: `hit` names what lay under the pointer,
    // `node` who took the press, and here that is nobody.
    const json click = session_->ClickName("Blocked Button");
    Expect(click);
    EXPECT_EQ(click["hit"], "Canvas/Views/Blocker/Blocked Card/Blocker");
    EXPECT_TRUE(click["node"].is_null()) << "nothing took the press";
    Expect(session_->Advance(0.2));
    EXPECT_EQ(TextOf("Blocked Count"), "Presses: 0");
    // With the blocker switched off the same click counts, and the total of 1 shows that the
    // blocked press was not saved up for later.
    Expect(session_->ClickName("Blocker Toggle"));
    Expect(session_->ClickName("Blocked Button"));
    EXPECT_EQ(TextOf("Blocked Count"), "Presses: 1");
}

TEST_F(GalleryDriverTest, EscapeHidesThePopupThatHidesOnTheBackKeyAndNothingElse) {
    OpenPage("Popups");
    Expect(session_->ClickName("Back Key Popup"));
    Expect(session_->Advance(0.5));
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{"Back Key"});
    // This tap falls outside the popup and must leave it open, so that the escape below is what
    // closes it.
    Expect(session_->Send({{"cmd", "tap"}, {"x", 30}, {"y", 900}}));
    Expect(session_->Advance(0.5));
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{"Back Key"}) << "a tap does not hide it";
    Expect(session_->Send({{"cmd", "key"}, {"key", "escape"}}));
    Expect(session_->Advance(0.5));
    EXPECT_EQ(session_->Popups(), std::vector<std::string>{});
    EXPECT_EQ(TextOf("Header"), "Popups") << "the popup took the key; the page stayed";
    const json state = session_->Send({{"cmd", "state"}});
    // The stack runs from bottom to top, so the page still lies over the menu after the first
    // escape.
    EXPECT_EQ(state["viewStack"], json::array({"Menu", "Popups"}));
    EXPECT_EQ(state["screen"], "Popups");
    Expect(session_->Send({{"cmd", "key"}, {"key", "escape"}}));
    Expect(session_->Advance(0.5));
    EXPECT_EQ(TextOf("Header"), "UI Gallery") << "with no popup, the back key pops the page";
}

TEST_F(GalleryDriverTest, ScreenshotWritesAPngAndBadLinesGetErrorsWithoutEndingTheSession) {
    const std::filesystem::path png = folder_ / "gallery.png";
    Expect(session_->Send({{"cmd", "screenshot"}, {"file", png.string()}}));
    std::ifstream file(png, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // The name stands in bytes 1 to 3 of the signature, after one leading byte.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(png), 1000u);

    // In turn: text that is not JSON, JSON that is not an object, an unknown command, a missing
    // argument, a name that matches nothing and an unknown touch phase. SendLine passes them on as
    // they are, which Send could not do for the first.
    for (const char* bad :
         {"not json", "[1, 2]", "{\"cmd\": \"fly\"}", "{\"cmd\": \"advance\"}",
          "{\"cmd\": \"click\", \"name\": \"Nobody\"}",
          "{\"cmd\": \"touch\", \"id\": 1, \"phase\": \"hover\", \"x\": 0, \"y\": 0}"}) {
        const json answer = session_->SendLine(bad);
        EXPECT_FALSE(answer["ok"]) << bad;
        EXPECT_TRUE(answer["error"].is_string()) << bad;
    }
    // The session still answers after the bad lines. The gallery fills in no money and records no
    // events, so those stay null and empty, while the log has entries.
    const json state = session_->Send({{"cmd", "state"}});
    EXPECT_EQ(state["scene"], "Gallery");
    EXPECT_TRUE(state["money"].is_null());
    const json log = session_->Send({{"cmd", "log"}, {"since", 0}});
    Expect(log);
    EXPECT_GT(log["next"].get<int>(), 0);
    const json events = session_->Send({{"cmd", "events"}, {"since", 0}});
    EXPECT_EQ(events["events"], json::array());
    const json tree = session_->Send({{"cmd", "tree"}});
    EXPECT_EQ(tree["scenes"][0]["roots"][0]["name"], "Canvas");
}

}  // namespace
