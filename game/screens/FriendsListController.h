#pragma once
// The "Friends" page's list: each time the page shows, the signed-in player's backend friends
// (their display names for this game, else their user names) and the player's referral link,
// the registration page's address with "#" and the player id. Without a client or a sign-in
// the page says there is no one yet. Wiring by the scene builder; the client is not owned.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Text;
}
namespace BackendComms {
class BackendClient;
struct FriendInfo;
}  // namespace BackendComms

class FriendsListController : public engine::Component {
public:
    static constexpr const char* NO_FRIENDS = "No friends yet. Share your link to invite them.";

    engine::Handle<engine::ui::Text> list;
    BackendComms::BackendClient* client = nullptr;
    std::string registrationPage = "https://quorvale.example/Regpage/index.html";

    // Asks for the friends and shows them when they arrive.
    void Refresh();
    // What the page shows for these friends and this player.
    static std::string ListText(const std::vector<BackendComms::FriendInfo>& friends,
                                const std::string& referralLink);
    std::string ReferralLink() const;
};
