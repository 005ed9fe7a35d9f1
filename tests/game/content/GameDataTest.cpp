/*
 * Checks how content JSON text turns into records that can be looked up, and what the small record
 * types work out from their own fields. The lookup tests share one text parsed by Small(), which
 * runs the marker pass of GameManager before GameData reads the result, so both steps are
 * exercised together. Faulty texts take the same two steps in a parameterised test, which catches
 * ContentError and searches its message for the place of the fault. The TileData tests at the end
 * need no content text and fill their records by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/content/GameData.h"
#include "game/core/GameManager.h"

namespace {

// A small content text with the cases the lookups must get right: a duplicate partner code,
// a quiz without id, a marker-written option list and a record on each partner board.
constexpr const char* SMALL_CONTENT = R"({
  "tileDatas": [{"side_No": "2", "code": "F6", "type": "category", "tileNo": 13, "isNP": false}],
  "tileData_f": [{"code": "Z1", "name": "flavour tile"}],
  "tileData_h": [{"code": "Z1", "name": "heritage tile"}],
  "tileData_p": [{"code": "Z1", "name": "diviruz tile"}],
  "tileData_a": [{"code": "Z1", "name": "art tile"}],
  "partnerDatas": [{"code": "P1", "brandName": "first"}, {"code": "P1", "brandName": "second"}],
  "quizDatas": [{"quizID": "Q1", "q": "Which?", "opts": "|'1','2','3'|", "a": 2},
                {"quizID": "", "q": "no id", "opts": ["a", "b"], "a": 0},
                {"quizID": "", "q": "second without id", "opts": ["c"], "a": 0}],
  "planBData": [{"rewardKey": "K1", "money": 500, "rolls": 2, "rides": 1}],
  "tokenDatas": [{"tokenSlug": "hat", "isPremium": false}],
  "somethingNew": [1, 2, 3]
})";

// Parses the text afresh on each call, so no test depends on another. The marker handed over must
// be the character that wraps the opts list in the text, because the options of Q1 are readable
// only after this pass.
GameData Small() {
    return GameData::FromJsonText(GameManager::PutArraysInStupidJson('|', SMALL_CONTENT));
}

TEST(GameData, BoardLookupBySlugFallsBackToArt) {
    const GameData data = Small();
    struct Case {
        const char* slug;
        const char* name;
    };
    // All four partner lists hold the same code Z1 under different names, so the name that comes
    // back tells which list was searched. An unknown slug such as the misspelt herritage is not an
    // error but reads the art list.
    for (const Case& c : {Case{"flavour", "flavour tile"}, Case{"heritage", "heritage tile"},
                          Case{"diviruz", "diviruz tile"}, Case{"art", "art tile"},
                          Case{"herritage", "art tile"}, Case{"", "art tile"}}) {
        EXPECT_EQ(data.FindTileDataByCodeAndBoard(c.slug, "Z1").name, c.name) << c.slug;
    }
    // F6 stands in tileDatas alone, so getting 13 shows that the slug main picks that list and
    // does not take the fallback.
    EXPECT_EQ(data.FindTileDataByCodeAndBoard("main", "F6").tileNo, 13);
}

TEST(GameData, FirstMatchWinsAndMissesAreEmpty) {
    const GameData data = Small();
    EXPECT_EQ(data.FindPartnerDataByCode("P1").brandName, "first");
    EXPECT_EQ(data.FindQuizDataByCode("").q, "no id");
    EXPECT_EQ(data.FindPartnerDataByCode("p1").code, "");  // case-sensitive
    // A miss gives a default record and not an error, so callers have to look at the code field:
    // tileNo 0 or isNP false could also belong to a real tile.
    const TileData none = data.FindMainTileDataByCode("nope");
    EXPECT_TRUE(none.code.empty());
    EXPECT_EQ(none.tileNo, 0);
    EXPECT_FALSE(none.isNP);
    const RewardData noReward = data.FindRewardDataByKey("nope");
    EXPECT_EQ(noReward.MoneyPrize(), 0);
    EXPECT_TRUE(data.FindTokenDataBySlug("nope").tokenSlug.empty());
}

TEST(GameData, LookupsReturnCopies) {
    const GameData data = Small();
    PartnerData copy = data.FindPartnerDataByCode("P1");
    copy.brandName = "changed";
    // A second lookup is needed here, because the first record was changed on purpose; reading
    // "changed" would mean that callers can alter the shared content.
    EXPECT_EQ(data.FindPartnerDataByCode("P1").brandName, "first");
    QuizData quiz = data.FindQuizDataByCode("Q1");
    std::vector<std::string> options = quiz.options();
    options.clear();
    EXPECT_EQ(quiz.options().size(), 3u);
}

TEST(GameData, MarkerOptionsAndPrizes) {
    const GameData data = Small();
    const QuizData quiz = data.FindQuizDataByCode("Q1");
    // The content wrote these options as one string, |'1','2','3'|. The marker pass has to turn it
    // into an array of three strings, or opts would still be a single text when GameData reads it.
    EXPECT_EQ(quiz.options(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(quiz.ansIdx(), 2);
    EXPECT_EQ(quiz.question(), "Which?");
    const RewardData reward = data.FindRewardDataByKey("K1");
    EXPECT_EQ(reward.MoneyPrize(), 500);
    EXPECT_EQ(reward.RollsPrize(), 2);
    EXPECT_EQ(reward.RidesPrize(), 1);
}

TEST(GameData, QuizMadeInCodeHasNoId) {
    const QuizData quiz("Q?", {"a", "b"}, 1);
    EXPECT_EQ(quiz.quizID, "");
    EXPECT_EQ(quiz.ansIdx(), 1);
}

// The name ends up in the name of the generated test, so it may hold only letters, digits and
// underscores. The text is the content as it stands before the marker pass.
struct FaultCase {
    const char* name;
    const char* text;
    const char* mentions;  // the message must name this
};

class ContentFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ContentFaultTest, IsAClearErrorNamingTheFault) {
    try {
        GameData::FromJsonText(GameManager::PutArraysInStupidJson('|', GetParam().text));
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        // Only ContentError is caught, so an exception of another type leaves the body and the
        // framework reports it as a failure.
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

// Paths count records from zero. In flag_as_number the first tile is empty and passes, while the
// second holds 1 for isNP, so the message must name tileDatas[1].isNP. Text that is not valid JSON
// has no path to name, so there the word malformed is enough.
INSTANTIATE_TEST_SUITE_P(
    Texts, ContentFaultTest,
    ::testing::Values(
        FaultCase{"number_as_text", R"({"quizDatas": [{"quizID": "Q", "a": "2"}]})",
                  "quizDatas[0].a"},
        FaultCase{"flag_as_number", R"({"tileDatas": [{}, {"isNP": 1}]})", "tileDatas[1].isNP"},
        FaultCase{"text_as_number", R"({"tokenDatas": [{"tokenSlug": 7}]})",
                  "tokenDatas[0].tokenSlug"},
        FaultCase{"records_not_an_array", R"({"planBData": {"rewardKey": "K"}})", "planBData"},
        FaultCase{"marker_items_unquoted", R"({"quizDatas": [{"opts": "|a,b|"}]})", "malformed"},
        FaultCase{"truncated", R"({"tileDatas": [{"code": "F1")", "malformed"},
        FaultCase{"not_an_object", R"([1, 2])", "should be an object"}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

TEST(TileData, StringIdJoinsSideCodeAndNumber) {
    TileData tile;
    tile.side_No = "2";
    tile.code = "F6";
    tile.tileNo = 13;
    // Reads the three fields set above, so they must be filled first. The parts 2, F6 and 13 are
    // joined without a separator.
    tile.CreateStringId();
    EXPECT_EQ(tile.tileStrId, "2F613");
}

TEST(TileData, CompletionDependsOnPartnerAndLevel) {
    TileData inHouse;
    inHouse.tileStrId = "1S312";
    inHouse.isNP = true;
    TileData partner;
    partner.tileStrId = "1F13";
    struct Case {
        const TileData* tile;
        const char* id;
        int level;
        bool done;
    };
    // The level is compared exactly, not as a minimum: the isNP tile is complete at 1 but not at 2
    // or 3, and the other tile at 3 but not below. The id must match in full, so 1F1 does not
    // count for 1F13.
    for (const Case& c : {Case{&inHouse, "1S312", 1, true}, Case{&inHouse, "1S312", 2, false},
                          Case{&inHouse, "1S312", 3, false}, Case{&inHouse, "x", 1, false},
                          Case{&partner, "1F13", 1, false}, Case{&partner, "1F13", 2, false},
                          Case{&partner, "1F13", 3, true}, Case{&partner, "1F1", 3, false}}) {
        EXPECT_EQ(c.tile->IsTileCompleted(c.id, c.level), c.done) << c.id << " " << c.level;
    }
}

TEST(TileData, ZonePartnerHasLevelOneContentOnly) {
    TileData zone;
    zone.code = "FZ2";
    zone.brandName = "Vale Leaf Tea";
    zone.contentType = "video";
    zone.logoSrc = "logo";
    zone.headerImg = "header";
    zone.lvl1_ContentSrc = "vid";
    zone.lvl1_WriteUp = "text";
    zone.link_IG = "ig";
    zone.link_FB = "fb";
    zone.link_YT = "yt";
    zone.link_EStore = "shop";
    zone.link_Website = "web";
    // Several fields change their name on the way: contentType becomes type, headerImg becomes
    // headerImgSrc, and lvl1_ContentSrc becomes lvl1_ImgSrc even when the content is a video.
    const PartnerData pd = zone.ExtractZonePartnerData();
    PartnerData expected;
    expected.code = "FZ2";
    expected.brandName = "Vale Leaf Tea";
    expected.type = "video";
    expected.logoSrc = "logo";
    expected.headerImgSrc = "header";
    expected.lvl1_ImgSrc = "vid";
    expected.lvl1_WriteUp = "text";
    expected.link_IG = "ig";
    expected.link_FB = "fb";
    expected.link_YT = "yt";
    expected.link_EStore = "shop";
    expected.link_Website = "web";
    EXPECT_EQ(pd, expected);
}

}  // namespace
