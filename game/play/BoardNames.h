#pragma once
// The five boards' slugs in their saved order and the names the player reads for them.

#include <array>
#include <string>
#include <string_view>

namespace play {

inline constexpr std::array<std::string_view, 5> BOARD_SLUGS{"main", "flavour", "heritage",
                                                             "diviruz", "art"};

// "Main Board", "Flavour District", "Heritage Explorer", "DiviRuz", "Arts House"; "" for any
// other slug.
std::string BoardFullName(std::string_view slug);

}  // namespace play
