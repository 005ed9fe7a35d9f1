#include "game/landing/PasswordResetForm.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/backend/BackendClient.h"
#include "game/landing/LandingPageController.h"

namespace landing {

namespace {

std::string Trimmed(std::string text) {
    auto notSpace = [](unsigned char c) { return std::isspace(c) == 0; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

}  // namespace

void PasswordResetForm::Start() {
    BindPasswordIcons(field_newpw, showPwIcon, hidePwIcon);
    if (engine::ui::Button* b = btn_reset.Get()) {
        engine::Handle<PasswordResetForm> self(this);
        b->onClick.Subscribe([self] {
            if (PasswordResetForm* s = self.Get()) {
                s->ResetWithCode();
            }
        });
    }
}

void PasswordResetForm::ResetWithCode() {
    engine::ui::Text* line = errorMsg.Get();
    ShowError(line, "");
    // A code pasted from a mail often brings a space or a line break with it.
    const std::string code = Trimmed(field_code.Get() != nullptr ? field_code->text() : "");
    const std::string password = field_newpw.Get() != nullptr ? field_newpw->text() : "";
    if (code.empty()) {
        ShowError(line, CODE_MISSING);
        return;
    }
    if (!LandingPageController::PasswordAcceptable(password)) {
        ShowError(line, LandingPageController::PASSWORD_TOO_SHORT);
        return;
    }
    if (client == nullptr) {
        ShowError(line, LandingPageController::NO_SERVICE);
        return;
    }
    SetWaiting(btn_reset.Get(), true, RESET_LABEL);
    engine::Handle<PasswordResetForm> self(this);
    client->ResetPassword(
        code, password,
        [self](const BackendComms::Empty&) {
            engine::Log::Info("Password reset with a recovery code");
            PasswordResetForm* s = self.Get();
            if (s == nullptr) {
                return;
            }
            SetWaiting(s->btn_reset.Get(), false, RESET_LABEL);
            if (s->field_code.Get() != nullptr) {
                s->field_code->SetText("");
            }
            if (s->field_newpw.Get() != nullptr) {
                s->field_newpw->SetText("");
            }
            if (LandingPageController* p = s->page.Get()) {
                p->ShowSignInAfterReset(PASSWORD_SET);
            }
        },
        [self](const BackendComms::BackendError& error) {
            engine::Log::Error("Password reset failed: " + error.errorMessage);
            if (PasswordResetForm* s = self.Get()) {
                ShowError(s->errorMsg.Get(), LandingPageController::FormMessage(error));
                SetWaiting(s->btn_reset.Get(), false, RESET_LABEL);
            }
        });
}

}  // namespace landing
