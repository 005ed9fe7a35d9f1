/*
 * Runs one sign-in as a chain of callbacks: a button tap, the network's initialisation if it is
 * still needed, the network's log-in, then the backend's log-in with the access token. The
 * running_ flag is raised at the tap and lowered at the chain's failure exits or once the
 * signed-in view is up, so taps in between do nothing. Steps that touch this component reach it
 * through a Handle and stop if it is gone. The e-mail and name copies that follow a sign-in need
 * only the two clients, so they can finish after the component has gone.
 */
#include "game/landing/PlayfabFacebookAuthHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/SocialNetworkClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "game/backend/BackendClient.h"
#include "game/backend/FrontBackInterface.h"

namespace landing {

using engine::Handle;
using engine::SocialNetworkClient;

void PlayfabFacebookAuthHandler::Start() {
    Handle<PlayfabFacebookAuthHandler> self(this);
    // Captured by value: the click handlers outlive this call, and the Handle lets a late click
    // find the component gone instead of using a dead pointer.
    auto bind = [self](const std::vector<Handle<engine::ui::Button>>& buttons, bool isReg) {
        for (const auto& button : buttons) {
            if (engine::ui::Button* b = button.Get()) {
                b->onClick.Subscribe([self, isReg] {
                    if (PlayfabFacebookAuthHandler* s = self.Get()) {
                        s->OnClickFacebook(isReg);
                    }
                });
            }
        }
    };
    bind(signInButtons, false);
    bind(signUpButtons, true);
}

void PlayfabFacebookAuthHandler::SetMessage(const std::string& message, bool error) {
    _message = message;
    messageIsError_ = error;
    if (error) {
        engine::Log::Error(message);
    } else {
        engine::Log::Info(message);
    }
    // The text is already stored and logged here, so a scene with no status lines still keeps the
    // message. An empty message hides the lines rather than leaving blank ones.
    for (const auto& line : statusLines) {
        if (engine::ui::Text* text = line.Get()) {
            text->SetText(message);
            text->color = error ? errorColor : statusColor;
            text->gameObject().SetActive(!message.empty());
        }
    }
}

void PlayfabFacebookAuthHandler::OnClickFacebook(bool isReg) {
    // One sign-in at a time: the network's dialog is already asking.
    if (running_ || social == nullptr) {
        return;
    }
    // Raised before either path below, as both end in LogIn, whose callbacks lower it again.
    running_ = true;
    if (social->IsInitialized()) {
        LogIn(isReg);
        return;
    }
    SetMessage(INITIALIZING);
    Handle<PlayfabFacebookAuthHandler> self(this);
    social->Init([self, isReg] {
        if (PlayfabFacebookAuthHandler* s = self.Get()) {
            s->LogIn(isReg);
        }
    });
}

void PlayfabFacebookAuthHandler::LogIn(bool isReg) {
    SetMessage(LOGGING_IN);
    // An earlier network session is ended first, so the token read after the log-in belongs to
    // this attempt and not to whoever was logged in before.
    if (social->IsLoggedIn()) {
        social->LogOut();
    }
    Handle<PlayfabFacebookAuthHandler> self(this);
    social->LogInWithReadPermissions(
        {"public_profile", "email"}, [self, isReg](const SocialNetworkClient::LoginResult& result) {
            PlayfabFacebookAuthHandler* s = self.Get();
            if (s == nullptr) {
                return;
            }
            if (!result.error.empty()) {
                s->SetMessage(SOCIAL_FAILED + result.error + "\n" + result.rawResult, true);
                s->running_ = false;
                return;
            }
            s->SetMessage(SOCIAL_DONE);
            // The button's choice goes no further than this log line; the backend call below is
            // the same for both values.
            engine::Log::Info(std::string("is Creating New Accout?") + (isReg ? "True" : "False"));
            // Read only now, after a log-in without an error. A missing token or client ends the
            // attempt as a backend failure and lowers running_, so the player can tap again.
            const SocialNetworkClient::AccessToken* token = s->social->CurrentAccessToken();
            if (s->client == nullptr || token == nullptr) {
                s->SetMessage(std::string(BACKEND_FAILED) + "no connection to the game's service",
                              true);
                s->running_ = false;
                return;
            }
            // A new backend account is made for a network user the backend has not seen,
            // whichever button started the sign-in.
            s->client->LoginWithFacebook(
                token->tokenString, true,
                [self](const BackendComms::LoginResult& signedIn) {
                    if (PlayfabFacebookAuthHandler* h = self.Get()) {
                        h->SignedInToBackend(signedIn);
                    }
                },
                [self](const BackendComms::BackendError& error) {
                    if (PlayfabFacebookAuthHandler* h = self.Get()) {
                        h->SetMessage(BACKEND_FAILED + error.GenerateErrorReport(), true);
                        h->running_ = false;
                    }
                });
        });
}

// Swaps the views first, then starts two independent request chains, one for the e-mail and one
// for the name. Neither is waited for, so a slow or failed copy does not hold up the signed-in
// view.
void PlayfabFacebookAuthHandler::SignedInToBackend(const BackendComms::LoginResult& result) {
    if (BackendComms::FrontBackInterface* fbi = tempfbi.Get()) {
        fbi->CheckForAndHandleUpdate();
    }
    for (const auto& view : viewsToHide) {
        if (engine::views::View* v = view.Get(); v != nullptr && v->visible()) {
            v->Hide(false);
        }
    }
    if (engine::views::View* start = tapToStartView.Get()) {
        start->Show(true);
    }

    // Plain copies of the client pointers for the callbacks below, which may answer after this
    // component is destroyed; the clients outlive the scene, so the copies stay usable.
    BackendComms::BackendClient* backend = client;
    SocialNetworkClient* network = social;
    Handle<PlayfabFacebookAuthHandler> self(this);
    network->API("/me?fields=email", [self, backend](const SocialNetworkClient::GraphResult& r) {
        if (!r.error.empty()) {
            engine::Log::Warning("No e-mail from the social network: " + r.error);
            return;
        }
        // An answer without an e-mail address is accepted silently: the contact e-mail and the
        // status text are then left as they are.
        const auto email = r.resultDictionary.find("email");
        if (email == r.resultDictionary.end()) {
            return;
        }
        // Only the status text needs the component. The contact update below stays outside this
        // check, so it is sent even when the component is gone.
        if (PlayfabFacebookAuthHandler* s = self.Get()) {
            s->SetMessage(EMAIL_IS + email->second);
        }
        backend->AddOrUpdateContactEmail(
            email->second, [](const BackendComms::Empty&) { engine::Log::Info("Update Ngon"); },
            [](const BackendComms::BackendError& error) {
                engine::Log::Warning("Contact e-mail not updated: " + error.errorMessage);
            });
    });
    // The profile's content is not used; its successful arrival is what lets the first name be
    // requested. If it fails, the display name is left alone.
    backend->GetPlayerProfile(
        result.playFabId,
        [backend, network](const BackendComms::PlayerProfile&) {
            engine::Log::Info("setting display name...");
            network->API(
                "/me?fields=first_name", [backend](const SocialNetworkClient::GraphResult& r) {
                    const auto name = r.resultDictionary.find("first_name");
                    // Both tests must pass before name->second is read, since a failed request may
                    // carry no such entry.
                    if (!r.error.empty() || name == r.resultDictionary.end()) {
                        engine::Log::Warning("No first name from the social network: " + r.error);
                        return;
                    }
                    backend->UpdateUserTitleDisplayName(
                        name->second,
                        [](const std::string& shown) {
                            engine::Log::Info("Display name set: " + shown);
                        },
                        [](const BackendComms::BackendError& error) {
                            engine::Log::Error(error.GenerateErrorReport());
                        });
                });
        },
        [](const BackendComms::BackendError& error) {
            engine::Log::Error(error.GenerateErrorReport());
        });
    // Set without waiting for the copies, so an e-mail answer that arrives later replaces this
    // text with the EMAIL_IS line.
    SetMessage(BACKEND_DONE);
    running_ = false;
}

}  // namespace landing
