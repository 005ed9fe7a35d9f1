#include "game/play/TokenPicture.h"

#include <algorithm>

engine::SpriteRef TokenPicture(const TokenData& td) {
    std::string name = td.spriteName;
    if (name.rfind("token_", 0) == 0) {
        name.erase(0, 6);
    }
    if (name.empty()) {
        // A record without a sprite name: its slug, spaces written as the atlas writes them.
        name = td.tokenSlug;
        std::replace(name.begin(), name.end(), ' ', '_');
    }
    return {"tokens", name};
}
