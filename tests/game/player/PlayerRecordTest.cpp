/*
 * Checks the saved form of PlayerData, where each value is stored under its key as a pair of tag
 * "h" and value "v". WrapAndToJson flattens the record and its inventory into sealed values, and
 * UnwrapAndLoadFromJson checks each tag on the way back. A value that fails its check or is
 * missing falls back to its default with a warning while the rest still load, but text that is no
 * record at all throws and changes nothing. Some tests edit the finished text, others fill a
 * PDataWrapper directly to get records that PlayerData would not write. The installed seal is
 * shared state, so a test that replaces it has to put it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/json/Record.h"
#include "game/player/PDataWrapper.h"
#include "game/player/SaveSeal.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/GameFixture.h"

namespace {

using common::json::Document;

// Offers a fully filled record and a way to edit its text, so that the tests can compare a changed
// save with a known good one.
class PlayerRecordTest : public gametest::GameFixture {
protected:
    void SetUp() override { LoadVars(); }

    // A record with something in every saved value.
    PlayerData Full() {
        // Values differ from the defaults so that a lost one shows up on loading. The tile keys
        // are not in alphabetical order, which lets the tests see that insertion order survives.
        OwnedTiles tiles{{"1F11", 3}, {"2S410", 1}, {"1FZ21", 1}};
        PlayerInventory inv(4, 7, 12345, std::move(tiles), "", {"chilli crab", "amocan"},
                            {1, 0, 0, 1, 0}, 1767225000, 1767224400);
        Reward reward(true);
        reward.Coupon = "CODE-1";
        // The reward goes in before the inventory is moved into the record, since inv should not
        // be used after the move.
        inv.AddRewardToInventory(reward, "L3");
        PlayerData pd("pf-42", std::move(inv), {12, 3, -1, 7, -1}, "diviruz", true);
        pd.activeTok = "amocan";
        return pd;
    }

    // The text with one value replaced by hand, its tag left as it was.
    static std::string Edited(const std::string& text, const std::string& from,
                              const std::string& to) {
        // A search text that is not found fails the expectation, and replace then throws because
        // npos lies past the end, so an edit that no longer fits the format cannot pass unnoticed.
        // Only the first match is replaced.
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        std::string edited = text;
        edited.replace(at, from.size(), to);
        return edited;
    }
};

TEST_F(PlayerRecordTest, NewRecordDefaults) {
    const PlayerData pd;
    // There is one entry per board, and -1 is the value before any location is set.
    EXPECT_EQ(pd.boardLocations(), (PlayerData::BoardLocations{-1, -1, -1, -1, -1}));
    EXPECT_EQ(pd.cBrd, "main");
    EXPECT_FALSE(pd.ij);
    EXPECT_EQ(pd.activeTok, "durian");
    EXPECT_EQ(pd.playerId(), "");
}

TEST_F(PlayerRecordTest, SavedTextHasTheSixteenKeysInOrderEachSealed) {
    // The write time is taken from the backend clock, so fixing it here lets the "lw" value be
    // checked exactly.
    backend->serverUnixTime = 1767225999;
    const std::string text = Full().WrapAndToJson();
    const Document doc = Document::Parse(text);
    // The order matters as well as the set: Keys() is compared as a list, so adding, dropping or
    // moving a saved field breaks this test.
    EXPECT_EQ(doc.Root().Keys(), (std::vector<std::string>{"id", "ri", "ro", "mo", "nextRoTs",
                                                           "rcdStart", "ti_k", "ti_v", "ts", "rj",
                                                           "ttls", "bp", "bs", "iij", "lw", "at"}));
    for (const auto& key : doc.Root().Keys()) {
        const auto sealed = doc.Root().Member(key);
        EXPECT_EQ(sealed.Keys(), (std::vector<std::string>{"h", "v"})) << key;
        EXPECT_EQ(sealed.Member("h").AsString(key).size(), 64u) << key;
    }
    // Tiles are saved as two parallel arrays matched by index: 1F11 goes with 3, 2S410 with 1 and
    // 1FZ21 with 1. Both must keep the same order.
    EXPECT_EQ(doc.Root().Member("ti_k").Member("v").Dump(), R"(["1F11","2S410","1FZ21"])");
    EXPECT_EQ(doc.Root().Member("ti_v").Member("v").Dump(), "[3,1,1]");
    EXPECT_EQ(doc.Root().Member("lw").Member("v").AsInt64("lw"), 1767225999);
    // The rewards travel as one text holding the list's own JSON form.
    const std::string rj = doc.Root().Member("rj").Member("v").AsString("rj");
    // Because the list is a string inside the record, it needs a second parse before its members
    // can be read.
    EXPECT_EQ(Document::Parse(rj).Root().Member("rwdsArr").Size(), 1u);
}

TEST_F(PlayerRecordTest, UnwrapRestoresEverySavedValueAndReturnsTheWriteTime) {
    backend->serverUnixTime = 1767225999;
    const PlayerData original = Full();
    PlayerData loaded;
    // The return value is the stored write time, not the time of loading.
    EXPECT_EQ(loaded.UnwrapAndLoadFromJson(original.WrapAndToJson()), 1767225999);
    EXPECT_EQ(loaded.pId, original.pId);
    EXPECT_EQ(loaded.activeTok, "amocan");
    EXPECT_EQ(loaded.bLoc, original.bLoc);
    EXPECT_EQ(loaded.cBrd, "diviruz");
    EXPECT_TRUE(loaded.ij);
    const PlayerInventory& a = original.inventory();
    const PlayerInventory& b = loaded.inventory();
    EXPECT_EQ(b.ridesBalance(), a.ridesBalance());
    EXPECT_EQ(b.rollsBalance(), a.rollsBalance());
    EXPECT_EQ(b.moneyBalance(), a.moneyBalance());
    EXPECT_EQ(b.rollRefillTimestamp(), 1767225000);
    EXPECT_EQ(b.rollCDStartTimestamp(), 1767224400);
    EXPECT_EQ(b.tilesOwned(), a.tilesOwned());
    EXPECT_EQ(b.rewardsOwned(), a.rewardsOwned());
    EXPECT_EQ(b.tokensOwned(), a.tokensOwned());
    EXPECT_EQ(b.TitlesArray(), a.TitlesArray());
    // Equal values alone would not show a tag that failed on a value equal to its default, so the
    // log is checked too.
    EXPECT_FALSE(log.Sink().Contains("read as absent"));
}

TEST_F(PlayerRecordTest, ValueEditedByHandIsReadAsAbsentWithAWarning) {
    const std::string text = Full().WrapAndToJson();
    PlayerData loaded;
    // The digits change while the tag still belongs to 12345, so the money falls back to 0 instead
    // of becoming 99999999.
    loaded.UnwrapAndLoadFromJson(Edited(text, R"("v":12345)", R"("v":99999999)"));
    EXPECT_EQ(loaded.inventory().moneyBalance(), 0);
    EXPECT_TRUE(log.Sink().Contains("\"mo\" does not match its seal", engine::LogLevel::Warning));
    // Every other value still loads.
    EXPECT_EQ(loaded.inventory().rollsBalance(), 7);
    EXPECT_EQ(loaded.pId, "pf-42");
}

// One edit to the saved text, together with the key that the warning has to name.
struct TamperCase {
    const char* name;
    const char* from;
    const char* to;
    const char* key;  // the value that must be read as absent
};

class TamperTest : public PlayerRecordTest, public ::testing::WithParamInterface<TamperCase> {};

// Looks for the quoted key in a warning rather than for a full message, because a bare value and a
// wrong tag need not be reported in the same words.
TEST_P(TamperTest, IsDetected) {
    const std::string text = Full().WrapAndToJson();
    PlayerData loaded;
    loaded.UnwrapAndLoadFromJson(Edited(text, GetParam().from, GetParam().to));
    EXPECT_TRUE(
        log.Sink().Contains(std::string("\"") + GetParam().key + "\"", engine::LogLevel::Warning));
}

// Except for bare_value, each edit changes a value and keeps its old tag. The bare_value edit
// turns "ro" into the plain number 7 and moves its sealed object under "x", so a value without a
// tag must not be accepted either. In reward_unused the quotes are escaped because the rewards are
// JSON text inside a JSON string.
INSTANTIATE_TEST_SUITE_P(
    Edits, TamperTest,
    ::testing::Values(TamperCase{"level_raised", R"([3,1,1])", R"([3,3,3])", "ti_v"},
                      TamperCase{"tile_added", R"("2S410",)", R"("2S410","1G228",)", "ti_k"},
                      TamperCase{"token_granted", R"(["chilli crab")", R"(["sg Flyer")", "ts"},
                      TamperCase{"title_given", R"([1,0,0,1,0])", R"([1,1,1,1,1])", "ttls"},
                      TamperCase{"bare_value", R"("ro":{)", R"("ro":7,"x":{)", "ro"},
                      TamperCase{"reward_unused", R"(\"isUsed\":false)", R"(\"isUsed\":true)",
                                 "rj"}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

TEST_F(PlayerRecordTest, ValueMovedToAnotherKeyIsDetected) {
    const Document doc = Document::Parse(Full().WrapAndToJson());
    // Put the sealed rolls object under the rides key.
    const std::string ri = "\"ri\":" + doc.Root().Member("ri").Dump();
    // Tag and value still belong together here, but they were sealed as "ro". The tag also covers
    // the key, so rides load as 0 and not as the 7 rolls.
    const std::string text =
        Edited(Full().WrapAndToJson(), ri, "\"ri\":" + doc.Root().Member("ro").Dump());
    PlayerData loaded;
    loaded.UnwrapAndLoadFromJson(text);
    EXPECT_EQ(loaded.inventory().ridesBalance(), 0);
    EXPECT_TRUE(log.Sink().Contains("\"ri\" does not match its seal"));
}

TEST_F(PlayerRecordTest, AnotherSealKeyRejectsEveryValue) {
    const std::string text = Full().WrapAndToJson();
    // Swaps the seal after the text was written, so none of its tags can match and even the player
    // id reads as empty.
    SaveSeal::Install(SaveSeal::FromHexKey(std::string(64, 'a')));
    PlayerData loaded;
    loaded.UnwrapAndLoadFromJson(text);
    EXPECT_EQ(loaded.inventory().moneyBalance(), 0);
    EXPECT_EQ(loaded.pId, "");
    // Puts the usual seal back, since the replacement would otherwise stay installed for whatever
    // runs next.
    gametest::InstallShippedSeal();
}

TEST_F(PlayerRecordTest, MoreTileKeysThanLevelsKeepsOnlyCompletePairs) {
    PDataWrapper w;
    // The third key has no level at its index, so it is dropped rather than given a made-up one.
    w.ti_k = {"a", "b", "c"};
    w.ti_v = {2, 1};
    w.bp = {1, 2, 3, 4, 5};
    w.ttls = {0, 0, 0, 0, 0};
    PlayerData loaded;
    // Sealing with the installed seal makes all tags valid, which leaves the unequal lengths as
    // the only thing the loader can object to.
    loaded.UnwrapAndLoadFromJson(w.ToSealedJson(SaveSeal::Installed()));
    EXPECT_EQ(loaded.inventory().tilesOwned(), (OwnedTiles{{"a", 2}, {"b", 1}}));
    EXPECT_TRUE(log.Sink().Contains("3 keys and 2 levels"));
}

TEST_F(PlayerRecordTest, RepeatedTileKeyKeepsItsFirstPlaceAndLastLevel) {
    PDataWrapper w;
    // The second "a" overwrites level 1 with 3 but does not move behind "b", the same rule that
    // SetTileOwned follows.
    w.ti_k = {"a", "b", "a"};
    w.ti_v = {1, 2, 3};
    PlayerData loaded;
    loaded.UnwrapAndLoadFromJson(w.ToSealedJson(SaveSeal::Installed()));
    EXPECT_EQ(loaded.inventory().tilesOwned(), (OwnedTiles{{"a", 3}, {"b", 2}}));
}

TEST_F(PlayerRecordTest, MissingKeysReadAsEmptyAndFixedArraysKeepTheirLength) {
    const Document doc = Document::Parse(Full().WrapAndToJson());
    // Only the id and the money survive.
    const std::string text = "{\"id\":" + doc.Root().Member("id").Dump() +
                             ",\"mo\":" + doc.Root().Member("mo").Dump() + "}";
    PlayerData loaded;
    // The write time is one of the missing values, so 0 comes back. Callers cannot take 0 for a
    // real time.
    EXPECT_EQ(loaded.UnwrapAndLoadFromJson(text), 0);
    EXPECT_EQ(loaded.pId, "pf-42");
    EXPECT_EQ(loaded.inventory().moneyBalance(), 12345);
    EXPECT_EQ(loaded.inventory().rollsBalance(), 0);
    EXPECT_TRUE(loaded.inventory().tilesOwned().empty());
    EXPECT_TRUE(loaded.inventory().rewardsOwned().empty());
    // A missing "bp" must still give five entries, because the board lookup indexes into them.
    EXPECT_EQ(loaded.boardLocations(), (PlayerData::BoardLocations{-1, -1, -1, -1, -1}));
    EXPECT_EQ(loaded.inventory().TitlesArray(), (PlayerInventory::Titles{0, 0, 0, 0, 0}));
    EXPECT_TRUE(log.Sink().Contains("saved record has no \"bp\"", engine::LogLevel::Warning));
    // Indexing the titles and locations is safe.
    EXPECT_FALSE(loaded.inventory().HasAchievement(Enumerations::AchievementTitle::CRAZY_RICH));
    loaded.cBrd = "art";
    // The "art" board uses the last of the five entries, which a shorter array would not have.
    loaded.UpdateBoardLocation(3);
    EXPECT_EQ(loaded.boardLocations()[4], 3);
}

TEST_F(PlayerRecordTest, TextThatIsNoRecordThrowsAndLeavesTheRecord) {
    PlayerData loaded("keep", PlayerInventory(1, 2, 3));
    // A number too large for any type is malformed too, not a crash.
    // A value nested far deeper than any record (a backend's answer carries the record as a
    // string, so its nesting reaches this reader unchecked) is refused before it is parsed.
    const std::string deep = "{\"id\":{\"h\":\"00\",\"v\":" + std::string(100'000, '[') +
                             std::string(100'000, ']') + "}}";
    // The list mixes text that does not parse, such as an empty or cut-off one, with valid JSON
    // whose root is an array or a string instead of an object.
    for (const std::string& text : std::vector<std::string>{
             "", "{\"id\":", "[1,2]", "\"pd\"", "{\"mo\":{\"h\":\"0\",\"v\":1E400}}", deep}) {
        EXPECT_THROW(loaded.UnwrapAndLoadFromJson(text), SaveFormatError) << text.substr(0, 40);
    }
    // The same record went through every failed load, so its old values show that nothing is
    // assigned before the text has been accepted.
    EXPECT_EQ(loaded.pId, "keep");
    EXPECT_EQ(loaded.inventory().moneyBalance(), 3);
}

TEST_F(PlayerRecordTest, ActiveTokenMustBeFreeOrBought) {
    // Only "sg Flyer" is owned. "hat" is accepted below without being in the list, so it counts as
    // free, whereas "chilli crab" is refused and the active token stays as it was.
    PlayerData pd("p", PlayerInventory(0, 0, 0, {}, "", {"sg Flyer"}));
    EXPECT_TRUE(pd.SetActiveToken("hat"));
    EXPECT_EQ(pd.activeTok, "hat");
    EXPECT_TRUE(pd.SetActiveToken("sg Flyer"));
    EXPECT_EQ(pd.activeTok, "sg Flyer");
    EXPECT_FALSE(pd.SetActiveToken("chilli crab"));
    EXPECT_EQ(pd.activeTok, "sg Flyer");
    EXPECT_TRUE(log.Sink().Contains("You do not own this token!", engine::LogLevel::Error));
}

TEST_F(PlayerRecordTest, BoardLocationGoesToTheCurrentBoardsEntry) {
    PlayerData pd;
    pd.cBrd = "diviruz";
    // The current board's name picks the entry, and "diviruz" is index 3. A name that matches no
    // board, such as "moon" below, leaves all entries alone.
    pd.UpdateBoardLocation(7);
    EXPECT_EQ(pd.boardLocations(), (PlayerData::BoardLocations{-1, -1, -1, 7, -1}));
    EXPECT_TRUE(log.Sink().Contains("updated location to [-1, -1, -1, 7, -1]"));
    pd.cBrd = "moon";
    pd.UpdateBoardLocation(2);
    EXPECT_EQ(pd.boardLocations(), (PlayerData::BoardLocations{-1, -1, -1, 7, -1}));
}

// A key of 64 hex digits is accepted, while an odd length, too few bytes or a non-hex digit
// throws. When the variable is given, the path is not needed, which is why a nonexistent one does
// no harm.
TEST(SaveSealKey, SettingIsCheckedAndTheVariableWins) {
    EXPECT_THROW(SaveSeal::FromHexKey("abc"), std::invalid_argument);
    EXPECT_THROW(SaveSeal::FromHexKey(std::string(30, 'a')), std::invalid_argument);  // 15 bytes
    EXPECT_THROW(SaveSeal::FromHexKey(std::string(64, 'g')), std::invalid_argument);
    const SaveSeal fromVariable = SaveSeal::FromSetting(std::string(64, 'b'), "/nonexistent");
    EXPECT_EQ(fromVariable.Tag("mo", "1"),
              SaveSeal::FromHexKey(std::string(64, 'b')).Tag("mo", "1"));
    // With neither a variable nor a file to read, there is no fallback key and the call throws.
    EXPECT_THROW(SaveSeal::FromSetting(std::nullopt, "/nonexistent"), std::runtime_error);
    const SaveSeal shipped = SaveSeal::FromSetting(std::nullopt, gametest::AssetRoot());
    EXPECT_NE(shipped.Tag("mo", "1"), fromVariable.Tag("mo", "1"));
    // The same value gets different tags under different keys, which is what exposes a value moved
    // within a record.
    EXPECT_NE(shipped.Tag("mo", "1"), shipped.Tag("ro", "1"));
    EXPECT_TRUE(shipped.Verify("mo", "1", shipped.Tag("mo", "1")));
    EXPECT_FALSE(shipped.Verify("mo", "2", shipped.Tag("mo", "1")));
}

}  // namespace
