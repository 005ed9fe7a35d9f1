#pragma once
// The landing page's social-network sign-in as an editor would lay it out: the "Continue with
// Facebook" button and status line on the start view, "Sign up with Facebook" on the sign-up
// form, the handler that runs the sign-in, and the social network's own sign-in dialog (a page
// over the landing views, drawn for the network's client).

#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class SocialLoginDialog;
class SocialNetworkClient;
}  // namespace engine
namespace BackendComms {
class BackendClient;
class FrontBackInterface;
}  // namespace BackendComms

namespace landing {
class LandingPageController;
class PlayfabFacebookAuthHandler;
}  // namespace landing

namespace scenes {

struct SocialSignIn {
    engine::Handle<landing::PlayfabFacebookAuthHandler> handler;
    engine::Handle<engine::SocialLoginDialog> dialog;
};

// `canvas` is the landing page's canvas; the page's views must be built already. A null
// `social` builds nothing (no network configured).
SocialSignIn BuildSocialSignIn(engine::GameObject& canvas, landing::LandingPageController& page,
                               BackendComms::FrontBackInterface& fbi,
                               BackendComms::BackendClient* client,
                               engine::SocialNetworkClient* social);

}  // namespace scenes
