#pragma once
// The account panel: a way in that needs no e-mail. When it starts it signs in with the
// device's id (a guest account bound to this device, made on the first sign-in), gives a new
// account its first data ("InGame$" 100, no friends referred, nothing redeemed), shows the
// friends line and builds the referral link. From there the player may add an e-mail, a user
// name and a password to the device account (it becomes an e-mail account), sign in with
// another e-mail account or register one, share the referral link (on the desktop: copied to
// the clipboard with a notice), and go on to the board as whoever is signed in.
//
// Nothing is cleared from the device's store when the panel starts: the saved record and the
// landing page's stored sign-in stay. A failed request is logged and its message shown on the
// panel's status line.
//
// Wiring, filled by the scene builder: the panels (views), inputs, labels and the services
// (none owned; all outlive the scene). Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Clipboard;
class PreferenceStore;
}  // namespace engine
namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui
namespace engine::views {
class View;
}
namespace BackendComms {
class BackendClient;
struct BackendError;
struct FriendInfo;
struct LoginResult;
}  // namespace BackendComms

namespace landing {

class PlayFabLogin : public engine::Component {
public:
    static constexpr const char* FRIENDS_START = "Friendlist:   ";
    static constexpr const char* SHARE_SUBJECT = "Subject goes here";
    static constexpr const char* SHARE_NOTICE = "Link copied. Paste it to a friend.";
    static constexpr double SHARE_NOTICE_SECONDS = 2.5;
    // The plain preference key of the e-mail last used on the panel.
    static constexpr const char* EMAIL_KEY = "EMAIL";
    // The user data the panel reads and, for a new account, writes.
    static constexpr const char* IN_GAME_MONEY_KEY = "InGame$";
    static constexpr const char* FRIEND_LIST_KEY = "FriendListRef";
    static constexpr const char* FRIEND_COUNT_KEY = "NumberOfFriendRef";
    static constexpr const char* REDEEM_COUNT_KEY = "NumberOfRedeem";

    // A referred friend in "FriendListRef"; the first data holds one with no name, which
    // writes as an object with no fields.
    struct FriendRef {
        std::string username;
    };

    // Typed by the player.
    std::string userEmail, userPassword, userName;
    std::string PlayFabIdForShare;
    std::string stringFriend = FRIENDS_START;
    std::string textshare;

    engine::Handle<engine::views::View> loginPanel, addLoginPanel, AddMoreInfoAccount, InfoPanel,
        MainUI, CanvasLogInLogOut, ReferFrPanel, RegPanel;
    // The panel's inputs; each tap of an action button takes their text first.
    engine::Handle<engine::ui::InputField> field_loginEmail, field_loginPassword, field_regEmail,
        field_regPassword, field_regUsername, field_addEmail, field_addPassword, field_addUsername;
    // "CanvasLogInLogOut/TextFriendList", "ReferFrPanel/Canvas/RefLink", the signed-in
    // player's line, the share notice and the status line (the last failure).
    engine::Handle<engine::ui::Text> friendListText, refLinkText, playerLine, shareNotice,
        statusLine;
    // The sign-in and sign-up pages' ways back to the main page: shown once an account is
    // signed in on the panel, as only then is there a main page to go back to.
    std::vector<engine::Handle<engine::GameObject>> backToMain;

    BackendComms::BackendClient* client = nullptr;
    engine::PreferenceStore* prefs = nullptr;
    engine::Clipboard* clipboard = nullptr;
    std::string deviceId;
    std::string registrationPage = "https://quorvale.example/Regpage/index.html";
    std::string boardScene = "MainGameBoard";

    void GetUserEmail(const std::string& emailIn) { userEmail = emailIn; }
    void GetUserPassword(const std::string& passwordIn) { userPassword = passwordIn; }
    void GetUserName(const std::string& usernameIn) { userName = usernameIn; }

    void OnClickLogin();
    void OnClickReg();
    void OpenAddLogin();
    void OnClickAddLogin();
    void OnClickShare();
    void OnClickRefFr();
    void OnClickInfoUI();
    void OnClickBackReferFr();
    void OnClickBackInfoPanel();
    void OnClickLogOut();
    void OnClickSingInText();
    void OnClickSignUpTextButton();
    // From the sign-in or the sign-up page back to the main page, still signed in as before;
    // nothing while no account is signed in on the panel.
    void OnClickBackToMain();
    // The main panel's way on: the board for whoever is signed in.
    void OnClickPlay();

    // The referral link of a player: the registration page, "#", the player id.
    std::string ReferralLink() const;
    // The first data of a new account, as written.
    static std::vector<std::pair<std::string, std::string>> FirstData();
    // The friends line for these friends: FRIENDS_START, then " " and each one's name.
    static std::string FriendsLine(const std::vector<BackendComms::FriendInfo>& friends);
    bool signedIn() const { return !PlayFabIdForShare.empty(); }

protected:
    void Start() override;
    void Update() override;

private:
    // After any sign-in: the id, the panels, the panel data, the friends, the link.
    void SignedIn(const BackendComms::LoginResult& result, bool fromEmail);
    void ReadPanelData();
    void WriteFirstData();
    void ReadFriends();
    void Failed(const BackendComms::BackendError& error);
    void TakeInputs(const engine::Handle<engine::ui::InputField>& email,
                    const engine::Handle<engine::ui::InputField>& password,
                    const engine::Handle<engine::ui::InputField>& username);

    double noticeLeft_ = 0;
};

}  // namespace landing
