/*
 * Adds social sign-in to landing views that exist already. It puts a button and a status line on
 * the start view and on the sign-up form, gives both to one handler component, and then builds the
 * network's dialog page. Handler and dialog both hold the same network client and both sit on the
 * canvas, so hiding a landing view does not switch them off. The two are returned as handles,
 * which stay empty when there is no network client.
 */
#include "game/scenes/SocialSignInBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/SocialLoginDialog.h"
#include "engine/platform/SocialNetworkClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "game/backend/FrontBackInterface.h"
#include "game/landing/LandingPageController.h"
#include "game/landing/PlayfabFacebookAuthHandler.h"
#include "game/scenes/UiParts.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;

namespace {

// The network's own colour, so its dialog reads as the network's and not the game's.
constexpr Color NETWORK_BLUE = Color::Hex(0x1877f2);

// The label starts empty but has a fixed height of 64, so the controls around it do not jump when
// a message appears. Rich text is off, so a message that contains markup characters is shown as
// written.
Text& MakeStatusLine(GameObject& parent, const std::string& name) {
    Text& line = MakeLabel(parent, name, "", 18, colors::MUTED);
    line.settings.horizontal = HorizontalAlign::Center;
    line.richText = false;
    SetPreferredHeight(line.gameObject(), 64);
    return line;
}

// Builds the page from top to bottom and hands each part to the dialog component, which fills in
// the empty texts later. The dialog keeps a plain pointer to the client, so the client must
// outlive it.
SocialLoginDialog& BuildDialog(GameObject& canvas, SocialNetworkClient& social) {
    views::View& view = MakePage(canvas, "Social Sign In Dialog", "Landing", "Social Sign In", 60,
                                 views::Transition::Fade);
    GameObject& d = view.gameObject();
    // On the canvas, which stays active: the dialog is the client's presenter while hidden too.
    auto& dialog = canvas.AddComponent<SocialLoginDialog>();
    dialog.view = view;
    dialog.client = &social;

    Text& brand = MakeLabel(d, "Network Name", "Facebook", 46, NETWORK_BLUE, FontStyle::Bold);
    brand.settings.horizontal = HorizontalAlign::Center;
    SetPreferredHeight(brand.gameObject(), 70);
    Text& title = MakeLabel(d, "Title", "", 26, colors::TEXT, FontStyle::Bold);
    title.settings.horizontal = HorizontalAlign::Center;
    SetPreferredHeight(title.gameObject(), 44);
    dialog.title = title;
    Text& permissions = MakeLabel(d, "Permissions", "", 20, colors::MUTED);
    permissions.settings.horizontal = HorizontalAlign::Center;
    SetPreferredHeight(permissions.gameObject(), 60);
    dialog.permissionsLine = permissions;

    dialog.username = MakeTextInput(d, "Network User Name", "User name");
    dialog.password = MakeTextInput(d, "Network Password", "Password", true);
    // These two inputs are handed over twice: as fields to read, and as the rows that belong to
    // sign-up alone.
    InputField& firstName = MakeTextInput(d, "Network First Name", "First name");
    InputField& email = MakeTextInput(d, "Network Email", "E-mail address (optional)");
    dialog.firstName = firstName;
    dialog.email = email;
    dialog.signUpRows = {firstName.gameObject(), email.gameObject()};

    // The error label is inactive until needed, and an inactive label would take no space in the
    // column. The room around it stays active at a height of 52, so the buttons below keep their
    // place when an error shows.
    GameObject& room = MakeElement(d, "Network Error Room");
    SetPreferredHeight(room, 52);
    Text& error = MakeLabel(room, "Network Error", "", 20, colors::DANGER, FontStyle::Bold);
    error.rect().Stretch();
    error.richText = false;
    error.gameObject().SetActive(false);
    dialog.errorLine = error;

    // Both captions start in sign-in mode: the main button signs in and the second offers the
    // change to sign-up. They have to agree with the mode the dialog itself starts in.
    dialog.continueButton =
        MakeButton(d, "Network Continue", SocialLoginDialog::SIGN_IN_LABEL, NETWORK_BLUE);
    dialog.switchButton =
        MakeButton(d, "Network Switch", SocialLoginDialog::TO_SIGN_UP_LABEL, colors::SECONDARY, 48);
    dialog.cancelButton = MakeButton(d, "Network Cancel", "Cancel", colors::SECONDARY, 48);
    return dialog;
}

}  // namespace

// The landing page's handles are copied as they stand now, so a view built after this call would
// not be known to the handler.
SocialSignIn BuildSocialSignIn(GameObject& canvas, landing::LandingPageController& page,
                               BackendComms::FrontBackInterface& fbi,
                               BackendComms::BackendClient* client, SocialNetworkClient* social) {
    SocialSignIn built;
    if (social == nullptr) {
        return built;
    }
    auto& handler = canvas.AddComponent<landing::PlayfabFacebookAuthHandler>();
    handler.client = client;
    handler.social = social;
    handler.tempfbi = fbi;
    handler.tapToStartView = page.loggedIn_ui;
    // The views of the landing page that the handler hides; the logged-in view is left out because
    // it is the handler's tap-to-start view.
    handler.viewsToHide = {page.prelogin_ui, page.login_ui, page.signup_ui, page.forgetPW_ui,
                           page.forgetEmailSent_ui};
    handler.statusColor = colors::MUTED;
    handler.errorColor = colors::DANGER;
    // Each landing view is optional. A missing one adds neither button nor status line, so
    // positions in the handler's lists do not tell which view an entry belongs to.
    if (views::View* start = page.prelogin_ui.Get()) {
        handler.signInButtons.emplace_back(MakeButton(start->gameObject(), "Continue With Facebook",
                                                      "Continue with Facebook", NETWORK_BLUE));
        handler.statusLines.emplace_back(MakeStatusLine(start->gameObject(), "Social Status"));
        // The ways in first, the terms after them.
        if (ui::Button* terms = page.btn_tnc.Get()) {
            // A new child is added after the existing ones, which would leave the terms button
            // above the two parts just made.
            terms->gameObject().transform().SetAsLastSibling();
        }
    }
    if (views::View* signUp = page.signup_ui.Get()) {
        handler.signUpButtons.emplace_back(MakeButton(signUp->gameObject(), "Sign Up With Facebook",
                                                      "Sign up with Facebook", NETWORK_BLUE, 48));
        handler.statusLines.emplace_back(
            MakeStatusLine(signUp->gameObject(), "Sign Up Social Status"));
    }
    built.handler = handler;
    // The dialog hangs on the canvas as a page of its own, not on either landing view, so both
    // buttons can lead to it.
    built.dialog = BuildDialog(canvas, *social);
    return built;
}

}  // namespace scenes
