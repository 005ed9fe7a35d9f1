#include "game/landing/PlayFabLogin.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "game/backend/BackendClient.h"

namespace landing {

using engine::views::View;

namespace {

void Show(const engine::Handle<View>& view, bool on) {
    if (View* v = view.Get()) {
        if (on) {
            v->Show(false);
        } else {
            v->Hide(false);
        }
    }
}

void SetLabel(const engine::Handle<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) {
        t->SetText(text);
        t->gameObject().SetActive(!text.empty());
    }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> PlayFabLogin::FirstData() {
    // One referred friend with no name: an object with no fields.
    const nlohmann::json friends = nlohmann::json::array({nlohmann::json::object()});
    return {{IN_GAME_MONEY_KEY, "100"},
            {FRIEND_COUNT_KEY, "0"},
            {FRIEND_LIST_KEY, friends.dump()},
            {REDEEM_COUNT_KEY, "0"}};
}

std::string PlayFabLogin::FriendsLine(const std::vector<BackendComms::FriendInfo>& friends) {
    std::string line = FRIENDS_START;
    for (const BackendComms::FriendInfo& f : friends) {
        // A friend with no display name for this game is shown by user name, else by id.
        const std::string& name = !f.titleDisplayName.empty() ? f.titleDisplayName
                                  : !f.username.empty()       ? f.username
                                                              : f.friendPlayFabId;
        line += " " + name;
    }
    return line;
}

std::string PlayFabLogin::ReferralLink() const {
    return registrationPage + "#" + PlayFabIdForShare;
}

void PlayFabLogin::Start() {
    SetLabel(shareNotice, "");
    SetLabel(statusLine, "");
    if (client == nullptr) {
        engine::Log::Error("The account panel has no backend client");
        return;
    }
    engine::Handle<PlayFabLogin> self(this);
    client->LoginWithAndroidDeviceID(
        deviceId, true,
        [self](const BackendComms::LoginResult& result) {
            if (PlayFabLogin* s = self.Get()) {
                s->SignedIn(result, false);
            }
        },
        [self](const BackendComms::BackendError& error) {
            if (PlayFabLogin* s = self.Get()) {
                s->Failed(error);
            }
        });
}

void PlayFabLogin::Update() {
    if (noticeLeft_ <= 0) {
        return;
    }
    noticeLeft_ -= time().unscaledDeltaTime();
    if (noticeLeft_ <= 0) {
        SetLabel(shareNotice, "");
    }
}

void PlayFabLogin::Failed(const BackendComms::BackendError& error) {
    engine::Log::Error(error.GenerateErrorReport());
    // The report is for the log; the player reads the service's message.
    SetLabel(statusLine, error.httpCode == 0 ? std::string("Could not reach the game service.")
                                             : error.errorMessage);
}

void PlayFabLogin::TakeInputs(const engine::Handle<engine::ui::InputField>& email,
                              const engine::Handle<engine::ui::InputField>& password,
                              const engine::Handle<engine::ui::InputField>& username) {
    if (const engine::ui::InputField* f = email.Get()) {
        GetUserEmail(f->text());
    }
    if (const engine::ui::InputField* f = password.Get()) {
        GetUserPassword(f->text());
    }
    if (const engine::ui::InputField* f = username.Get()) {
        GetUserName(f->text());
    }
    SetLabel(statusLine, "");
}

void PlayFabLogin::SignedIn(const BackendComms::LoginResult& result, bool fromEmail) {
    PlayFabIdForShare = result.playFabId;
    engine::Log::Info("Signed in on the account panel, player " + PlayFabIdForShare);
    Show(loginPanel, false);
    if (fromEmail) {
        Show(AddMoreInfoAccount, false);
    }
    Show(MainUI, true);
    for (const engine::Handle<engine::GameObject>& back : backToMain) {
        if (engine::GameObject* b = back.Get()) {
            b->SetActive(true);
        }
    }
    SetLabel(playerLine, "Player " + PlayFabIdForShare);
    ReadPanelData();
    ReadFriends();
    textshare = ReferralLink();
}

void PlayFabLogin::ReadPanelData() {
    engine::Handle<PlayFabLogin> self(this);
    client->GetUserData(
        {IN_GAME_MONEY_KEY, FRIEND_LIST_KEY, FRIEND_COUNT_KEY, REDEEM_COUNT_KEY},
        [self](const BackendComms::UserDataResult& result) {
            PlayFabLogin* s = self.Get();
            if (s == nullptr) {
                return;
            }
            if (result.data.empty()) {
                s->WriteFirstData();
                return;
            }
            auto found = result.data.find(FRIEND_LIST_KEY);
            if (found != result.data.end()) {
                const auto list = nlohmann::json::parse(found->second.value, nullptr, false);
                if (list.is_array()) {
                    for (const auto& entry : list) {
                        if (entry.is_object()) {
                            engine::Log::Info(entry.value("username", std::string()));
                        }
                    }
                } else {
                    engine::Log::Warning("FriendListRef is not a list");
                }
            }
            Show(s->AddMoreInfoAccount, false);
        },
        [self](const BackendComms::BackendError& error) {
            if (PlayFabLogin* s = self.Get()) {
                s->Failed(error);
            }
        });
}

void PlayFabLogin::WriteFirstData() {
    std::map<std::string, std::string> data;
    for (const auto& [key, value] : FirstData()) {
        data[key] = value;
    }
    client->UpdateUserData(
        data, [](std::uint32_t) { engine::Log::Info("Successfully updated user data"); },
        [](const BackendComms::BackendError& error) {
            engine::Log::Info("Got error setting user data Ancestor to Arthur");
            engine::Log::Error(error.GenerateErrorReport());
        });
}

void PlayFabLogin::ReadFriends() {
    engine::Handle<PlayFabLogin> self(this);
    client->GetFriendsList(
        [self](const std::vector<BackendComms::FriendInfo>& friends) {
            if (PlayFabLogin* s = self.Get()) {
                // Built afresh at each sign-in: a second sign-in does not list anyone twice.
                s->stringFriend = FriendsLine(friends);
                SetLabel(s->friendListText, s->stringFriend);
            }
        },
        [self](const BackendComms::BackendError& error) {
            if (PlayFabLogin* s = self.Get()) {
                s->Failed(error);
            }
        });
}

void PlayFabLogin::OnClickLogin() {
    TakeInputs(field_loginEmail, field_loginPassword, {});
    if (client == nullptr) {
        return;
    }
    engine::Handle<PlayFabLogin> self(this);
    const std::string email = userEmail;
    client->LoginWithEmailAddress(
        userEmail, userPassword,
        [self, email](const BackendComms::LoginResult& result) {
            engine::Log::Info("Congratulations, you made your first successful API call!");
            PlayFabLogin* s = self.Get();
            if (s == nullptr) {
                return;
            }
            if (s->prefs != nullptr) {
                s->prefs->SetString(EMAIL_KEY, email);
            }
            s->userPassword.clear();
            s->SignedIn(result, true);
        },
        [self](const BackendComms::BackendError& error) {
            if (PlayFabLogin* s = self.Get()) {
                s->Failed(error);
            }
        });
}

void PlayFabLogin::OnClickReg() {
    TakeInputs(field_regEmail, field_regPassword, field_regUsername);
    if (client == nullptr) {
        return;
    }
    engine::Handle<PlayFabLogin> self(this);
    const std::string email = userEmail;
    client->RegisterPlayFabUser(
        userEmail, userPassword, userName,
        [self, email](const BackendComms::RegisterResult&) {
            engine::Log::Info("Congratulations, Registation is successfully");
            PlayFabLogin* s = self.Get();
            if (s == nullptr) {
                return;
            }
            if (s->prefs != nullptr) {
                s->prefs->SetString(EMAIL_KEY, email);
            }
            s->userPassword.clear();
            if (engine::ui::InputField* f = s->field_loginEmail.Get()) {
                f->SetText(email);
            }
            Show(s->loginPanel, true);
            Show(s->RegPanel, false);
        },
        [self](const BackendComms::BackendError& error) {
            if (PlayFabLogin* s = self.Get()) {
                s->Failed(error);
            }
        });
}

void PlayFabLogin::OpenAddLogin() {
    Show(addLoginPanel, true);
}

void PlayFabLogin::OnClickAddLogin() {
    TakeInputs(field_addEmail, field_addPassword, field_addUsername);
    if (client == nullptr) {
        return;
    }
    engine::Handle<PlayFabLogin> self(this);
    const std::string email = userEmail;
    client->AddUsernamePassword(
        userName, userEmail, userPassword,
        [self, email](const std::string& username) {
            engine::Log::Info("Credentials added to the device account: " + username);
            PlayFabLogin* s = self.Get();
            if (s == nullptr) {
                return;
            }
            if (s->prefs != nullptr) {
                s->prefs->SetString(EMAIL_KEY, email);
            }
            s->userPassword.clear();
            if (engine::ui::InputField* f = s->field_addPassword.Get()) {
                f->SetText("");
            }
            Show(s->addLoginPanel, false);
            Show(s->AddMoreInfoAccount, false);
            Show(s->MainUI, true);
        },
        [self](const BackendComms::BackendError& error) {
            if (PlayFabLogin* s = self.Get()) {
                s->Failed(error);
            }
        });
}

void PlayFabLogin::OnClickShare() {
    textshare = ReferralLink();
    // The desktop's share sheet is the clipboard: the link goes there and a notice says so.
    const bool copied = clipboard != nullptr && clipboard->SetText(textshare);
    engine::Log::Info(std::string("Share result: ") + (copied ? "copied" : "failed") +
                      ", selected app: clipboard (" + SHARE_SUBJECT + ")");
    SetLabel(shareNotice, copied ? SHARE_NOTICE : "The link could not be copied.");
    noticeLeft_ = SHARE_NOTICE_SECONDS;
}

void PlayFabLogin::OnClickRefFr() {
    Show(InfoPanel, false);
    Show(ReferFrPanel, true);
    SetLabel(refLinkText, ReferralLink());
}

void PlayFabLogin::OnClickInfoUI() {
    Show(InfoPanel, true);
    Show(MainUI, false);
    Show(CanvasLogInLogOut, false);
}

void PlayFabLogin::OnClickBackReferFr() {
    Show(InfoPanel, true);
    Show(ReferFrPanel, false);
}

void PlayFabLogin::OnClickBackInfoPanel() {
    Show(InfoPanel, false);
    Show(MainUI, true);
    Show(CanvasLogInLogOut, true);
}

void PlayFabLogin::OnClickLogOut() {
    Show(CanvasLogInLogOut, true);
    Show(loginPanel, true);
    Show(MainUI, false);
}

void PlayFabLogin::OnClickSingInText() {
    Show(loginPanel, true);
    Show(RegPanel, false);
}

void PlayFabLogin::OnClickSignUpTextButton() {
    Show(loginPanel, false);
    Show(RegPanel, true);
}

void PlayFabLogin::OnClickBackToMain() {
    if (PlayFabIdForShare.empty()) {
        return;
    }
    Show(loginPanel, false);
    Show(RegPanel, false);
    Show(MainUI, true);
}

void PlayFabLogin::OnClickPlay() {
    if (client == nullptr || !client->isSignedIn()) {
        engine::Log::Warning("Not signed in: the board waits");
        return;
    }
    engine().LoadScene(boardScene);
}

}  // namespace landing
