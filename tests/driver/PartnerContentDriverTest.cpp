// A new player with money to spend takes three partners' tiles from acquisition to level 2, as
// a player would: "F1" (its level 2 a picture and write-up), "F4" (a film, played through the
// full-screen movie player in landscape and back to the journey) and "S8" (its film looping in
// the page, tapped to full screen and back). Each content page is screenshotted; the films are
// screenshotted twice, and the two pictures differ where the film is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/driver/DriverTestBase.h"
#include "tests/driver/PngPixels.h"

namespace driver_tests {
namespace {

using json = nlohmann::json;

constexpr int SEED = 7;
constexpr int PUSHED_MONEY = 20000;

class PartnerContentDriverTest : public DriverTestBase {
protected:
    PartnerContentDriverTest() : DriverTestBase("quorvale-partner-content") {}

    std::filesystem::path Data() const { return folder_ / "data"; }

    void AnswerQuizIfOpen() {
        const std::vector<std::string> popups = session_->Popups();
        if (popups.size() == 1 && popups[0].rfind("Quiz_Size", 0) == 0) {
            Click("Option 1", 1.0);
            ClickPopup(popups[0], 0);
        }
    }

    // From the unowned tile's journey to level 2, screenshotting the level-1 page.
    void TakeToLevelTwo(const std::string& tile, const std::string& shot) {
        Expect(session_->ClickName(tile));
        Expect(session_->Advance(1.0));
        ASSERT_EQ(State()["viewStack"], json::array({"Tile Journey"})) << tile;
        Click("Journey Item 0");
        ClickPopup("Pay Acquisition Fee", 1, 1.5);
        ClickPopup("Tile Acquired Paid", 0);
        Click("Journey Item 1");
        Screenshot(shot + "-l1");
        ClickPath("Board UI/Views/L1 Content View/Close");
        Click("Journey Item 4");
        Click("Journey Item 2", 1.0);
        AnswerQuizIfOpen();
        Click("Journey Item 3", 1.0);
        ClickPopup("Pay Upgrade Fee", 1, 2.0);
        ClickPopup("Tile Upgraded", 0);
        ASSERT_EQ(State()["tiles"][tile], 2) << tile;
    }

    // How many of a grid of points inside `area` differ between two screenshots.
    int Differing(const std::string& a, const std::string& b, int x0, int y0, int x1, int y1) {
        int differing = 0;
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                const int x = x0 + (x1 - x0) * (2 * i + 1) / 10;
                const int y = y0 + (y1 - y0) * (2 * j + 1) / 10;
                differing +=
                    PngPixel(folder_ / (a + ".png"), x, y) != PngPixel(folder_ / (b + ".png"), x, y)
                        ? 1
                        : 0;
            }
        }
        return differing;
    }

    json Videos() { return State()["videos"]; }
};

TEST_F(PartnerContentDriverTest, ThreePartnersTilesReachLevelTwoWithTheirPicturesAndFilms) {
    StartNewPlayer(SEED);
    const std::string player = State()["playerId"];
    session_.reset();
    const std::string push = std::string(QUORVALE_SERVER_BINARY) + " admin --db '" +
                             (Data() / "backend.sqlite").string() + "' push --player " + player +
                             " --money " + std::to_string(PUSHED_MONEY) + " > /dev/null";
    ASSERT_EQ(std::system(push.c_str()), 0) << push;
    Open("MainGameBoard", SEED);
    Expect(session_->Advance(1.5));
    Expect(session_->Send(
        {{"cmd", "drag"}, {"from", {60, 620}}, {"to", {300, 620}}, {"seconds", 0.5}}));
    Expect(session_->Advance(0.8));

    // F4, type B: its film plays full screen, turned to landscape, the music waiting.
    TakeToLevelTwo("1F46", "partner-f4");
    Click("Journey Item 4", 1.0);
    json state = State();
    EXPECT_EQ(state["orientation"], "landscape-left");
    ASSERT_EQ(state["videos"].size(), 1u) << state["videos"].dump();
    EXPECT_EQ(state["videos"][0]["file"], "img_f4_2.mp4");
    EXPECT_EQ(state["music"], json::array()) << "the music waits while the film plays";
    Screenshot("partner-f4-film-1");
    Expect(session_->Advance(1.0));
    Screenshot("partner-f4-film-2");
    EXPECT_GE(Differing("partner-f4-film-1", "partner-f4-film-2", 0, 0, 540, 960), 5)
        << "the film moves";
    EXPECT_GT(Videos()[0]["frames"].get<int>(), 20);
    Expect(session_->Advance(2.5));
    state = State();
    EXPECT_EQ(state["orientation"], "portrait");
    EXPECT_EQ(state["videos"], json::array());
    EXPECT_EQ(state["music"], json::array({"MainGameBoard"})) << "the music again, from the start";
    EXPECT_EQ(state["viewStack"], json::array({"Tile Journey"})) << "back to the journey";
    AnswerQuizIfOpen();
    EXPECT_TRUE(Active("Journey Item 6")) << "the film counts as the level-2 content seen";
    Click("Close Journey", 1.0);

    // S8, type A: its film loops in the page; a tap shows it full screen, another brings it back.
    TakeToLevelTwo("2S817", "partner-s8");
    Click("Journey Item 4", 1.0);
    ASSERT_EQ(Videos().size(), 1u);
    EXPECT_EQ(Videos()[0]["file"], "img_s8_2.mp4");
    EXPECT_EQ(Videos()[0]["loop"], true);
    Screenshot("partner-s8-l2-1");
    Expect(session_->Advance(0.7));
    Screenshot("partner-s8-l2-2");
    const json found = session_->Send(
        {{"cmd", "find"}, {"path", "Board UI/Views/Type-A L2 Content View/Loop Video"}});
    ASSERT_TRUE(found.contains("node")) << found.dump();
    const json film = found["node"]["rect"];
    ASSERT_GT(film["w"].get<double>(), 100) << film.dump();
    const int x = film["x"].get<int>(), y = film["y"].get<int>();
    EXPECT_GE(Differing("partner-s8-l2-1", "partner-s8-l2-2", x, y, x + film["w"].get<int>(),
                        y + film["h"].get<int>()),
              5)
        << "the film moves in the page";
    Expect(session_->Advance(2.0));
    EXPECT_EQ(Videos().size(), 1u) << "it loops";
    Click("Video Tap", 0.5);
    EXPECT_EQ(State()["orientation"], "landscape-left");
    Screenshot("partner-s8-full-screen");
    Click("Backdrop", 0.5);
    EXPECT_EQ(State()["orientation"], "portrait");
    ClickPath("Board UI/Views/Type-A L2 Content View/Close");
    EXPECT_EQ(Videos(), json::array()) << "leaving the page stops the loop";
    AnswerQuizIfOpen();
    Click("Close Journey", 1.0);

    // F1, type A: the level-2 picture and write-up.
    for (int i = 0; i < 2; ++i) {
        Expect(session_->Send(
            {{"cmd", "drag"}, {"from", {300, 620}}, {"to", {60, 620}}, {"seconds", 0.5}}));
        Expect(session_->Advance(0.8));
    }
    TakeToLevelTwo("1F11", "partner-f1");
    Click("Journey Item 4", 1.0);
    EXPECT_EQ(State()["viewStack"], json::array({"Tile Journey", "Type-A L2 Content"}));
    EXPECT_EQ(Videos(), json::array());
    Screenshot("partner-f1-l2");
    ClickPath("Board UI/Views/Type-A L2 Content View/Close");
    AnswerQuizIfOpen();
    EXPECT_TRUE(Active("Journey Item 6"));
}

}  // namespace
}  // namespace driver_tests
