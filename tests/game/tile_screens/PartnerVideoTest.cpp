// The content pages' films on the screens the board scene builds, on the manual clock with the
// engine's audio and no device: a zone tile's level-1 film (the music paused and the centre
// piece hidden while it plays, both back when it ends or when the player leaves), and tile
// S8's looping film on the level-2 page of either film type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/driver/EventLog.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/views/View.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/core/AnalyticsManager.h"
#include "game/minigames/framework/BGMController.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/scenes/VideoParts.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/TileContentView.h"
#include "game/screens/UpgradeTileEventView.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

// Plays partner films on the board's content pages under a hand-stepped clock and checks their
// effect on the music, the centre piece and navigation. The bank built here gives the audio system
// one looping track, the one the fixture names as the scene's music, so pausing and resuming have
// something to act on. The fixture wires one music controller and one analytics recorder into the
// pages; the tests then load a tile, advance the clock and read the player, the audio events and
// the event log. Both logs keep growing through a test, so counts carry over from one loop turn to
// the next.
engine::SoundBank MusicBank() {
    return engine::SoundBank::FromJson(R"({"groups": {
        "BGM": {"MainGameBoard": {"recipe": "music_main", "bus": "bgm", "loop": true}}}})");
}

class PartnerVideoTest : public gametest::ScreensFixture {
protected:
    PartnerVideoTest() {
        LoadVars();
        analytics.events = &events;
        auto& boards = scene->CreateObject("Boards").AddComponent<GameBoards>();
        boards.reports = &analytics;
        centre = &scene->CreateObject("CenterPiece");
        boards.centerPiece = centre;
        bgm = &scene->CreateObject("GameManager").AddComponent<framework::BGMController>();
        bgm->currentSceneBGMName = "MainGameBoard";
        bgm->prefs = &prefs;
        screens.Build(ui, platform.popups);
        scenes::BuildFullScreenMovie(*scene);
        journey = screens.journey.Get();
        for (TileContentView* page :
             {journey->l1_content.Get(), journey->l2a_content.Get(), journey->l2b_content.Get()}) {
            // QUORVALE_ASSETS must be set in the environment, since the path is built straight
            // from its value; the films are looked for in its media folder.
            page->mediaFolder = std::filesystem::path(std::getenv("QUORVALE_ASSETS")) / "media";
            page->ctlr = bgm;
            page->reports = &analytics;
        }
        Frames(1);
    }

    // The object is switched off before the tile component is added, so the tile is set up without
    // being live in the scene. The level is written after InitWithTileData, so the value the test
    // asks for is the one that stands.
    template <typename T = CategoryTile>
    T& MakeTile(const std::string& board, const std::string& code, std::int32_t level) {
        engine::GameObject& object = scene->CreateObject("Tile " + code);
        object.SetActive(false);
        T& tile = object.AddComponent<T>();
        TileData td = gm->gameData().FindTileDataByCodeAndBoard(board, code);
        td.CreateStringId();
        tile.InitWithTileData(td);
        tile.currentLevel = level;
        return tile;
    }

    // Actions come out in the order the audio system logged them, so the last entry is the latest
    // thing done to the sound.
    std::vector<std::string> MusicActions() const {
        std::vector<std::string> actions;
        for (const auto& e : audio.events()) {
            actions.push_back(e.action);
        }
        return actions;
    }
    // Reads the log from its start on each call and matches by text inside the JSON, so an event
    // counts when its data hold both the tile's code and "L2".
    int VideoStarts(const std::string& tile) const {
        std::size_t next = 0;
        int n = 0;
        for (const auto& e : events.Since(0, &next)) {
            n += e.name == "View_Video_Event" && e.dataJson.find(tile) != std::string::npos &&
                         e.dataJson.find("L2") != std::string::npos
                     ? 1
                     : 0;
        }
        return n;
    }

    engine::AudioSystem audio{clock, MusicBank()};
    // Declared before analytics, which keeps its address, so it is destroyed after it.
    engine::driver::EventLog events;
    AnalyticsManager analytics;
    TileJourneyScreens screens;
    UpgradeTileEventView* journey = nullptr;
    engine::GameObject* centre = nullptr;
    framework::BGMController* bgm = nullptr;
};

TEST_F(PartnerVideoTest, AZoneTilesLevelOneFilmPausesTheBoardAndGivesItBackWhenLeftOrEnded) {
    for (const bool leaveMidway : {true, false}) {
        SCOPED_TRACE(leaveMidway ? "left midway" : "played to its end");
        auto& tile = MakeTile<ZoneCategoryTile>("flavour", "FZ2", 1);
        journey->InitFromTileInfo(tile);
        journey->ShowTileL1Content();
        Advance(1.0);
        engine::media::VideoPlayer* film = journey->l1_content->videoPlayer.Get();
        ASSERT_NE(film, nullptr);
        ASSERT_TRUE(film->isPlaying()) << film->lastError();
        EXPECT_EQ(film->url.filename(), "vid_fz2.mp4");
        EXPECT_GT(film->framesShown(), 20);
        EXPECT_TRUE(bgm->currController.IsPaused());
        EXPECT_FALSE(centre->activeSelf());
        EXPECT_FALSE(ui.navigation->isBackEnabled) << "no back function during a level-1 film";
        // The log is not cleared between turns: the first film makes the count 1, the second makes
        // it 2.
        EXPECT_EQ(VideoStarts("FZ2"), leaveMidway ? 1 : 2);

        if (leaveMidway) {
            journey->l1_content->SignalContentDone();
        } else {
            // With the second already played this is 3.5 seconds, past the film's end.
            Advance(2.5);  // a 3-second film
        }
        Frames(1);
        EXPECT_FALSE(film->isPlaying());
        EXPECT_TRUE(bgm->currController.IsPlaying()) << "the music goes on where it paused";
        // The last action must be a resume; a fresh start of the track would also leave the music
        // playing.
        EXPECT_EQ(MusicActions().back(), "resume");
        EXPECT_TRUE(centre->activeSelf());
        EXPECT_TRUE(ui.navigation->isBackEnabled);
        // The film's end does not leave the page, so this turn leaves it here before the next one
        // opens it again.
        if (!leaveMidway) {
            journey->l1_content->SignalContentDone();
        }
        Advance(0.7);
    }
}

TEST_F(PartnerVideoTest, TileS8LoopsItsFilmOnTheLevelTwoPageWhateverItsType) {
    struct Case {
        const char* type;
        // A pointer to member lets a case pick its page on the one journey object.
        engine::Handle<TileContentView> UpgradeTileEventView::*page;
    };
    for (const Case& c : {Case{"A", &UpgradeTileEventView::l2a_content},
                          Case{"B", &UpgradeTileEventView::l2b_content}}) {
        SCOPED_TRACE(c.type);
        CategoryTile& tile = MakeTile("main", "S8", 2);
        PartnerData pd = gm->gameData().FindPartnerDataByCode("S8");
        // The record is a local copy, so changing its type leaves the shipped data as they are.
        pd.type = c.type;
        TileContentView& page = *(journey->*c.page);
        ui.navigation->ShowOtherView(*page.gameObject().GetComponent<engine::views::View>());
        page.LoadContent(tile, pd);
        Advance(5.0);
        engine::media::VideoPlayer* loop = page.devizozContent.Get();
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->isPlaying());
        EXPECT_EQ(loop->url.filename(), "img_s8_2.mp4");
        // 5 seconds over a 2-second film is 2.5 passes, of which 2 are complete.
        EXPECT_EQ(loop->passesCompleted(), 2) << "a 2-second film, 5 seconds in";
        EXPECT_FALSE(page.headerImg->gameObject().activeInHierarchy()) << "in place of the picture";
        // The page may have no separate film player at all; if it has one, it must be idle.
        if (engine::media::VideoPlayer* film = page.videoPlayer.Get()) {
            EXPECT_FALSE(film->isPlaying()) << "no type-B film besides the loop";
        }
        page.SignalContentDone();
        Advance(0.7);
        EXPECT_FALSE(loop->isPlaying());
    }
}

}  // namespace
