#pragma once
// The player's whole saved state: the backend player id, the inventory (owned here), the
// active token, the tile position on each of the five boards, the current board and the jail
// flag. The game manager holds the current one (`currentPD`). WrapAndToJson and
// UnwrapAndLoadFromJson give its saved text (see PDataWrapper.h).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/content/BoardInfo.h"
#include "game/player/PlayerInventory.h"

class PlayerData {
public:
    static constexpr std::size_t BOARD_COUNT = ::BOARD_COUNT;
    using BoardLocations = std::array<std::int32_t, BOARD_COUNT>;

    // Tokens anyone may use without buying, in this order; the first is the default.
    static constexpr std::array<std::string_view, 11> freeToks{"durian", "chess", "chair", "towel",
                                                               "orchid", "shiok", "chope", "car",
                                                               "dog",    "ship",  "hat"};
    static constexpr std::string_view defaultTok = freeToks[0];

    // A placeholder record that a saved text is loaded into.
    PlayerData();
    // A new game's record.
    PlayerData(std::string id, PlayerInventory inventoryIn);
    PlayerData(std::string id, PlayerInventory inventoryIn, BoardLocations bLocIn,
               std::string cBrdIn, bool ijIn);

    // The index of a board slug in the board locations ("main" 0 ... "art" 4), or -1.
    static int BoardIndex(std::string_view slug);

    const std::string& playerId() const { return pId; }
    PlayerInventory& inventory() { return inv; }
    const PlayerInventory& inventory() const { return inv; }
    BoardLocations& boardLocations() { return bLoc; }
    const BoardLocations& boardLocations() const { return bLoc; }

    // Stores the position on the current board (`cBrd`); an unknown slug stores nothing. Not
    // saved here: the next save carries it.
    void UpdateBoardLocation(std::int32_t bLocIn);
    // Makes `tkn` the active token when it is free or bought; otherwise logs "You do not own
    // this token!" and returns false with nothing changed.
    bool SetActiveToken(const std::string& tkn);

    // The saved text, sealed with the installed seal; `lw` is the backend clock now.
    std::string WrapAndToJson() const;
    // Replaces this record's contents with the saved text and returns its write time `lw`.
    // Values that are absent or fail their seal read as empty or zero (with a warning); a text
    // that is no JSON object throws SaveFormatError and leaves the record unchanged.
    std::int64_t UnwrapAndLoadFromJson(std::string_view d);

    PlayerInventory inv;
    std::string pId;
    std::string cPos;  // neither saved nor read
    std::string activeTok;
    BoardLocations bLoc;
    std::string cBrd;
    bool ij = false;
};
