/*
 * Turns the player record into its sealed text and back, and makes the two changes that depend on
 * other parts of the record: the position on the current board and the active token. Saving copies
 * the inventory's values and the record's own fields into a PDataWrapper. Loading parses such a
 * wrapper, evens out its arrays and builds a new inventory from it. Both directions use the
 * installed seal, so one must be in place first. The two changes touch memory alone and leave
 * saving to the caller.
 */
#include "game/player/PlayerData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/player/PDataWrapper.h"
#include "game/player/RecordContext.h"
#include "game/player/SaveSeal.h"

namespace {

constexpr PlayerData::BoardLocations NO_LOCATIONS{-1, -1, -1, -1, -1};

// Saved arrays of fixed length are padded (or cut) to it, so a short or missing array never
// leaves the record with fewer entries than the game indexes.
template <std::size_t N>
std::array<std::int32_t, N> Fixed(const std::vector<std::int32_t>& saved, std::int32_t fill,
                                  const char* key) {
    if (saved.size() != N) {
        engine::Log::Warning(std::string("saved \"") + key + "\" has " +
                             std::to_string(saved.size()) + " entries instead of " +
                             std::to_string(N));
    }
    std::array<std::int32_t, N> out;
    out.fill(fill);
    // Taking the smaller size keeps the copy inside both containers. With N = 5 and fill -1, saved
    // {4, 7} gives {4, 7, -1, -1, -1}, while seven saved entries keep their first five.
    std::copy_n(saved.begin(), std::min(N, saved.size()), out.begin());
    return out;
}

}  // namespace

PlayerData::PlayerData() : activeTok(defaultTok), bLoc(NO_LOCATIONS), cBrd(BoardInfo::MAIN_SLUG) {}

PlayerData::PlayerData(std::string id, PlayerInventory inventoryIn)
    : inv(std::move(inventoryIn)),
      pId(std::move(id)),
      activeTok(defaultTok),
      bLoc(NO_LOCATIONS),
      cBrd(BoardInfo::MAIN_SLUG) {}

PlayerData::PlayerData(std::string id, PlayerInventory inventoryIn, BoardLocations bLocIn,
                       std::string cBrdIn, bool ijIn)
    : inv(std::move(inventoryIn)),
      pId(std::move(id)),
      activeTok(defaultTok),
      bLoc(bLocIn),
      cBrd(std::move(cBrdIn)),
      ij(ijIn) {}

int PlayerData::BoardIndex(std::string_view slug) {
    // The leading :: picks the free function; without it the name would find this member again and
    // recurse without end.
    return ::BoardIndex(slug);
}

void PlayerData::UpdateBoardLocation(std::int32_t bLocIn) {
    const int index = BoardIndex(cBrd);
    // This test has to come before the cast below, which would turn -1 into a huge index.
    if (index < 0) {
        return;
    }
    bLoc[static_cast<std::size_t>(index)] = bLocIn;
    std::string text = "updated location to [";
    for (std::size_t i = 0; i < bLoc.size(); ++i) {
        text += (i ? ", " : "") + std::to_string(bLoc[i]);
    }
    engine::Log::Info(text + "]");
}

bool PlayerData::SetActiveToken(const std::string& tkn) {
    if (std::find(freeToks.begin(), freeToks.end(), tkn) != freeToks.end()) {
        engine::Log::Info("Token is free to use");
        activeTok = tkn;
        return true;
    }
    const auto& bought = inv.tokensOwned();
    if (std::find(bought.begin(), bought.end(), tkn) != bought.end()) {
        activeTok = tkn;
        engine::Log::Info("active token is changed to: " + tkn);
        return true;
    }
    engine::Log::Error("You do not own this token!");
    return false;
}

std::string PlayerData::WrapAndToJson() const {
    PDataWrapper w;
    w.id = pId;
    w.ri = inv.ridesBalance();
    w.ro = inv.rollsBalance();
    w.mo = inv.moneyBalance();
    w.nextRoTs = inv.rollRefillTimestamp();
    w.rcdStart = inv.rollCDStartTimestamp();
    // Key and level are pushed in the same pass, so entry n of `ti_k` belongs to entry n of
    // `ti_v`; loading pairs them by that index.
    for (const auto& [key, level] : inv.tilesOwned()) {
        w.ti_k.push_back(key);
        w.ti_v.push_back(level);
    }
    w.ts = inv.tokensOwned();
    w.rj = inv.RewardsToJson();
    w.ttls.assign(inv.TitlesArray().begin(), inv.TitlesArray().end());
    w.bp.assign(bLoc.begin(), bLoc.end());
    w.bs = cBrd;
    w.iij = ij;
    w.lw = RecordContext::Now();
    w.at = activeTok;
    return w.ToSealedJson(SaveSeal::Installed());
}

std::int64_t PlayerData::UnwrapAndLoadFromJson(std::string_view d) {
    // Parsing comes before the first assignment to a member, so a throw here cannot leave a
    // half-loaded record.
    const PDataWrapper w = PDataWrapper::FromSealedJson(d, SaveSeal::Installed());

    if (w.ti_k.size() != w.ti_v.size()) {
        engine::Log::Warning("saved tiles have " + std::to_string(w.ti_k.size()) + " keys and " +
                             std::to_string(w.ti_v.size()) +
                             " levels; only complete pairs are kept");
    }
    OwnedTiles tiles;
    // With three keys and two levels, two tiles are loaded and the third key is dropped.
    const std::size_t pairs = std::min(w.ti_k.size(), w.ti_v.size());
    for (std::size_t n = 0; n < pairs; ++n) {
        tiles.Set(w.ti_k[n], w.ti_v[n]);
    }

    activeTok = w.at;
    pId = w.id;
    bLoc = Fixed<BOARD_COUNT>(w.bp, -1, "bp");
    cBrd = w.bs;
    ij = w.iij;
    // The inventory is rebuilt through its constructor, not through Increment and the like, so
    // loading raises no announcements and triggers no saves of a partly filled record. This form
    // takes both saved timestamps, so a running refill countdown goes on instead of starting anew.
    // The reward list is a new object too: references taken earlier from rewardsOwned() must not
    // be used after this.
    inv = PlayerInventory(w.ri, w.ro, w.mo, std::move(tiles), w.rj, w.ts,
                          Fixed<Enumerations::ACHIEVEMENT_TITLE_COUNT>(w.ttls, 0, "ttls"),
                          w.nextRoTs, w.rcdStart);
    return w.lw;
}
