#include "game/landing/LandingPageController.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "game/backend/BackendClient.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/BoardLinks.h"
#include "game/content/Enumerations.h"

namespace landing {

using engine::ui::Button;
using engine::ui::InputField;
using engine::ui::Text;
using engine::views::View;

namespace {

bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

// Characters, not bytes: a name of three accented letters is three long.
std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

std::string TextOf(const engine::Handle<InputField>& field) {
    const InputField* f = field.Get();
    return f != nullptr ? f->text() : std::string();
}

void Activate(const engine::Handle<View>& view, bool on) {
    if (View* v = view.Get()) {
        if (on) {
            v->Show(false);
        } else {
            v->Hide(false);
        }
    }
}

}  // namespace

void BindPasswordIcons(const engine::Handle<InputField>& field, const engine::Handle<Button>& show,
                       const engine::Handle<Button>& hide) {
    auto flip = [field, show, hide](bool plain) {
        if (InputField* f = field.Get()) {
            f->SetShowPassword(plain);
            f->Focus();
        }
        if (Button* s = show.Get()) {
            s->gameObject().SetActive(!plain);
        }
        if (Button* h = hide.Get()) {
            h->gameObject().SetActive(plain);
        }
    };
    if (Button* s = show.Get()) {
        s->onClick.Subscribe([flip] { flip(true); });
    }
    if (Button* h = hide.Get()) {
        h->onClick.Subscribe([flip] { flip(false); });
        h->gameObject().SetActive(false);
    }
}

void SetWaiting(Button* button, bool waiting, std::string_view label) {
    if (button == nullptr) {
        return;
    }
    button->SetInteractable(!waiting);
    Text* text = button->label.Get();
    if (text == nullptr) {
        text = button->gameObject().GetComponentInChildren<Text>(true);
    }
    if (text != nullptr) {
        text->SetText(
            std::string(waiting ? std::string_view(LandingPageController::WAIT_LABEL) : label));
    }
}

void ShowError(Text* line, const std::string& message) {
    if (line == nullptr) {
        return;
    }
    line->SetText(message);
    line->gameObject().SetActive(!message.empty());
}

std::string LandingPageController::CheckRegistration(std::string_view username,
                                                     std::string_view email,
                                                     std::string_view password,
                                                     std::string_view password2) {
    if (Blank(username) || CodePoints(username) < 3) {
        return USERNAME_TOO_SHORT;
    }
    if (Blank(email)) {
        return EMAIL_EMPTY;
    }
    if (!PasswordAcceptable(password)) {
        return PASSWORD_TOO_SHORT;
    }
    if (password != password2) {
        return PASSWORD_MISMATCH;
    }
    return {};
}

bool LandingPageController::PasswordAcceptable(std::string_view password) {
    return !Blank(password) && CodePoints(password) >= 6;
}

std::string LandingPageController::FormMessage(const BackendComms::BackendError& error) {
    if (error.httpCode == 0) {
        return NO_SERVICE;
    }
    return error.errorMessage.empty() ? error.error : error.errorMessage;
}

void LandingPageController::Start() {
    const bool stored = prefs != nullptr && prefs->HasKey(EMAIL_KEY) &&
                        prefs->HasKey(PASSWORD_KEY) && prefs->HasKey(PLAYER_ID_KEY);
    if (stored) {
        StoredSignIn();
    } else {
        Activate(loggedIn_ui, false);
        Activate(fader, false);
    }

    engine::Handle<LandingPageController> self(this);
    auto bind = [self](const engine::Handle<Button>& button, void (LandingPageController::*act)()) {
        if (Button* b = button.Get()) {
            b->onClick.Subscribe([self, act] {
                if (LandingPageController* s = self.Get()) {
                    (s->*act)();
                }
            });
        }
    };
    bind(btn_emailReg, &LandingPageController::RegisterWithEmail);
    bind(btn_emailLogin, &LandingPageController::LoginWithEmail);
    bind(btn_emailForget, &LandingPageController::ForgetPwWithEmail);
    for (const auto& b : btnsToRegUi) {
        bind(b, &LandingPageController::ShowSignUpView);
    }
    for (const auto& b : btnsToLogInUi) {
        bind(b, &LandingPageController::ShowLoginView);
    }
    bind(btnsToForgetPw, &LandingPageController::ShowForgetPWView);
    bind(btnToResetCode, &LandingPageController::ShowResetCodeView);
    bind(btn_start, &LandingPageController::StartGame);
    bind(btn_guest, &LandingPageController::OpenAccountPanel);
    if (Button* tnc = btn_tnc.Get()) {
        tnc->onClick.Subscribe([self] {
            if (LandingPageController* s = self.Get(); s != nullptr && s->urlOpener != nullptr) {
                s->urlOpener->Open(s->termsPage);
            }
        });
    }

    Activate(login_ui, false);
    Activate(signup_ui, false);
    Activate(forgetPW_ui, false);
    Activate(forgetEmailSent_ui, false);

    BindPasswordIcons(field_loginpw, loginShowPwIcon, loginHidePwIcon);
    BindPasswordIcons(field_regpw, regShowPwIcon1, regHidePwIcon1);
    BindPasswordIcons(field_regpw2, regShowPwIcon2, regHidePwIcon2);

    SetLevels();
}

engine::AudioMixer* LandingPageController::Mixer() const {
    if (mixer != nullptr) {
        return mixer;
    }
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    return audio != nullptr ? &audio->mixer() : nullptr;
}

// The page's music and effects levels. A player who switched music or effects off on the
// account screen keeps them off here too.
void LandingPageController::SetLevels() {
    engine::AudioMixer* m = Mixer();
    if (m == nullptr) {
        return;
    }
    const bool music = prefs == nullptr || prefs->GetBool("BGM", true);
    const bool effects = prefs == nullptr || prefs->GetBool("SFX", true);
    m->SetFloat("bgm_volume", music ? ORIG_BGM_VOLUME : MUTE_VOLUME);
    m->SetFloat("sfx1_volume", effects ? ORIG_SFX_VOLUME : MUTE_VOLUME);
    m->SetFloat("sfx2_volume", effects ? ORIG_SFX_VOLUME : MUTE_VOLUME);
}

void LandingPageController::StoredSignIn() {
    const std::string email = prefs->GetString(EMAIL_KEY);
    const std::optional<std::string> password = prefs->GetProtectedString(PASSWORD_KEY);
    engine::Log::Info("attempt to login with Pref, email=" + email);
    if (!password || client == nullptr) {
        engine::Log::Error("The stored sign-in cannot be read; sign in by hand");
        Activate(fader, false);
        Activate(loggedIn_ui, false);
        return;
    }
    storedSignIn_ = true;
    Activate(fader, true);
    engine::Handle<LandingPageController> self(this);
    client->LoginWithEmailAddress(
        email, *password,
        [self](const BackendComms::LoginResult& result) {
            if (LandingPageController* s = self.Get()) {
                s->storedSignIn_ = false;
                s->SignedIn(result);
                Activate(s->fader, false);
            }
        },
        [self](const BackendComms::BackendError& error) {
            engine::Log::Error(error.errorMessage.empty() ? error.GenerateErrorReport()
                                                          : error.errorMessage);
            if (LandingPageController* s = self.Get()) {
                s->storedSignIn_ = false;
                Activate(s->fader, false);
                Activate(s->loggedIn_ui, false);
            }
        });
}

void LandingPageController::ShowSignUpView() {
    Activate(signup_ui, true);
    Activate(login_ui, false);
    Activate(forgetPW_ui, false);
}

void LandingPageController::ShowLoginView() {
    Activate(login_ui, true);
    Activate(signup_ui, false);
    Activate(forgetPW_ui, false);
    Activate(forgetEmailSent_ui, false);
}

void LandingPageController::ShowForgetPWView() {
    Activate(forgetPW_ui, true);
}

void LandingPageController::ShowResetCodeView() {
    Activate(forgetEmailSent_ui, true);
}

void LandingPageController::ShowSignInAfterReset(const std::string& notice) {
    ShowLoginView();
    if (InputField* email = field_loginemail.Get()) {
        const std::string recovered = TextOf(field_forgemail);
        if (!recovered.empty()) {
            email->SetText(recovered);
        }
    }
    if (InputField* pw = field_loginpw.Get()) {
        pw->SetText("");
    }
    ShowError(loginErrorMsg.Get(), "");
    if (Text* blurb = loginBlurb.Get()) {
        blurb->SetText(notice);
    }
}

void LandingPageController::RegisterWithEmail() {
    input_username = TextOf(field_regun);
    input_email = TextOf(field_regemail);
    input_pw = TextOf(field_regpw);
    ShowError(regErrorMsg.Get(), "");
    SetWaiting(btn_emailReg.Get(), true, SIGN_UP_LABEL);
    const std::string problem =
        CheckRegistration(input_username, input_email, input_pw, TextOf(field_regpw2));
    if (!problem.empty()) {
        if (problem == PASSWORD_MISMATCH) {
            engine::Log::Error(problem);
        }
        ShowError(regErrorMsg.Get(), problem);
        SetWaiting(btn_emailReg.Get(), false, SIGN_UP_LABEL);
        return;
    }
    if (client == nullptr) {
        ShowError(regErrorMsg.Get(), "No connection to the game's service.");
        SetWaiting(btn_emailReg.Get(), false, SIGN_UP_LABEL);
        return;
    }
    engine::Handle<LandingPageController> self(this);
    client->RegisterPlayFabUser(
        input_email, input_pw, input_username,
        [self](const BackendComms::RegisterResult& result) {
            LandingPageController* s = self.Get();
            if (s == nullptr) {
                return;
            }
            ShowError(s->regErrorMsg.Get(), "");
            engine::Log::Info("Registration successful, userID " + result.playFabId + ".");
            s->EmailSignIn(s->input_email, s->input_pw);
        },
        [self](const BackendComms::BackendError& error) {
            engine::Log::Error(error.GenerateErrorReport());
            if (LandingPageController* s = self.Get()) {
                ShowError(s->regErrorMsg.Get(), error.errorMessage);
                SetWaiting(s->btn_emailReg.Get(), false, SIGN_UP_LABEL);
            }
        });
}

void LandingPageController::LoginWithEmail() {
    ShowError(loginErrorMsg.Get(), "");
    SetWaiting(btn_emailLogin.Get(), true, LOGIN_LABEL);
    input_email = TextOf(field_loginemail);
    input_pw = TextOf(field_loginpw);
    EmailSignIn(input_email, input_pw);
}

void LandingPageController::EmailSignIn(const std::string& email, const std::string& password) {
    engine::Log::Info("Signing in by e-mail: " + email);
    if (client == nullptr) {
        ShowError(loginErrorMsg.Get(), "No connection to the game's service.");
        SetWaiting(btn_emailLogin.Get(), false, LOGIN_LABEL);
        return;
    }
    engine::Handle<LandingPageController> self(this);
    client->LoginWithEmailAddress(
        email, password,
        [self](const BackendComms::LoginResult& result) {
            if (LandingPageController* s = self.Get()) {
                s->SignedIn(result);
            }
        },
        [self](const BackendComms::BackendError& error) {
            if (LandingPageController* s = self.Get()) {
                ShowError(s->loginErrorMsg.Get(), error.errorMessage);
                SetWaiting(s->btn_emailLogin.Get(), false, LOGIN_LABEL);
                // A registration's own sign-in failing leaves its form usable again too.
                SetWaiting(s->btn_emailReg.Get(), false, SIGN_UP_LABEL);
            }
        });
}

void LandingPageController::SignedIn(const BackendComms::LoginResult& result) {
    if (reports != nullptr) {
        reports->TrackCustomPFEvent(
            Enumerations::CustomEventEnum::LOGIN,
            {{"OSplatformInfo", platformInfo}, {"deviceModelnfo", deviceModel}});
    }
    ShowError(loginErrorMsg.Get(), "");
    playerPFId = result.playFabId;
    engine::Log::Info("Logged in, userID " + playerPFId);
    if (prefs != nullptr && !prefs->HasKey(EMAIL_KEY) && !input_email.empty()) {
        prefs->SetString(EMAIL_KEY, input_email);
        prefs->SetProtectedString(PASSWORD_KEY, input_pw);
        prefs->SetString(PLAYER_ID_KEY, playerPFId);
        prefs->Flush();
    }
    // The typed password is not kept once it has served.
    input_pw.clear();
    if (View* login = login_ui.Get(); login != nullptr && login->visible()) {
        login->Hide(true);
    }
    Activate(signup_ui, false);
    Activate(prelogin_ui, false);
    if (BackendComms::FrontBackInterface* fbi = tempfbi.Get()) {
        fbi->CheckForAndHandleUpdate();
    }
    if (View* done = loggedIn_ui.Get()) {
        done->Show(true);
    }
    SetWaiting(btn_emailReg.Get(), false, SIGN_UP_LABEL);
    SetWaiting(btn_emailLogin.Get(), false, LOGIN_LABEL);
}

void LandingPageController::ForgetPwWithEmail() {
    ShowError(resetPwErrMsg.Get(), "");
    SetWaiting(btn_emailForget.Get(), true, SEND_EMAIL_LABEL);
    const std::string email = TextOf(field_forgemail);
    if (Blank(email) || client == nullptr) {
        ShowError(resetPwErrMsg.Get(), client == nullptr ? NO_SERVICE : EMAIL_EMPTY);
        SetWaiting(btn_emailForget.Get(), false, SEND_EMAIL_LABEL);
        return;
    }
    engine::Handle<LandingPageController> self(this);
    client->SendAccountRecoveryEmail(
        email,
        [self, email](const BackendComms::Empty&) {
            engine::Log::Info("Reset Pw successful: " + email);
            if (LandingPageController* s = self.Get()) {
                Activate(s->forgetEmailSent_ui, true);
            }
        },
        [self](const BackendComms::BackendError& error) {
            engine::Log::Error("Reset Pw failed: " + error.errorMessage);
            if (LandingPageController* s = self.Get()) {
                ShowError(s->resetPwErrMsg.Get(), FormMessage(error));
                SetWaiting(s->btn_emailForget.Get(), false, SEND_EMAIL_LABEL);
            }
        });
}

void LandingPageController::OpenAccountPanel() {
    engine().LoadScene(accountPanelScene);
}

void LandingPageController::StartGame() {
    if (client == nullptr || !client->isSignedIn()) {
        engine::Log::Warning("Not signed in: the board waits");
        return;
    }
    engine().LoadScene(boardScene);
}

}  // namespace landing
