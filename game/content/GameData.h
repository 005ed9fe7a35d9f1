#pragma once
// The content model: every tile of the five boards, the partners, quizzes, reward definitions
// and tokens, read once from the built-in content text and never changed afterwards (except
// the string ids the main board writes into its records). The game manager owns it as a
// value. Lookups return copies of the first matching record, or an all-empty record.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/QuizData.h"
#include "game/content/RewardData.h"
#include "game/content/TileData.h"
#include "game/content/TokenData.h"

// A content text that does not fit the model; the message names what is wrong and where.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GameData {
    std::vector<TileData> tileDatas;   // "main", in ring order
    std::vector<TileData> tileData_f;  // "flavour"
    std::vector<TileData> tileData_h;  // "heritage"
    std::vector<TileData> tileData_p;  // "diviruz"
    std::vector<TileData> tileData_a;  // "art"
    std::vector<PartnerData> partnerDatas;
    std::vector<QuizData> quizDatas;
    std::vector<RewardData> planBData;
    std::vector<TokenData> tokenDatas;

    // Parses a content text whose arrays are already plain JSON arrays (the game manager runs
    // the array-marker conversion first). Throws ContentError naming the faulty key.
    static GameData FromJsonText(std::string_view json);

    TileData FindMainTileDataByCode(std::string_view code) const;
    // "main", "flavour", "diviruz", "heritage"; any other slug searches the tiles of "art".
    TileData FindTileDataByCodeAndBoard(std::string_view boardSlug, std::string_view code) const;
    PartnerData FindPartnerDataByCode(std::string_view code) const;
    QuizData FindQuizDataByCode(std::string_view code) const;
    RewardData FindRewardDataByKey(std::string_view key) const;
    TokenData FindTokenDataBySlug(std::string_view slug) const;

    // The tile records of a board by slug, with the same fallback as the lookup above.
    const std::vector<TileData>& TilesOfBoard(std::string_view boardSlug) const;

    template <typename V>
    void VisitFields(V& v) {
        v("tileDatas", tileDatas);
        v("tileData_f", tileData_f);
        v("tileData_h", tileData_h);
        v("tileData_p", tileData_p);
        v("tileData_a", tileData_a);
        v("partnerDatas", partnerDatas);
        v("quizDatas", quizDatas);
        v("planBData", planBData);
        v("tokenDatas", tokenDatas);
    }
};
