#pragma once
// The social network's own sign-in dialog, drawn in the game's window: it names the
// application and the permissions it asks for, takes the network's user name and password (or
// makes a new account on the network with a first name and an optional e-mail), and shows the
// network's refusals on its error line until the user signs in or cancels. What is typed goes
// to the SocialNetworkClient only; the game never sees it.
//
// Wiring, filled by the scene builder: the view and the controls below, and the client (not
// owned; it outlives the scene). The dialog is the client's presenter from its start until it is
// destroyed.
// Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/platform/SocialNetworkClient.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui
namespace engine::views {
class View;
}

namespace engine {

class GameObject;

class SocialLoginDialog : public Component, public SocialLoginPresenter {
public:
    static constexpr const char* SIGN_IN_LABEL = "Log In";
    static constexpr const char* SIGN_UP_LABEL = "Create Account";
    static constexpr const char* WAIT_LABEL = "Please wait...";
    static constexpr const char* TO_SIGN_UP_LABEL = "New here? Create an account";
    static constexpr const char* TO_SIGN_IN_LABEL = "Have an account? Log in";

    Handle<views::View> view;
    Handle<ui::Text> title, permissionsLine, errorLine;
    Handle<ui::InputField> username, password, firstName, email;
    // Shown only while making an account (the first name and e-mail rows).
    std::vector<Handle<GameObject>> signUpRows;
    Handle<ui::Button> continueButton, switchButton, cancelButton;
    SocialNetworkClient* client = nullptr;

    void OpenSignIn(const std::string& appName,
                    const std::vector<std::string>& permissions) override;
    void CloseSignIn() override;

    // The dialog's buttons.
    void Continue();
    void SwitchMode();
    void Cancel();

    bool open() const { return open_; }
    bool signingUp() const { return signingUp_; }

    // "your public profile and e-mail address" for {"public_profile", "email"}.
    static std::string DescribePermissions(const std::vector<std::string>& permissions);

protected:
    void Start() override;
    void OnEnable() override;

private:
    void ShowMode();
    void SetBusy(bool busy);

    std::string appName_;
    bool open_ = false;
    bool signingUp_ = false;
    bool busy_ = false;
    bool bound_ = false;
};

}  // namespace engine
