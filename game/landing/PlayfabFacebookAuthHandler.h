#pragma once
// The landing page's social-network sign-in: signs the player in to the social network with the
// read permissions "public_profile" and "email" (the network's own dialog), then to the backend
// with the network's access token, making the backend account the first time. Once signed in it
// checks for a newer app version and shows the signed-in view, and copies the network's e-mail
// address (as the contact e-mail) and first name (as the display name) into the backend
// account; those copies fail quietly (logged only), the sign-in stands.
//
// Each step's status is kept in `_message`, logged (errors as errors) and shown on the status
// lines. Neither the network's token nor the backend's ticket is ever written to either. A
// social sign-in stores nothing in the preference store.
//
// Wiring, filled by the scene builder: the views and controls below and the two clients (not
// owned; they outlive the scene). Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

namespace engine {
class SocialNetworkClient;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace engine::views {
class View;
}
namespace BackendComms {
class BackendClient;
class FrontBackInterface;
struct LoginResult;
}  // namespace BackendComms

namespace landing {

class PlayfabFacebookAuthHandler : public engine::Component {
public:
    static constexpr const char* INITIALIZING = "Initializing Facebook...";
    static constexpr const char* LOGGING_IN = "Logging into Facebook...";
    static constexpr const char* SOCIAL_DONE = "Facebook Auth Complete! Signing in to PlayFab...";
    static constexpr const char* BACKEND_DONE = "PlayFab Facebook Auth Complete!";
    static constexpr const char* SOCIAL_FAILED = "Facebook Auth Failed: ";
    static constexpr const char* BACKEND_FAILED = "PlayFab Facebook Auth Failed: ";
    static constexpr const char* EMAIL_IS = "Your Email is: ";

    // The landing scene's backend interface, for the update check.
    engine::Handle<BackendComms::FrontBackInterface> tempfbi;
    // The signed-in view, and the landing views it replaces.
    engine::Handle<engine::views::View> tapToStartView;
    std::vector<engine::Handle<engine::views::View>> viewsToHide;
    // The buttons that start a sign-in (false) or a sign-up (true).
    std::vector<engine::Handle<engine::ui::Button>> signInButtons, signUpButtons;
    // Where the player reads `_message`.
    std::vector<engine::Handle<engine::ui::Text>> statusLines;
    engine::Color statusColor{1, 1, 1, 1};
    engine::Color errorColor{1, 0.3f, 0.3f, 1};

    BackendComms::BackendClient* client = nullptr;
    engine::SocialNetworkClient* social = nullptr;

    std::string _message;

    void OnClickFacebook(bool isReg);
    void SetMessage(const std::string& message, bool error = false);

    bool messageIsError() const { return messageIsError_; }
    // A sign-in is between the tap and its last answer.
    bool running() const { return running_; }

protected:
    void Start() override;

private:
    void LogIn(bool isReg);
    void SignedInToBackend(const BackendComms::LoginResult& result);

    bool messageIsError_ = false;
    bool running_ = false;
};

}  // namespace landing
