/*
 * Builds the content model from JSON text and answers lookups by scanning its record vectors. The
 * lookups share one template helper that takes the key field as a pointer to member, and a board
 * lookup first picks the vector by slug. Nothing is indexed, so a lookup costs time linear in the
 * length of its vector.
 */
#include "game/content/GameData.h"

#include "common/json/Record.h"

namespace {

// A miss is not an error: an empty key field in the result marks it, provided `wanted` was not
// empty itself.
template <typename Record, typename Key>
Record FirstWith(const std::vector<Record>& records, std::string_view wanted, Key key) {
    for (const auto& record : records) {
        if (record.*key == wanted) {
            return record;
        }
    }
    return Record{};
}

}  // namespace

GameData GameData::FromJsonText(std::string_view json) {
    try {
        return common::json::FromJson<GameData>(json);
    } catch (const common::json::JsonError& e) {
        throw ContentError(std::string("content text: ") + e.what());
    }
}

TileData GameData::FindMainTileDataByCode(std::string_view code) const {
    return FirstWith(tileDatas, code, &TileData::code);
}

// The reference is to a member, so it must not outlive this GameData.
const std::vector<TileData>& GameData::TilesOfBoard(std::string_view boardSlug) const {
    if (boardSlug == "main") {
        return tileDatas;
    }
    if (boardSlug == "flavour") {
        return tileData_f;
    }
    if (boardSlug == "diviruz") {
        return tileData_p;
    }
    if (boardSlug == "heritage") {
        return tileData_h;
    }
    return tileData_a;
}

TileData GameData::FindTileDataByCodeAndBoard(std::string_view boardSlug,
                                              std::string_view code) const {
    return FirstWith(TilesOfBoard(boardSlug), code, &TileData::code);
}

PartnerData GameData::FindPartnerDataByCode(std::string_view code) const {
    return FirstWith(partnerDatas, code, &PartnerData::code);
}

QuizData GameData::FindQuizDataByCode(std::string_view code) const {
    return FirstWith(quizDatas, code, &QuizData::quizID);
}

RewardData GameData::FindRewardDataByKey(std::string_view key) const {
    return FirstWith(planBData, key, &RewardData::rewardKey);
}

TokenData GameData::FindTokenDataBySlug(std::string_view slug) const {
    return FirstWith(tokenDatas, slug, &TokenData::tokenSlug);
}
