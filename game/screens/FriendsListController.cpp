/*
 * Fills one label with the friends and the player's referral link. Refresh requests the friends
 * from the backend client, and its success callback passes them with ReferralLink to ListText,
 * which composes the text without touching the component.
 */
#include "game/screens/FriendsListController.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/backend/BackendClient.h"

std::string FriendsListController::ReferralLink() const {
    // An empty result stands for no link, and ListText then leaves out the whole referral section.
    if (client == nullptr || client->playFabId().empty()) {
        return {};
    }
    return registrationPage + "#" + client->playFabId();
}

std::string FriendsListController::ListText(const std::vector<BackendComms::FriendInfo>& friends,
                                            const std::string& referralLink) {
    std::string text;
    if (friends.empty()) {
        text = NO_FRIENDS;
    } else {
        text = "Friendlist:";
        for (const BackendComms::FriendInfo& f : friends) {
            // The first name that is not empty wins: with no display name and the username "ann",
            // the line reads "ann"; with neither, the player id is shown.
            const std::string& name = !f.titleDisplayName.empty() ? f.titleDisplayName
                                      : !f.username.empty()       ? f.username
                                                                  : f.friendPlayFabId;
            text += "\n" + name;
        }
    }
    if (!referralLink.empty()) {
        text += "\n\nYour referral link:\n" + referralLink;
    }
    return text;
}

void FriendsListController::Refresh() {
    if (client == nullptr || !client->isSignedIn()) {
        if (engine::ui::Text* label = list.Get()) {
            label->SetText(NO_FRIENDS);
        }
        return;
    }
    // The answer may arrive after the page is destroyed, so the callback holds a handle and checks
    // it instead of using this.
    engine::Handle<FriendsListController> self(this);
    client->GetFriendsList(
        [self](const std::vector<BackendComms::FriendInfo>& friends) {
            FriendsListController* s = self.Get();
            if (s == nullptr) {
                return;
            }
            if (engine::ui::Text* label = s->list.Get()) {
                label->SetText(ListText(friends, s->ReferralLink()));
            }
        },
        [](const BackendComms::BackendError& error) {
            // A failed request is only logged; the label keeps what it showed before.
            engine::Log::Error(error.GenerateErrorReport());
        });
}
