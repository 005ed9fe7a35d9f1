#pragma once
// The landing page, where the player signs in before the board: automatically with the e-mail
// account stored on this device ("email", "pw" sealed as a protected value, "pfid"), by typing
// an e-mail and password, by registering a new account, and where the account-recovery e-mail
// is asked for. Once signed in it sends the LOGIN event, stores the first e-mail account of the
// device, checks for a newer app version and shows the signed-in view, whose button loads the
// board for the signed-in player (the board finds the client signed in and does not sign in
// again).
//
// Each action button reads "PLEASE WAIT..." and takes no tap while its request runs. Service
// errors show the service's own message in the form's error line; the stored sign-in falls back
// silently to the forms. The password is never logged and never stored in the clear.
//
// Wiring, filled by the scene builder: the views, inputs, buttons and labels below, and the
// services (none owned; all outlive the scene). Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioMixer;
class PreferenceStore;
class UrlOpener;
}  // namespace engine
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui
namespace engine::views {
class View;
}
namespace BackendComms {
class BackendClient;
class FrontBackInterface;
struct LoginResult;
struct BackendError;
}  // namespace BackendComms
class GameReports;

namespace landing {

inline constexpr const char* LANDING_SCENE_NAME = "LandingScene";

class LandingPageController : public engine::Component {
public:
    static constexpr const char* LOGIN_LABEL = "LOGIN";
    static constexpr const char* SIGN_UP_LABEL = "SIGN UP";
    static constexpr const char* SEND_EMAIL_LABEL = "SEND EMAIL";
    static constexpr const char* WAIT_LABEL = "PLEASE WAIT...";
    static constexpr const char* USERNAME_TOO_SHORT = "The minimum length of username is 3.";
    static constexpr const char* EMAIL_EMPTY = "Email cannot be empty.";
    static constexpr const char* PASSWORD_TOO_SHORT = "The minimum length of password is 6.";
    static constexpr const char* PASSWORD_MISMATCH = "Password does not match.";
    // What a form's error line says when the service cannot be reached at all.
    static constexpr const char* NO_SERVICE =
        "Could not reach the game service. Check your connection and try again.";
    // The stored e-mail account of the device.
    static constexpr const char* EMAIL_KEY = "email";
    static constexpr const char* PASSWORD_KEY = "pw";
    static constexpr const char* PLAYER_ID_KEY = "pfid";
    static constexpr float ORIG_BGM_VOLUME = -7.0f;
    static constexpr float ORIG_SFX_VOLUME = 0.0f;
    static constexpr float MUTE_VOLUME = -80.0f;

    // Views.
    engine::Handle<engine::views::View> signup_ui, login_ui, prelogin_ui, forgetPW_ui,
        forgetEmailSent_ui, loggedIn_ui, fader;
    // Inputs.
    engine::Handle<engine::ui::InputField> field_regemail, field_regpw, field_regpw2, field_regun,
        field_loginemail, field_loginpw, field_forgemail;
    // Buttons.
    engine::Handle<engine::ui::Button> btn_emailLogin, btn_emailReg, btn_emailForget, btn_tnc,
        btn_start;
    std::vector<engine::Handle<engine::ui::Button>> btnsToRegUi, btnsToLogInUi;
    engine::Handle<engine::ui::Button> btnsToForgetPw;
    // Opens the account panel (`accountPanelScene`): play as a guest on this device.
    engine::Handle<engine::ui::Button> btn_guest;
    // Opens the recovery's code form without asking for another mail.
    engine::Handle<engine::ui::Button> btnToResetCode;
    // The sign-in form's line under its heading (a note after a password reset).
    engine::Handle<engine::ui::Text> loginBlurb;
    engine::Handle<engine::ui::Button> loginShowPwIcon, loginHidePwIcon, regShowPwIcon1,
        regHidePwIcon1, regShowPwIcon2, regHidePwIcon2;
    // Error lines.
    engine::Handle<engine::ui::Text> regErrorMsg, loginErrorMsg, resetPwErrMsg;
    // The landing scene's backend interface, for the update check.
    engine::Handle<BackendComms::FrontBackInterface> tempfbi;

    // Services.
    BackendComms::BackendClient* client = nullptr;
    engine::PreferenceStore* prefs = nullptr;
    GameReports* reports = nullptr;
    engine::UrlOpener* urlOpener = nullptr;
    // Null: the running audio system's mixer.
    engine::AudioMixer* mixer = nullptr;
    std::string termsPage = "https://quorvale.example/terms";
    std::string boardScene = "MainGameBoard";
    std::string accountPanelScene = "AccountPanel";
    // The LOGIN event's platform ("Android", "Iphone", "" elsewhere) and device model.
    std::string platformInfo;
    std::string deviceModel;

    std::string input_email;
    std::string input_pw;
    std::string input_username;
    std::string playerPFId;

    // The first failed check of a registration, in the order the form checks them; "" when
    // all pass.
    static std::string CheckRegistration(std::string_view username, std::string_view email,
                                         std::string_view password, std::string_view password2);
    // A password the registration would take: not blank, at least 6 characters.
    static bool PasswordAcceptable(std::string_view password);
    // What the recovery forms' error line says for a failed request: the service's own
    // message, or NO_SERVICE when the service did not answer.
    static std::string FormMessage(const BackendComms::BackendError& error);

    void ShowSignUpView();
    void ShowLoginView();
    void ShowForgetPWView();
    // The recovery's code form (the view that says the mail is on its way).
    void ShowResetCodeView();
    // The sign-in form after a password reset: the recovery's address filled in and `notice`
    // under the heading.
    void ShowSignInAfterReset(const std::string& notice);
    void RegisterWithEmail();
    void LoginWithEmail();
    void ForgetPwWithEmail();
    // The signed-in view's button.
    void StartGame();
    // The first view's guest button.
    void OpenAccountPanel();

    bool storedSignInRunning() const { return storedSignIn_; }
    bool signedIn() const { return !playerPFId.empty(); }

protected:
    void Start() override;

private:
    void StoredSignIn();
    void EmailSignIn(const std::string& email, const std::string& password);
    void SignedIn(const BackendComms::LoginResult& result);
    void SetLevels();
    engine::AudioMixer* Mixer() const;

    bool storedSignIn_ = false;
};

// Blocks `button` with "PLEASE WAIT..." on it, or gives it `label` back and unblocks it.
void SetWaiting(engine::ui::Button* button, bool waiting, std::string_view label);
// Binds the show and hide icons of one password input: each switches the entry, focuses the
// input and gives way to the other (the hide icon starts hidden).
void BindPasswordIcons(const engine::Handle<engine::ui::InputField>& field,
                       const engine::Handle<engine::ui::Button>& show,
                       const engine::Handle<engine::ui::Button>& hide);
// Shows `message` on the error line (hidden when empty).
void ShowError(engine::ui::Text* line, const std::string& message);

}  // namespace landing
