#pragma once
// The accounts table's columns as both stores read them: the column a lookup key names, and the
// columns of a whole account in the order ReadAccount takes them.

#include "server/store/Store.h"

namespace server::store {

inline const char* AccountColumn(AccountKey key) {
    switch (key) {
        case AccountKey::PlayerId:
            return "player_id";
        case AccountKey::Email:
            return "email";
        case AccountKey::Username:
            return "username";
        case AccountKey::CustomId:
            return "custom_id";
        case AccountKey::DeviceId:
            return "device_id";
        case AccountKey::SocialId:
            return "social_id";
    }
    return "player_id";
}

inline constexpr const char* ACCOUNT_COLUMNS =
    "player_id, email, username, password_hash, custom_id, device_id, social_id, "
    "contact_email, created, last_login";

}  // namespace server::store
