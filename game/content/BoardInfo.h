#pragma once
// The five boards in one table: the slug saved in the record, the name the player reads, the
// board scene's root object, the zone's reward code and tile atlas, the dashboard tab of its
// page, and where the dice and the dice camera stand while it is the board in play. The
// table's order is the saved order of the board locations ("main" 0 ... "art" 4).

#include <array>
#include <cstddef>
#include <string_view>

struct BoardInfo {
    std::string_view slug;
    std::string_view fullName;
    std::string_view rootName;        // the root object of the board in the board scene
    std::string_view zoneRewardCode;  // the zone's grand reward; "" for the main board
    std::string_view tileAtlas;       // the zone tiles' sprite atlas; "" for the main board
    int dashboardTab = -1;            // the dashboard tab of its page; -1 for the main board
    float diceHeight = 0;             // the dice's y while this board is in play
    float diceCameraHeight = 0;       // the dice camera anchor's y while this board is in play

    constexpr bool isMain() const { return slug == MAIN_SLUG; }

    static constexpr std::string_view MAIN_SLUG = "main";
};

// The dice stand higher over the main board, which is larger than the partner boards.
inline constexpr float MAIN_DICE_HEIGHT = 13.22f;
inline constexpr float MAIN_DICE_CAMERA_HEIGHT = 14.5f;
inline constexpr float PARTNER_DICE_HEIGHT = 7.22f;
inline constexpr float PARTNER_DICE_CAMERA_HEIGHT = 8.5f;

inline constexpr std::size_t BOARD_COUNT = 5;
inline constexpr std::array<BoardInfo, BOARD_COUNT> BOARDS{{
    {"main", "Main Board", "MainBoard", "", "", -1, MAIN_DICE_HEIGHT, MAIN_DICE_CAMERA_HEIGHT},
    {"flavour", "Flavour District", "FlavourBoard", "ZaruzUdir", "Zone_F", 1, PARTNER_DICE_HEIGHT,
     PARTNER_DICE_CAMERA_HEIGHT},
    {"heritage", "Heritage Explorer", "HeritageBoard", "NATIONALHERITAGE", "Zone_H", 2,
     PARTNER_DICE_HEIGHT, PARTNER_DICE_CAMERA_HEIGHT},
    {"diviruz", "DiviRuz", "DiviRuzBoard", "PNS1", "Zone_P", 3, PARTNER_DICE_HEIGHT,
     PARTNER_DICE_CAMERA_HEIGHT},
    {"art", "Arts House", "ArtBoard", "AHS1", "Zone_A", 4, PARTNER_DICE_HEIGHT,
     PARTNER_DICE_CAMERA_HEIGHT},
}};

// The partner boards (every board but the main one), in table order.
inline constexpr std::array<std::string_view, BOARD_COUNT - 1> PARTNER_BOARD_SLUGS{
    BOARDS[1].slug, BOARDS[2].slug, BOARDS[3].slug, BOARDS[4].slug};

// The board with that slug, or nullptr.
constexpr const BoardInfo* FindBoard(std::string_view slug) {
    for (const BoardInfo& board : BOARDS) {
        if (board.slug == slug) {
            return &board;
        }
    }
    return nullptr;
}

// The board's position in the table (and in the saved board locations), or -1.
constexpr int BoardIndex(std::string_view slug) {
    for (std::size_t i = 0; i < BOARDS.size(); ++i) {
        if (BOARDS[i].slug == slug) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

inline constexpr const BoardInfo& MAIN_BOARD = BOARDS[0];
static_assert(BOARDS[0].isMain(), "the main board leads the table");
