#pragma once
// The names the player reads for the boards (see game/content/BoardInfo.h).

#include <string>
#include <string_view>

namespace play {

// "Main Board", "Flavour District", "Heritage Explorer", "DiviRuz", "Arts House"; "" for any
// other slug.
std::string BoardFullName(std::string_view slug);

}  // namespace play
