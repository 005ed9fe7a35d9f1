// A record saved by one process and read back by another: the writer is a forked child that
// builds its own game, saves through GameManager::WriteAndSaveToPP and ends; the parent then
// opens the preference store afresh and loads "pd".
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/game/support/AssetText.h"
#include "tests/game/support/GameFixture.h"

namespace {

// Both processes call this, the child to save and the parent to know what to expect, so it must
// return equal values each time and use no clock or random source.
PlayerData Record() {
    OwnedTiles tiles{{"1F11", 3}, {"1F36", 2}, {"3FA220", 2}, {"2FZ59", 1}};
    Reward l3(true);
    l3.rewardKey = "F1_L3R";
    l3.Coupon = "HNB-1";
    Reward zone;
    zone.rewardKey = "Diviruz_SubZone_Universal_Desc";
    zone.source = "ZONE";
    zone.isUsed = true;
    // Quotes are escaped once in the reward list's text and again when that text becomes a string
    // in the record. The dash and accented letters check that UTF-8 survives the same path.
    zone.rwdTag = "DiviRuz \"night\" — ünïcode";
    const std::string rewards = RewardsWrapper{{l3, zone}}.ToJsonText();
    PlayerInventory inv(6, 2, 98765, std::move(tiles), rewards, {"sg Flyer", "amocan"},
                        {0, 1, 0, 0, 1}, 1767230600, 1767229400);
    PlayerData pd("pf-round", std::move(inv), {14, 9, -1, 3, 0}, "flavour", true);
    pd.activeTok = "sg Flyer";
    return pd;
}

// Runs in the child: a fresh engine and game manager, the record, one save. Returns the exit
// status for the parent to check.
int WriteInChild(const std::filesystem::path& folder) {
    // No exception may leave the child's function, or it would unwind into the copied test runner.
    // It becomes status 3, while 2 means the save left no "pd".
    try {
        engine::Log::SetStderrEnabled(false);
        gametest::InstallShippedSeal();
        engine::ManualClock clock;
        engine::Engine engine(clock);
        engine::Scene& scene = engine.CreateScene("MainGameBoard");
        engine::PreferenceStore prefs(folder);
        auto& backend = scene.CreateObject("netM").AddComponent<BackendComms::FrontBackInterface>();
        backend.serverUnixTime = 1767230000;
        engine::GameObject& object = scene.CreateObject("GameManager");
        // The object stays inactive until its fields are set, so the manager has its backend, game
        // data and store when it is activated.
        object.SetActive(false);
        auto& gm = object.AddComponent<GameManager>();
        gm.netM = scene.Find("netM");
        gm.jsonDataFile = gametest::ReadAsset("content/gamedata.json");
        gm.prefs = &prefs;
        object.SetActive(true);
        // The known record replaces whatever the manager holds after activation, just before the
        // save.
        gm.currentPD = std::make_unique<PlayerData>(Record());
        gm.WriteAndSaveToPP();
        return prefs.HasKey("pd") ? 0 : 2;
    } catch (...) {
        return 3;
    }
}

TEST(RecordRoundTrip, ReadBackInAnotherProcessEqualsEverySavedValue) {
    gametest::TempFolder folder;
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child must not return into the test. _exit also skips destructors, so the child's copy
    // of TempFolder does not run its cleanup before the parent has read the folder.
    if (child == 0) {
        ::_exit(WriteInChild(folder.path()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit, so a child killed by a signal is
    // ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The child installed the seal in its own memory, so the parent has to install it too before
    // reading.
    gametest::InstallShippedSeal();
    engine::ScopedLogCapture log;
    // This store is opened after the child has ended, so the text can only come from what was
    // written to the folder.
    engine::PreferenceStore prefs(folder.path());
    PlayerData loaded;
    EXPECT_EQ(loaded.UnwrapAndLoadFromJson(prefs.GetString("pd")), 1767230000);
    EXPECT_FALSE(log.Sink().Contains("read as absent"));

    const PlayerData expected = Record();
    EXPECT_EQ(loaded.pId, expected.pId);
    EXPECT_EQ(loaded.activeTok, expected.activeTok);
    EXPECT_EQ(loaded.bLoc, expected.bLoc);
    EXPECT_EQ(loaded.cBrd, expected.cBrd);
    EXPECT_EQ(loaded.ij, expected.ij);
    const PlayerInventory& a = expected.inventory();
    const PlayerInventory& b = loaded.inventory();
    EXPECT_EQ(b.ridesBalance(), a.ridesBalance());
    EXPECT_EQ(b.rollsBalance(), a.rollsBalance());
    EXPECT_EQ(b.moneyBalance(), a.moneyBalance());
    EXPECT_EQ(b.tilesOwned(), a.tilesOwned());
    EXPECT_EQ(b.rewardsOwned(), a.rewardsOwned());
    EXPECT_EQ(b.tokensOwned(), a.tokensOwned());
    EXPECT_EQ(b.TitlesArray(), a.TitlesArray());
    EXPECT_EQ(b.rollRefillTimestamp(), a.rollRefillTimestamp());
    EXPECT_EQ(b.rollCDStartTimestamp(), a.rollCDStartTimestamp());
}

}  // namespace
