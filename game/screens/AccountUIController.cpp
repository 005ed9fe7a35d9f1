/*
 * Keeps the account page's switches, the stored preferences and the mixer levels in step. Start
 * applies the stored levels, subscribes to the data events and the widgets, then fills the widgets
 * from what is stored. After that a change flows from a switch through its handler into the
 * preferences and, for sound, into a fade of the mixer. Widgets and services that were not wired
 * are skipped.
 */
#include "game/screens/AccountUIController.h"

#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/views/View.h"
#include "game/backend/FrontBackInterface.h"
#include "game/core/GameManager.h"
#include "game/screens/DocumentDisplayer.h"
#include "game/screens/NavigationManager.h"

namespace {

// Flushing on each change keeps the choice even if the app is closed right after. Without a store
// the change lasts only for this run.
void Store(engine::PreferenceStore* prefs, const char* key, bool on) {
    if (prefs != nullptr) {
        prefs->SetBool(key, on);
        prefs->Flush();
    }
}

}  // namespace

void AccountUIController::Start() {
    ApplyStoredLevels();
    // These events are static and the callbacks hold a plain `this`, so the subscriptions are kept
    // in members that OnDisable can drop.
    dataLoaded_ = GameManager::onPlayerDataLoaded.SubscribeScoped([this] { LoadSwitches(); });
    accountLoaded_ = BackendComms::FrontBackInterface::onAccountInfoLoaded.SubscribeScoped(
        [this] { SetNameEmailDisplay(); });

    // Ties a switch to a member function. The callback holds a handle, not `this`, so a switch
    // that outlives the controller calls nothing.
    auto bindToggle = [this](const engine::Handle<engine::ui::Toggle>& toggle,
                             void (AccountUIController::*handler)(bool)) {
        if (engine::ui::Toggle* t = toggle.Get()) {
            engine::Handle<AccountUIController> self(this);
            t->onValueChanged.Subscribe([self, handler](bool on) {
                if (AccountUIController* s = self.Get()) {
                    (s->*handler)(on);
                }
            });
        }
    };
    bindToggle(SfxEnabled, &AccountUIController::OnSfxToggled);
    bindToggle(MusicEnabled, &AccountUIController::OnMusicToggled);
    bindToggle(NotifsEnabled, &AccountUIController::OnNotifsToggled);
    bindToggle(SocialLinked, &AccountUIController::OnSocialToggled);

    engine::Handle<AccountUIController> self(this);
    if (engine::ui::Button* b = LogoutButton.Get()) {
        b->onClick.Subscribe([self] {
            if (AccountUIController* s = self.Get()) {
                if (BackendComms::FrontBackInterface* fbi = s->backend.Get()) {
                    fbi->Logout();
                }
            }
        });
    }
    // Takes a pointer to the member, not its text, so the address is read at the click and a page
    // set after Start still counts.
    auto openPage = [self](std::string AccountUIController::*page) {
        if (AccountUIController* s = self.Get(); s != nullptr && s->urlOpener != nullptr) {
            s->urlOpener->Open(s->*page);
        }
    };
    if (engine::ui::Button* b = TOSButton.Get()) {
        b->onClick.Subscribe([openPage] { openPage(&AccountUIController::termsPage); });
    }
    if (engine::ui::Button* b = SupportButton.Get()) {
        b->onClick.Subscribe([openPage] { openPage(&AccountUIController::supportPage); });
    }
    if (engine::ui::Button* b = PrivacyPolicyButton.Get()) {
        b->onClick.Subscribe([self] {
            if (AccountUIController* s = self.Get()) {
                s->ShowPrivacyPolicy();
            }
        });
    }
    if (engine::ui::Text* v = VersionNumber.Get()) {
        v->SetText("Version " + appVersion);
    }
    if (engine::ui::Toggle* social = SocialLinked.Get()) {
        social->SetInteractable(false);
        social->SetIsOn(false, false);
    }
    // The handlers are bound by now, so LoadSwitches has to set values without notifying:
    // otherwise filling the page would start fades and write the preferences back.
    LoadSwitches();
    SetNameEmailDisplay();
}

void AccountUIController::OnDisable() {
    dataLoaded_.Reset();
    accountLoaded_.Reset();
}

// An explicitly set mixer wins. Otherwise the running audio system is asked on each call, and the
// result is null when there is none, which callers must check.
engine::AudioMixer* AccountUIController::Mixer() const {
    if (mainAudioMixer != nullptr) {
        return mainAudioMixer;
    }
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    return audio != nullptr ? &audio->mixer() : nullptr;
}

// Sets the levels directly, without a fade. A missing key leaves the mixer's level as it is, so a
// first run keeps the defaults; a stored "BGM" gives -7 when on and -80 when off.
void AccountUIController::ApplyStoredLevels() {
    engine::AudioMixer* mixer = Mixer();
    if (mixer == nullptr || prefs == nullptr) {
        return;
    }
    if (prefs->HasKey("BGM")) {
        mixer->SetFloat(BGM_PARAM_NAME, prefs->GetBool("BGM") ? ORIG_BGM_VOLUME : MUTE_VOLUME);
    }
    if (prefs->HasKey("SFX")) {
        const float level = prefs->GetBool("SFX") ? ORIG_SFX_VOLUME : MUTE_VOLUME;
        mixer->SetFloat(SFX1_PARAM_NAME, level);
        mixer->SetFloat(SFX2_PARAM_NAME, level);
    }
}

void AccountUIController::LoadSwitches() {
    if (prefs == nullptr) {
        return;
    }
    const std::pair<engine::Handle<engine::ui::Toggle>*, const char*> switches[] = {
        {&SfxEnabled, "SFX"}, {&MusicEnabled, "BGM"}, {&NotifsEnabled, "PushN"}};
    for (const auto& [toggle, key] : switches) {
        // A switch without a stored value keeps the state it was built with.
        if (engine::ui::Toggle* t = toggle->Get(); t != nullptr && prefs->HasKey(key)) {
            t->SetIsOn(prefs->GetBool(key), false);
        }
    }
}

// A new change of a level replaces one still running, from where that one had got to.
void AccountUIController::FadeTo(const char* parameter, float decibels) {
    engine::AudioMixer* mixer = Mixer();
    if (mixer == nullptr) {
        return;
    }
    const std::string_view name(parameter);
    // Each parameter has its own slot, so the two effects fades run side by side without
    // cancelling each other. Any name besides the first two lands in slot 2, so a fourth parameter
    // would need a slot of its own.
    const int slot = name == BGM_PARAM_NAME ? 0 : name == SFX1_PARAM_NAME ? 1 : 2;
    if (fades_[slot]) {
        fades_[slot]->Kill();
    }
    // If the mixer does not know the parameter, the fade starts at its own target. Otherwise it
    // starts at the current level: music switched off while it has risen only to -40 fades from
    // -40 to -80.
    float from = decibels;
    mixer->GetFloat(parameter, &from);
    // The callback keeps both pointers for the length of the fade, so `parameter` must be a string
    // that stays valid, such as the class constants, and the mixer must outlive the tween.
    fades_[slot] =
        engine::Value(from, decibels, VOLUME_FADE_DURATION,
                      [mixer, parameter](float value) { mixer->SetFloat(parameter, value); });
}

// The choice is stored at once, not when the fade ends, so leaving during the fade does not lose
// it.
void AccountUIController::OnMusicToggled(bool on) {
    FadeTo(BGM_PARAM_NAME, on ? ORIG_BGM_VOLUME : MUTE_VOLUME);
    Store(prefs, "BGM", on);
}

void AccountUIController::OnSfxToggled(bool on) {
    // Effects play through two mixer parameters, which must move together.
    FadeTo(SFX1_PARAM_NAME, on ? ORIG_SFX_VOLUME : MUTE_VOLUME);
    FadeTo(SFX2_PARAM_NAME, on ? ORIG_SFX_VOLUME : MUTE_VOLUME);
    Store(prefs, "SFX", on);
}

void AccountUIController::OnNotifsToggled(bool on) {
    Store(prefs, "PushN", on);
}

void AccountUIController::OnSocialToggled(bool on) {
    Store(prefs, "FB", on);
}

// The username wins over the display name: "player7" with any display name gives "Username:
// player7", and an empty username gives the "Display Name: " line. A stored e-mail adds a second
// line.
std::string AccountUIController::IdentityText(const std::string& username,
                                              const std::string& displayname,
                                              const std::string& storedEmail) {
    std::string text = username.empty() ? "Display Name: " + displayname : "Username: " + username;
    if (!storedEmail.empty()) {
        if (!text.empty()) {
            text += "\n";
        }
        text += "Logged in as: " + storedEmail;
    }
    return text;
}

void AccountUIController::SetNameEmailDisplay() {
    engine::ui::Text* label = playerIDDisplay.Get();
    if (label == nullptr) {
        return;
    }
    // Before the game manager exists both names are empty. The label is filled again when the
    // account information arrives.
    const GameManager* gm = GameManager::instance.Get();
    const std::string email =
        prefs != nullptr && prefs->HasKey("email") ? prefs->GetString("email") : std::string();
    label->SetText(IdentityText(gm != nullptr ? gm->username : std::string(),
                                gm != nullptr ? gm->displayname : std::string(), email));
}

// The wired navigation manager is preferred, with the global one as the fallback. The two steps
// are independent: the displayer gets the document even when the page could not be shown.
void AccountUIController::ShowDocument(const char* title) {
    NavigationManager* n = nav ? nav.Get() : NavigationManager::instance.Get();
    if (engine::views::View* view = docView.Get(); view != nullptr && n != nullptr) {
        n->ShowOtherView(*view);
    }
    if (DocumentDisplayer* d = docDisplayer.Get()) {
        d->DisplayDoc(title);
    }
}

void AccountUIController::ShowPrivacyPolicy() {
    ShowDocument(DocumentDisplayer::PRIVACY_TITLE);
}

void AccountUIController::ShowTermsOfService() {
    ShowDocument(DocumentDisplayer::TERMS_TITLE);
}
