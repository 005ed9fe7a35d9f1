#pragma once
// The account screen: switches for effects, music and notifications (each stored in the
// preference store, "SFX", "BGM", "PushN"; music and effects move the mixer's levels over one
// second), the social-network link switch (not offered: off and not interactable), sign-out,
// the terms, privacy and support buttons, the version line and the signed-in identity.
//
// The stored levels are applied at once when the component starts, so the board opens at the
// levels the player chose; the switches follow the stored values whenever the player's data
// has loaded. Lives on an object that stays active while the page itself is hidden. Wiring,
// filled by the scene builder; none of the services is owned.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/screens/ViewNames.h"

namespace engine {
class AudioMixer;
class PreferenceStore;
class UrlOpener;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
class Toggle;
}  // namespace engine::ui
namespace engine::views {
class View;
}
namespace BackendComms {
class FrontBackInterface;
}
class DocumentDisplayer;
class NavigationManager;

class AccountUIController : public engine::Component {
public:
    static constexpr float ORIG_BGM_VOLUME = -7.0f;
    static constexpr float ORIG_SFX_VOLUME = 0.0f;
    static constexpr float MUTE_VOLUME = -80.0f;
    static constexpr double VOLUME_FADE_DURATION = 1.0;
    static constexpr const char* BGM_PARAM_NAME = "bgm_volume";
    static constexpr const char* SFX1_PARAM_NAME = "sfx1_volume";
    static constexpr const char* SFX2_PARAM_NAME = "sfx2_volume";
    static constexpr bool isFBAvailable = false;
    static constexpr const char* DOC_VIEW = view_names::ACCOUNT_DOCUMENT;

    engine::Handle<engine::ui::Toggle> SfxEnabled, MusicEnabled, NotifsEnabled, SocialLinked;
    engine::Handle<engine::ui::Button> DeactivateAccButton, LogoutButton, TOSButton,
        PrivacyPolicyButton, SupportButton;
    engine::Handle<engine::ui::Text> VersionNumber, playerIDDisplay;
    engine::Handle<engine::views::View> docView;
    engine::Handle<DocumentDisplayer> docDisplayer;
    engine::Handle<BackendComms::FrontBackInterface> backend;
    engine::Handle<NavigationManager> nav;

    engine::PreferenceStore* prefs = nullptr;
    engine::UrlOpener* urlOpener = nullptr;
    // Null: the running audio system's mixer.
    engine::AudioMixer* mainAudioMixer = nullptr;
    std::string appVersion;
    std::string termsPage = "https://quorvale.example/terms";
    std::string supportPage = "https://quorvale.example/";

    // The identity label from the game manager's names and the stored e-mail.
    void SetNameEmailDisplay();
    // The label's text for these values ("" e-mail: none stored).
    static std::string IdentityText(const std::string& username, const std::string& displayname,
                                    const std::string& storedEmail);
    void ShowPrivacyPolicy();
    void ShowTermsOfService();
    // The switches' handlers.
    void OnSfxToggled(bool on);
    void OnMusicToggled(bool on);
    void OnNotifsToggled(bool on);
    void OnSocialToggled(bool on);

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::AudioMixer* Mixer() const;
    void FadeTo(const char* parameter, float decibels);
    void LoadSwitches();
    void ApplyStoredLevels();
    void ShowDocument(const char* title);

    engine::ScopedSubscription<> dataLoaded_;
    engine::ScopedSubscription<> accountLoaded_;
    engine::TweenRef fades_[3];
};
