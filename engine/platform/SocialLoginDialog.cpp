#include "engine/platform/SocialLoginDialog.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"

namespace engine {
namespace {

void SetLabel(ui::Button* button, const std::string& text) {
    if (button == nullptr) {
        return;
    }
    ui::Text* label = button->label.Get();
    if (label == nullptr) {
        label = button->gameObject().GetComponentInChildren<ui::Text>(true);
    }
    if (label != nullptr) {
        label->SetText(text);
    }
}

std::string TextOf(const Handle<ui::InputField>& field) {
    const ui::InputField* f = field.Get();
    return f != nullptr ? f->text() : std::string();
}

void Clear(const Handle<ui::InputField>& field) {
    if (ui::InputField* f = field.Get()) {
        f->SetText("", false);
    }
}

}  // namespace

std::string SocialLoginDialog::DescribePermissions(const std::vector<std::string>& permissions) {
    std::vector<std::string> parts;
    for (const std::string& permission : permissions) {
        if (permission == "public_profile") {
            parts.emplace_back("your public profile");
        } else if (permission == "email") {
            parts.emplace_back("e-mail address");
        } else {
            parts.push_back(permission);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    }
    return text;
}

void SocialLoginDialog::Start() {
    OnEnable();  // the client may have been wired after the component was added
    if (bound_) {
        return;
    }
    bound_ = true;
    Handle<SocialLoginDialog> self(this);
    auto bind = [self](const Handle<ui::Button>& button, void (SocialLoginDialog::*act)()) {
        if (ui::Button* b = button.Get()) {
            b->onClick.Subscribe([self, act] {
                if (SocialLoginDialog* s = self.Get()) {
                    (s->*act)();
                }
            });
        }
    };
    bind(continueButton, &SocialLoginDialog::Continue);
    bind(switchButton, &SocialLoginDialog::SwitchMode);
    bind(cancelButton, &SocialLoginDialog::Cancel);
    if (ui::InputField* pw = password.Get()) {
        pw->SetShowPassword(false);
    }
}

void SocialLoginDialog::OnEnable() {
    if (client != nullptr) {
        client->SetPresenter(this, lifeToken());
    }
}

void SocialLoginDialog::OpenSignIn(const std::string& appName,
                                   const std::vector<std::string>& permissions) {
    open_ = true;
    signingUp_ = false;
    for (const auto* field : {&username, &password, &firstName, &email}) {
        Clear(*field);
    }
    appName_ = appName;
    if (ui::Text* p = permissionsLine.Get()) {
        p->SetText(appName + " will receive " + DescribePermissions(permissions) + ".");
    }
    SetBusy(false);
    ShowMode();
    if (views::View* v = view.Get()) {
        v->Show(true);
    }
}

void SocialLoginDialog::CloseSignIn() {
    open_ = false;
    busy_ = false;
    // Nothing typed stays in the dialog once it closes.
    Clear(password);
    if (views::View* v = view.Get()) {
        v->Hide(true);
    }
}

void SocialLoginDialog::ShowMode() {
    if (ui::Text* t = title.Get()) {
        t->SetText((signingUp_ ? "Create an account for " : "Log in to continue to ") + appName_);
    }
    for (const auto& row : signUpRows) {
        if (GameObject* r = row.Get()) {
            r->SetActive(signingUp_);
        }
    }
    SetLabel(continueButton.Get(), busy_ ? WAIT_LABEL : signingUp_ ? SIGN_UP_LABEL : SIGN_IN_LABEL);
    SetLabel(switchButton.Get(), signingUp_ ? TO_SIGN_IN_LABEL : TO_SIGN_UP_LABEL);
    if (ui::Text* e = errorLine.Get()) {
        e->SetText("");
        e->gameObject().SetActive(false);
    }
}

void SocialLoginDialog::SetBusy(bool busy) {
    busy_ = busy;
    if (ui::Button* b = continueButton.Get()) {
        b->SetInteractable(!busy);
    }
    if (ui::Button* b = switchButton.Get()) {
        b->SetInteractable(!busy);
    }
    SetLabel(continueButton.Get(), busy ? WAIT_LABEL : signingUp_ ? SIGN_UP_LABEL : SIGN_IN_LABEL);
}

void SocialLoginDialog::SwitchMode() {
    if (busy_) {
        return;
    }
    signingUp_ = !signingUp_;
    ShowMode();
}

void SocialLoginDialog::Continue() {
    if (!open_ || busy_ || client == nullptr) {
        return;
    }
    if (ui::Text* e = errorLine.Get()) {
        e->gameObject().SetActive(false);
    }
    SetBusy(true);
    Handle<SocialLoginDialog> self(this);
    auto shown = [self](const std::string& error) {
        SocialLoginDialog* s = self.Get();
        if (s == nullptr) {
            return;
        }
        s->SetBusy(false);
        if (ui::Text* e = s->errorLine.Get(); e != nullptr && !error.empty()) {
            e->SetText(error);
            e->gameObject().SetActive(true);
        }
    };
    if (signingUp_) {
        client->SubmitSignUp(TextOf(username), TextOf(password), TextOf(firstName), TextOf(email),
                             shown);
    } else {
        client->SubmitSignIn(TextOf(username), TextOf(password), shown);
    }
}

void SocialLoginDialog::Cancel() {
    if (client != nullptr && client->signInOpen()) {
        client->CancelSignIn();
    } else {
        CloseSignIn();
    }
}

}  // namespace engine
