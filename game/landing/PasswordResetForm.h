#pragma once
// The landing page's last step of the account recovery: the player types the code of the
// recovery mail and a new password, and the service sets it (`ResetPassword`). On success the
// sign-in form opens with the recovery's e-mail address filled in and a line that the new
// password is set; on failure the form's error line says why (a short password or a missing
// code before anything is sent; the service's own message, e.g. an expired code; or that the
// service cannot be reached). The button reads "PLEASE WAIT..." while the request runs.
//
// Wiring, filled by the scene builder (handles to the form's parts; the page and the client
// outlive the scene). Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui
namespace BackendComms {
class BackendClient;
}

namespace landing {

class LandingPageController;

class PasswordResetForm : public engine::Component {
public:
    static constexpr const char* RESET_LABEL = "SET PASSWORD";
    static constexpr const char* CODE_MISSING = "Enter the code from the recovery e-mail.";
    static constexpr const char* PASSWORD_SET = "Your new password is set. Sign in with it.";

    engine::Handle<engine::ui::InputField> field_code, field_newpw;
    engine::Handle<engine::ui::Button> btn_reset, showPwIcon, hidePwIcon;
    engine::Handle<engine::ui::Text> errorMsg;
    engine::Handle<LandingPageController> page;
    BackendComms::BackendClient* client = nullptr;

    void ResetWithCode();

protected:
    void Start() override;
};

}  // namespace landing
