#include "game/play/BoardNames.h"

namespace play {

std::string BoardFullName(std::string_view slug) {
    static constexpr std::array<std::string_view, 5> NAMES{
        "Main Board", "Flavour District", "Heritage Explorer", "DiviRuz", "Arts House"};
    for (std::size_t i = 0; i < BOARD_SLUGS.size(); ++i) {
        if (BOARD_SLUGS[i] == slug) {
            return std::string(NAMES[i]);
        }
    }
    return "";
}

}  // namespace play
