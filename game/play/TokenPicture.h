#pragma once
// The picture of a token in the "tokens" atlas, shared by the board and the token screens.
// The atlas names each picture by the record's sprite name without its "token_" prefix
// ("token_sg_flyer" is "sg_flyer"); a slug may hold spaces ("sg Flyer"), a picture name never.

#include "engine/render/DrawList.h"
#include "game/content/TokenData.h"

engine::SpriteRef TokenPicture(const TokenData& td);
