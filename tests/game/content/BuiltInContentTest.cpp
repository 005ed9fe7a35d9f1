// Checks the shipped content text as a whole: every reference resolves, every board has the
// shape its side length demands, and the marker conversion changes nothing but marker arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "common/json/Record.h"
#include "engine/audio/SoundBank.h"
#include "game/content/BoardInfo.h"
#include "game/content/BoardSizes.h"
#include "game/content/GameData.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/Sound_TrackManager.h"
#include "game/minigames/framework/SoundTypes.h"
#include "game/player/PlayerData.h"
#include "tests/game/support/AssetText.h"

namespace {

// The main board comes first, then the zone boards. The ring test walks this list and not BOARDS,
// so a board added to the table gets its shape checked only once its slug is added here too.
const std::vector<std::string> BOARD_SLUGS{"main", "flavour", "heritage", "diviruz", "art"};
// A closed list: a tile whose type is missing here fails the ring test, so a new kind of tile has
// to be added here along with the content.
const std::set<std::string> TILE_KINDS{"go",        "category", "zone", "chance",
                                       "transport", "corner",   "good"};

// Loads the content once for the whole suite and shares it through static members. The tests only
// read it, or change copies, so they can run in any order. A test that changed the shared data
// would break that.
class BuiltInContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        raw = gametest::ReadAsset("content/gamedata.json");
        // The marked strings have to become arrays before parsing. The unconverted text stays in
        // raw, because the quiz and marker tests look at the markers themselves.
        data = GameData::FromJsonText(GameManager::PutArraysInStupidJson('|', raw));
        sizes = BoardSizes::FromJsonText(gametest::ReadAsset("content/boards.json"));
    }
    static std::string raw;
    static GameData data;
    static BoardSizes sizes;
};
std::string BuiltInContent::raw;
GameData BuiltInContent::data;
BoardSizes BuiltInContent::sizes;

TEST_F(BuiltInContent, EveryBoardIsARingOfItsSideLength) {
    for (const auto& slug : BOARD_SLUGS) {
        SCOPED_TRACE(slug);
        const std::int32_t n = sizes.SideLengthOf(slug);
        const auto& tiles = data.TilesOfBoard(slug);
        // Each corner belongs to two sides, so a side length of n gives 4 * (n - 1) tiles: 10
        // gives 36. A mismatch ends the whole test here, before the loop below can index a list of
        // the wrong shape, and the boards after it go unchecked.
        ASSERT_EQ(tiles.size(), static_cast<std::size_t>(4 * (n - 1)));
        std::set<std::string> ids;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            // A copy, because the list is const and the string id is created on the tile itself
            // further down.
            TileData tile = tiles[i];
            // The number written in the content must equal the position in the list, so inserting
            // a tile means renumbering those after it.
            EXPECT_EQ(tile.tileNo, static_cast<std::int32_t>(i)) << tile.code;
            EXPECT_EQ(TILE_KINDS.count(tile.type), 1u) << tile.code << " " << tile.type;
            EXPECT_FALSE(tile.name.empty()) << tile.code;
            EXPECT_FALSE(tile.imgSrc.empty()) << tile.code;
            // Corners sit at multiples of n - 1: with n = 10 these are 0, 9, 18 and 27.
            const bool corner = i % static_cast<std::size_t>(n - 1) == 0;
            const bool cornerKind =
                tile.type == "go" || tile.type == "corner" || tile.type == "transport";
            // This holds in one direction only: a corner must have a corner kind, but a transport
            // tile may also lie in the middle of a side, as tile 5 of the main board does.
            EXPECT_TRUE(!corner || cornerKind) << "corner " << i << " is " << tile.type;
            tile.CreateStringId();
            // insert reports false in second when the id is already there, so two tiles of one
            // board that share an id fail here. The set is new for each board, so ids may repeat
            // between boards.
            EXPECT_TRUE(ids.insert(tile.tileStrId).second) << tile.tileStrId;
        }
        EXPECT_EQ(tiles[0].code, "GO");
        EXPECT_EQ(tiles[0].type, "go");
    }
    // The main board's size is fixed exactly, since other tests address its tiles by number, such
    // as the corners 9, 18 and 27. The zone boards only have a lower limit.
    EXPECT_EQ(sizes.SideLengthOf("main"), 10);
    for (const auto& slug : {"flavour", "heritage", "diviruz", "art"}) {
        EXPECT_GE(sizes.SideLengthOf(slug), 5) << slug;
    }
}

TEST_F(BuiltInContent, MainBoardCornersAndKinds) {
    const auto& main = data.tileDatas;
    EXPECT_EQ(main[0].code, "GO");
    EXPECT_EQ(main[9].code, "J2");
    EXPECT_EQ(main[9].type, "corner");
    EXPECT_EQ(main[18].type, "corner");
    // The third corner's code is left open. It only has to differ from the two corner codes that
    // are checked by name at 9 and 27.
    EXPECT_NE(main[18].code, "J1");
    EXPECT_NE(main[18].code, "J2");
    EXPECT_EQ(main[27].code, "J1");
    EXPECT_EQ(main[27].type, "corner");
    std::set<std::string> kinds;
    std::set<std::string> categories;
    for (const auto& tile : main) {
        kinds.insert(tile.type);
        if (tile.type == "category") {
            // The content may write a category in any letter case, so the names are brought to
            // upper case before they are compared.
            std::string upper = tile.category;
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            categories.insert(upper);
        }
    }
    // Comparing whole sets fails on a missing category as well as on an additional one. The loop
    // over kinds below only asks that each named kind occurs.
    EXPECT_EQ(categories, (std::set<std::string>{"SPACES", "FACES", "FOOD", "GOODS"}));
    for (const auto& kind : {"go", "category", "chance", "transport", "corner", "good"}) {
        EXPECT_EQ(kinds.count(kind), 1u) << kind;
    }
}

TEST_F(BuiltInContent, TilesWithTheirOwnRulesHaveThePartnersTheRulesAssume) {
    struct Special {
        const char* code;
        const char* partnerType;  // "" when any kind will do
    };
    // "F3" and "F5" must have a partner of type "C". For the other codes the empty string switches
    // the type check off, and only the tile's kind and the partner's presence count.
    for (const Special& s :
         {Special{"F3", "C"}, Special{"F5", "C"}, Special{"G6", ""}, Special{"G8", ""},
          Special{"S8", ""}, Special{"FA2", ""}, Special{"FA6", ""}, Special{"FA7", ""}}) {
        const TileData tile = data.FindMainTileDataByCode(s.code);
        EXPECT_EQ(tile.type, "category") << s.code;
        EXPECT_FALSE(tile.isNP) << s.code;
        const PartnerData partner = data.FindPartnerDataByCode(s.code);
        // A lookup that finds nothing gives back a partner whose code differs from the one asked
        // for, so comparing codes is the test for presence. It stops here because the type of such
        // a partner would mean nothing.
        ASSERT_EQ(partner.code, s.code);
        if (*s.partnerType != '\0') {
            EXPECT_EQ(partner.type, s.partnerType) << s.code;
        }
    }
}

TEST_F(BuiltInContent, EveryPartnerTileHasACompletePartner) {
    std::set<std::string> types;
    for (const auto& tile : data.tileDatas) {
        // Category tiles need a partner unless isNP is set, and goods tiles need one regardless of
        // that flag. Go, chance, transport and corner tiles must have none, which the branch below
        // checks.
        const bool partnerTile = (tile.type == "category" && !tile.isNP) || tile.type == "good";
        const PartnerData partner = data.FindPartnerDataByCode(tile.code);
        if (!partnerTile) {
            EXPECT_TRUE(partner.code.empty()) << tile.code << " has a partner but no partner tile";
            continue;
        }
        SCOPED_TRACE(tile.code);
        ASSERT_EQ(partner.code, tile.code);
        types.insert(partner.type);
        // The list holds pointers so that the loop reads the partner's own fields without copying
        // the strings. The partner is a local copy that outlives the loop.
        for (const std::string* text :
             {&partner.brandName, &partner.logoSrc, &partner.headerImgSrc, &partner.lvl1_ImgSrc,
              &partner.lvl1_WriteUp, &partner.atlasName, &partner.lvl1_jHeader,
              &partner.link_Website}) {
            EXPECT_FALSE(text->empty());
        }
        // Goods tiles are held to the level 1 fields above only. Category tiles must also have
        // texts for levels 2 and 3.
        if (tile.type == "category") {
            EXPECT_FALSE(partner.lvl2_WriteUp.empty());
            EXPECT_FALSE(partner.lvl2_jHeader.empty());
            EXPECT_FALSE(partner.lvl3_jHeader.empty());
        }
        // A quiz is optional, so an empty id is accepted, but an id that is given must lead to an
        // existing quiz.
        for (const std::string* quiz : {&partner.lvl1_QuizId, &partner.lvl2_QuizId}) {
            if (!quiz->empty()) {
                EXPECT_EQ(data.FindQuizDataByCode(*quiz).quizID, *quiz);
            }
        }
    }
    // An exact comparison: each of the four partner types must occur on the main board, and a
    // fifth would fail until it is added here.
    EXPECT_EQ(types, (std::set<std::string>{"video", "A", "B", "C"}));
    // The opposite direction to the loop above: a partner whose code belongs to no main board tile
    // fails. Zone partners are not in this list; they are taken from their own tiles.
    for (const auto& partner : data.partnerDatas) {
        EXPECT_EQ(data.FindMainTileDataByCode(partner.code).code, partner.code);
    }
}

TEST_F(BuiltInContent, ZoneTilesCarryTheirPartnerContent) {
    for (const auto& slug : {"flavour", "heritage", "diviruz", "art"}) {
        int zones = 0;
        for (const auto& tile : data.TilesOfBoard(slug)) {
            if (tile.type != "zone") {
                continue;
            }
            ++zones;
            // A zone tile carries its partner's content itself, so it is extracted from the tile
            // and not looked up by code. Type "C", which main board partners may have, is not
            // accepted here.
            const PartnerData partner = tile.ExtractZonePartnerData();
            EXPECT_FALSE(partner.brandName.empty()) << tile.code;
            EXPECT_FALSE(partner.lvl1_WriteUp.empty()) << tile.code;
            EXPECT_TRUE(partner.type == "video" || partner.type == "A" || partner.type == "B")
                << tile.code << " " << partner.type;
        }
        // Without this count, a board with no zone tiles would pass, since the loop would skip
        // each tile and check nothing.
        EXPECT_GT(zones, 0) << slug;
    }
}

TEST_F(BuiltInContent, QuizzesAreAnswerable) {
    std::set<std::size_t> optionCounts;
    bool markerWritten = false;
    for (const auto& quiz : data.quizDatas) {
        SCOPED_TRACE(quiz.quizID);
        EXPECT_FALSE(quiz.quizID.empty());
        EXPECT_FALSE(quiz.q.empty());
        ASSERT_GE(quiz.opts.size(), 2u);
        EXPECT_LE(quiz.opts.size(), 4u);
        // The answer is a zero-based index into the options: with three options, 0 to 2 are valid.
        // The lower limit needs its own check because the cast below turns a negative number into
        // a huge one.
        EXPECT_GE(quiz.a, 0);
        EXPECT_LT(static_cast<std::size_t>(quiz.a), quiz.opts.size());
        optionCounts.insert(quiz.opts.size());
        // Searches the unconverted text for the marked form. A quiz whose first option is Yes is
        // found as "opts": "|'Yes', with exactly one space after the colon. One match among the
        // quizzes is enough, so others may use plain arrays.
        markerWritten |= raw.find("\"opts\": \"|'" + quiz.opts[0] + "'") != std::string::npos;
    }
    // The content must contain quizzes with two, three and four options, so that each of these
    // sizes really occurs.
    EXPECT_EQ(optionCounts, (std::set<std::size_t>{2, 3, 4}));
    EXPECT_TRUE(markerWritten);
    EXPECT_EQ(data.FindQuizDataByCode("S8_23b").quizID, "S8_23b");
}

// The board table names what the content must hold: a size and tiles for every board, and a
// reward definition for each zone's reward code.
TEST_F(BuiltInContent, TheBoardTableMatchesTheContent) {
    for (const BoardInfo& board : BOARDS) {
        SCOPED_TRACE(std::string(board.slug));
        EXPECT_GE(sizes.SideLengthOf(board.slug), 5);
        EXPECT_FALSE(board.fullName.empty());
        if (board.isMain()) {
            // Only zone boards have a reward code. The main board must leave it empty, and it
            // skips the search for a definition below.
            EXPECT_TRUE(board.zoneRewardCode.empty());
            continue;
        }
        const std::string code(board.zoneRewardCode);
        EXPECT_TRUE(std::any_of(data.planBData.begin(), data.planBData.end(),
                                [&code](const auto& rd) { return rd.tileCode == code; }))
            << code << " has no reward definition";
        EXPECT_FALSE(data.TilesOfBoard(board.slug).empty());
    }
}

TEST_F(BuiltInContent, EveryRewardTheGameNamesIsDefined) {
    const std::vector<std::string> keys{"DevizozL3RUniversal",
                                        "ZeroDeruzL3R_Universal",
                                        "RaredaverFood_Promo",
                                        "RaredaverFoodB1",
                                        "RaredaverFoodB2",
                                        "RaredaverFoodUniversal",
                                        "RaredaverGood_Promo",
                                        "RaredaverGoodB1",
                                        "RaredaverGoodB2",
                                        "RaredaverGoodUniversal",
                                        "DiviruzL3R_DiviruzL3R_G8_Universal",
                                        "DiviruzL3R_FA6_Universal_Desc",
                                        "Diviruz_SubZone_Universal_Desc",
                                        "ZavadIradezL3R10ff",
                                        "ZavadIradezL3R5ff"};
    for (const auto& key : keys) {
        const RewardData rd = data.FindRewardDataByKey(key);
        // Comparing the key shows whether the lookup found anything. The lists here are kept by
        // hand, so a reward newly named in the game has to be added to them.
        EXPECT_EQ(rd.rewardKey, key);
        EXPECT_FALSE(rd.rewardName.empty()) << key;
    }
    // Bonus rewards grant something when used.
    for (const auto& key : {"DiviruzL3R_DiviruzL3R_G8_Universal", "DiviruzL3R_FA6_Universal_Desc",
                            "Diviruz_SubZone_Universal_Desc", "DevizozL3RUniversal"}) {
        const RewardData rd = data.FindRewardDataByKey(key);
        // The three prizes are summed, so one kind is enough: a reward of two rolls and nothing
        // else passes.
        EXPECT_GT(rd.MoneyPrize() + rd.RollsPrize() + rd.RidesPrize(), 0) << key;
    }
    // Their redeem links carry a part after a backquote that the game cuts off.
    for (const auto& key : {"ZavadIradezL3R10ff", "ZavadIradezL3R5ff"}) {
        EXPECT_NE(data.FindRewardDataByKey(key).rewardLink.find('`'), std::string::npos) << key;
    }
}

TEST_F(BuiltInContent, EveryLevelThreeTileZoneAndStoreItemHasARewardDefinition) {
    std::map<std::string, int> byTile;
    std::set<std::string> keys;
    for (const auto& rd : data.planBData) {
        // Keys must be unique because rewards are looked up by key, while several rewards may
        // share one tile code. That is why byTile counts them.
        EXPECT_TRUE(keys.insert(rd.rewardKey).second) << "duplicate " << rd.rewardKey;
        ++byTile[rd.tileCode];
        const std::string mechanic = rd.mechanic;
        EXPECT_TRUE(mechanic == "UNIVERSAL" || mechanic == "UNIQUE" || mechanic == "SWIPE")
            << rd.rewardKey;
        EXPECT_TRUE(rd.platform == "PHYSICAL" || rd.platform == "ONLINE") << rd.rewardKey;
        EXPECT_FALSE(rd.imgSrc.empty()) << rd.rewardKey;
    }
    for (const auto& tile : data.tileDatas) {
        // Partner category tiles reach level 3 and its reward, except "FA2" (it stops at 2).
        if (tile.type == "category" && !tile.isNP && tile.code != "FA2") {
            // Indexing the map with an unknown code creates an entry of 0, so a tile without a
            // reward fails this check and does not throw.
            EXPECT_GT(byTile[tile.code], 0) << tile.code << " has no level 3 reward";
        }
    }
    for (const auto& zone : {"ZaruzUdir", "NATIONALHERITAGE", "PNS1", "AHS1"}) {
        EXPECT_GT(byTile[zone], 0) << zone;
    }
    // What the backend's chance wheel, zone pools and store hand out.
    for (const auto& key : {"QrvChanceKopi", "QrvChanceSnack", "QrvChanceTicket",
                            "QrvFlavourZonePrize", "QrvHeritageZonePrize", "QrvArtZonePrize",
                            "QrvStoreKopiSet", "QrvStoreTote", "QrvStoreStickers"}) {
        EXPECT_EQ(data.FindRewardDataByKey(key).rewardKey, key);
    }
}

// Every sound the board and the minigames name is in the shipped bank: a renamed sound would
// otherwise play nothing and log a warning nobody reads.
TEST_F(BuiltInContent, EverySoundTheGameNamesIsInTheBank) {
    const engine::SoundBank bank =
        engine::SoundBank::FromFile(gametest::AssetRoot() / "sounds" / "bank.json");
    std::vector<std::pair<std::string, std::string>> named;
    for (const char* effect : sound_names::BOARD_EFFECTS) {
        named.emplace_back(sound_names::EFFECTS, effect);
    }
    // Casting the counter works only while the Sound values run without gaps from 0 to SOUND_COUNT
    // - 1.
    for (int i = 0; i < framework::SOUND_COUNT; ++i) {
        named.emplace_back("Kopi", framework::SoundName(static_cast<framework::Sound>(i)));
    }
    for (const framework::Music music : {framework::Music::MAIN1, framework::Music::MAIN2}) {
        named.emplace_back("KopiMusic", framework::MusicName(music));
    }
    // The clip names are members with default values, so an object has to be made to read them.
    // The list below is written by hand: a clip added to the class is checked only once it is
    // named here.
    const delivery::CityDelivery_SoundManager city;
    for (const std::string& clip :
         {city.Riding,           city.Turning,          city.EnLargeMap,     city.NormalMap,
          city.NewFoodAvailable, city.WrappingFood,     city.MainFoodPickUp, city.MainFoodDelivered,
          city.DessertPickUp,    city.DessertDelivered, city.Delivering,     city.Expiring,
          city.Expired,          city.MotorHonking,     city.CarHonking,     city.CarMoving,
          city.TimeEndingUp,     city.HighScore,        city.buttonSound,    city.BGM}) {
        named.emplace_back(delivery::SOUND_GROUP, clip);
    }
    for (const auto& [group, name] : named) {
        EXPECT_NE(bank.Find(group, name), nullptr) << group << " / " << name;
    }
    // The counter-check: an unknown name must give null, otherwise the loop above would pass
    // whatever the bank held.
    EXPECT_EQ(bank.Find(sound_names::EFFECTS, "No_Such_Sound"), nullptr);
}

TEST_F(BuiltInContent, TokensAreTheFreeOnesAndPricedPremiumOnes) {
    for (const auto& slug : PlayerData::freeToks) {
        const TokenData td = data.FindTokenDataBySlug(slug);
        EXPECT_EQ(td.tokenSlug, slug);
        EXPECT_FALSE(td.isPremium) << slug;
    }
    const std::vector<std::string> premium{"pork floss bun",    "sg Flyer",    "buttble tea",
                                           "chilli crab",       "amocan",      "chess table",
                                           "red plastic chair", "chope tissue"};
    for (const auto& slug : premium) {
        const TokenData td = data.FindTokenDataBySlug(slug);
        EXPECT_EQ(td.tokenSlug, slug);
        EXPECT_TRUE(td.isPremium) << slug;
        EXPECT_GT(td.price, 0) << slug;
    }
    // The slugs above were each found, so an equal count leaves no room for a token that neither
    // list names.
    EXPECT_EQ(data.tokenDatas.size(), PlayerData::freeToks.size() + premium.size());
    for (const auto& td : data.tokenDatas) {
        EXPECT_FALSE(td.spriteName.empty()) << td.tokenSlug;
        EXPECT_FALSE(td.objName.empty()) << td.tokenSlug;
    }
}

// Walks the raw and the converted documents side by side: a marked string must have become an
// array of its items; every other value must be unchanged.
void ExpectOnlyMarkersChanged(const common::json::Node& before, const common::json::Node& after,
                              const std::string& path) {
    using Kind = common::json::Node::Kind;
    // A marked string changes its kind from string to array, so it is handled before the kinds are
    // compared. Only the new kind is checked, and the walk does not go into the array.
    if (before.kind() == Kind::String && before.AsString(path).starts_with("|")) {
        EXPECT_EQ(after.kind(), Kind::Array) << path;
        return;
    }
    // In a helper, a failed ASSERT returns from this call only. The caller goes on with the
    // neighbouring values, so one run can report several differing paths.
    ASSERT_EQ(before.kind(), after.kind()) << path;
    if (before.kind() == Kind::Object) {
        for (const auto& key : before.Keys()) {
            ExpectOnlyMarkersChanged(before.Member(key), after.Member(key), path + "." + key);
        }
    } else if (before.kind() == Kind::Array) {
        // Equal sizes are required first, because the loop uses the same index on both arrays.
        ASSERT_EQ(before.Size(), after.Size()) << path;
        for (std::size_t i = 0; i < before.Size(); ++i) {
            ExpectOnlyMarkersChanged(before.At(i), after.At(i),
                                     path + "[" + std::to_string(i) + "]");
        }
    } else {
        // What remains are single values such as numbers, booleans and unmarked strings, and these
        // are compared by their written form.
        EXPECT_EQ(before.Dump(), after.Dump()) << path;
    }
}

TEST_F(BuiltInContent, MarkerConversionChangesOnlyMarkerArrays) {
    const auto before = common::json::Document::Parse(raw);
    // Converted again from raw, because the fixture keeps only the GameData read from the
    // converted text and not the document needed for the walk.
    const auto after = common::json::Document::Parse(GameManager::PutArraysInStupidJson('|', raw));
    ExpectOnlyMarkersChanged(before.Root(), after.Root(), "");
}

TEST_F(BuiltInContent, SampleRewardsTextReads) {
    const std::string text = gametest::ReadAsset("content/sample-rewards.json");
    const auto doc = common::json::Document::Parse(text);
    // An empty list would let the loop pass without checking a single key.
    ASSERT_GT(doc.Root().Member("rwdsArr").Size(), 0u);
    for (std::size_t i = 0; i < doc.Root().Member("rwdsArr").Size(); ++i) {
        const auto key = doc.Root().Member("rwdsArr").At(i).Member("rewardKey").AsString("key");
        EXPECT_EQ(data.FindRewardDataByKey(key).rewardKey, key);
    }
}

}  // namespace
