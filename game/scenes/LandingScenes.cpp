/*
 * Builds the splash and landing scenes object by object, in code. Small helpers make one view,
 * form line or input each; the two scene builders call them and hand the results to the handler or
 * page controller that drives them. In the landing scene the backend interface comes first,
 * because the page and the social sign-in both take it, and the state provider comes after the
 * forms, because it reads what they fill in. Registration only stores callbacks, so nothing is
 * built until a scene's callback runs.
 */
#include "game/scenes/LandingScenes.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneHooks.h"
#include "engine/driver/StateProvider.h"
#include "engine/platform/SocialLoginDialog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/PopupManager.h"
#include "game/backend/BackendClient.h"
#include "game/backend/FrontBackInterface.h"
#include "game/landing/LandingPageController.h"
#include "game/landing/PasswordResetForm.h"
#include "game/landing/PlayfabFacebookAuthHandler.h"
#include "game/landing/SplashScreenHandler.h"
#include "game/minigames/framework/BGMController.h"
#include "game/scenes/AccountPanelScene.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/ConnectivityWatchBuilder.h"
#include "game/scenes/SocialSignInBuilder.h"
#include "game/scenes/UiParts.h"
#include "game/scenes/UpdateGamePopup.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using engine::views::View;
using landing::LandingPageController;

namespace {

// A full-screen view (hidden until shown) stacking its children from `top` down.
View& MakeFullView(GameObject& parent, const std::string& name, Color background, float top,
                   views::Transition transition = views::Transition::Fade) {
    View& view = MakePage(parent, name, "Landing", name, top, transition);
    view.gameObject().GetComponent<Panel>()->color = background;
    return view;
}

// A logo of ours: a round badge with the initial and the name beneath.
View& MakeLogo(GameObject& parent, const std::string& name, const std::string& initial,
               const std::string& line, Color badge, float radius) {
    GameObject& object = MakeElement(parent, name);
    object.GetComponent<RectTransform>()->Stretch();
    object.SetActive(false);
    GameObject& mark = MakeElement(object, "Badge");
    mark.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -70}, {180, 180});
    Panel& disc = mark.AddComponent<Panel>();
    disc.color = badge;
    // The badge is 180 wide, so a radius of 90 rounds it into a full circle; the 36 given for the
    // second logo leaves a square with rounded corners.
    disc.cornerRadius = radius;
    Text& letter = MakeLabel(mark, "Initial", initial, 110, Color::Hex(0x0b0b0b), FontStyle::Bold);
    letter.rect().Stretch();
    letter.settings.horizontal = HorizontalAlign::Center;
    Text& title = MakeLabel(object, "Name", line, 34, colors::TEXT, FontStyle::Bold);
    title.rect().Place({0.5f, 0.5f}, {0, 70}, {480, 60});
    title.settings.horizontal = HorizontalAlign::Center;
    View& view = object.AddComponent<View>();
    view.category = "Splash";
    view.viewName = name;
    view.transition = views::Transition::Fade;
    view.showSeconds = 0.4;
    view.hideSeconds = 0.4;
    return view;
}

// Answers the blurb, the line a form may change later.
Text& MakeHeading(GameObject& page, const std::string& title, const std::string& blurb) {
    Text& heading = MakeLabel(page, "Heading", title, 34, colors::TEXT, FontStyle::Bold);
    SetPreferredHeight(heading.gameObject(), 52);
    Text& line = MakeLabel(page, "Blurb", blurb, 20, colors::MUTED);
    SetPreferredHeight(line.gameObject(), 56);
    return line;
}

// The line's room stays in the form while the line is hidden, so the buttons below it keep
// their place whether an error shows or not.
Text& MakeErrorLine(GameObject& page, const std::string& name) {
    GameObject& room = MakeElement(page, name + " Room");
    SetPreferredHeight(room, 52);
    // The text is a child of the room, not the room itself. Showing an error means activating this
    // child; hiding the room instead would take its 52 units out of the form and shift the
    // buttons.
    Text& line = MakeLabel(room, name, "", 20, colors::DANGER, FontStyle::Bold);
    line.rect().Stretch();
    // Messages are shown as written: with rich text on, one containing angle brackets could be
    // read as markup and lose part of its text.
    line.richText = false;
    line.gameObject().SetActive(false);
    return line;
}

// The parts of one password row, handed back together so the caller can store each in its own
// slot. The scene owns the objects; MakePasswordInput sets all three pointers, so its callers
// dereference them without a check.
struct PasswordInput {
    InputField* field = nullptr;
    Button* show = nullptr;
    Button* hide = nullptr;
};

// A password input with its show and hide switches beside it.
PasswordInput MakePasswordInput(GameObject& page, const std::string& name,
                                const std::string& placeholder) {
    GameObject& row = MakeRow(page, name + " Row", 52, 10);
    PasswordInput input;
    input.field = &MakeTextInput(row, name, placeholder, true);
    SetFlexibleWidth(input.field->gameObject());
    input.show = &MakeButton(row, name + " Show", "Show", colors::SECONDARY, 52);
    SetPreferredWidth(input.show->gameObject(), 92);
    input.hide = &MakeButton(row, name + " Hide", "Hide", colors::SECONDARY, 52);
    SetPreferredWidth(input.hide->gameObject(), 92);
    return input;
}

Button& MakeLinkButton(GameObject& page, const std::string& name, const std::string& label) {
    Button& b = MakeButton(page, name, label, colors::SECONDARY, 48);
    return b;
}

// What the driver's `state` shows of the landing page.
class LandingState final : public driver::StateProvider {
public:
    // Handles rather than pointers, since the hooks keep this object through a shared pointer and
    // it may be asked after the page is gone; each Get() below is tested for null. The client is a
    // plain pointer and has to outlive this object.
    Handle<LandingPageController> page;
    Handle<Text> resetError;
    BackendComms::BackendClient* client = nullptr;
    SocialSignIn social;

    // Builds the JSON anew from the live objects at each call. Without a page it is just {};
    // otherwise screen, landing and playerId are present, null where there is nothing to report.
    std::string StateJson() const override {
        nlohmann::json state = nlohmann::json::object();
        const LandingPageController* p = page.Get();
        if (p == nullptr) {
            return state.dump();
        }
        // The order is a priority: the loop stops at the first visible view. With the fader
        // visible over the start view the answer is "fader", because the start view comes last. A
        // new view has to be added here to be reported, ahead of those it may cover.
        const std::pair<const Handle<View>*, const char*> views[] = {
            {&p->fader, "fader"},
            {&p->loggedIn_ui, "signedIn"},
            {&p->forgetEmailSent_ui, "recoverySent"},
            {&p->forgetPW_ui, "recovery"},
            {&p->signup_ui, "signUp"},
            {&p->login_ui, "login"},
            {&p->prelogin_ui, "start"}};
        state["screen"] = nullptr;
        for (const auto& [view, name] : views) {
            if (const View* v = view->Get(); v != nullptr && v->visible()) {
                state["screen"] = name;
                break;
            }
        }
        // Null means the line is missing or not on display, an empty string that it is on display
        // without text. The test covers the parents too, so an error left on a form whose object
        // has been deactivated reads as null.
        auto line = [](const Handle<Text>& text) -> nlohmann::json {
            const Text* t = text.Get();
            if (t == nullptr || !t->gameObject().activeInHierarchy()) {
                return nullptr;
            }
            return t->text();
        };
        state["landing"] = {{"loginError", line(p->loginErrorMsg)},
                            {"registerError", line(p->regErrorMsg)},
                            {"recoveryError", line(p->resetPwErrMsg)},
                            {"resetError", line(resetError)},
                            {"storedSignIn", p->storedSignInRunning()}};
        // With no social handler the social key is left out altogether, not set to null. The
        // dialog is looked up on its own, and a missing one counts as closed.
        if (const auto* handler = social.handler.Get()) {
            const SocialLoginDialog* dialog = social.dialog.Get();
            state["landing"]["social"] = {{"status", handler->_message},
                                          {"error", handler->messageIsError()},
                                          {"dialog", dialog != nullptr && dialog->open()},
                                          {"signingUp", dialog != nullptr && dialog->signingUp()}};
        }
        // Both arms are made json values so that the conditional has one type. The id is asked for
        // only when a client exists and is signed in.
        state["playerId"] = client != nullptr && client->isSignedIn()
                                ? nlohmann::json(client->playFabId())
                                : nlohmann::json(nullptr);
        return state.dump();
    }
};

}  // namespace

void BuildSplashScene(Scene& scene) {
    GameObject& root = scene.CreateObject("Splash UI");
    CreateCanvas(root, 0);
    GameObject& bgObject = MakeElement(root, "Black Background");
    bgObject.GetComponent<RectTransform>()->Stretch();
    bgObject.AddComponent<Panel>().color = {0, 0, 0, 1};
    View& bg = bgObject.AddComponent<View>();
    bg.category = "Splash";
    bg.viewName = "Black Background";
    bg.transition = views::Transition::None;
    View& velmora = MakeLogo(root, "Velmora Logo", "V", "VELMORA STUDIOS", colors::GOLD, 90);
    View& corvina = MakeLogo(root, "Corvina Logo", "C", "CORVINA GAMES", colors::ACCENT, 36);
    auto& handler = root.AddComponent<landing::SplashScreenHandler>();
    handler.blackBg = bg;
    handler.velmora = velmora;
    handler.corvina = corvina;
    // This has to be the name under which RegisterLandingScenes registers the landing scene; both
    // use the same constant.
    handler.nextScene = landing::LANDING_SCENE_NAME;
}

// Each block below builds one view and stores its controls in the page controller as it goes. A
// control that is made but not stored stays on screen without the controller knowing it.
void BuildLandingScene(Scene& scene, views::PopupManager& popups,
                       const LandingSceneSettings& settings) {
    // The landing scene's own backend interface, for the update check only.
    GameObject& netObject = scene.CreateObject("netM");
    // Inactive while the components are added and given their fields. Were it active, code that
    // runs on activation could meet a null client or a prompt without its popup manager; the last
    // line of the group switches the object on.
    netObject.SetActive(false);
    auto& prompt = netObject.AddComponent<UpdateGamePrompt>();
    prompt.popups = &popups;
    prompt.urlOpener = settings.urlOpener;
    auto& fbi = netObject.AddComponent<BackendComms::FrontBackInterface>();
    fbi.client = settings.client;
    fbi.prefs = settings.prefs;
    fbi.updatePrompt = &prompt;
    netObject.SetActive(true);

    GameObject& canvas = scene.CreateObject("Landing UI");
    CreateCanvas(canvas, 0);
    auto& background = canvas.AddComponent<Panel>();
    background.color = colors::BOARD;

    // The controller is added before its views exist and is filled block by block, so until the
    // last block is done some of its handles are empty.
    auto& page = canvas.AddComponent<LandingPageController>();
    page.client = settings.client;
    page.prefs = settings.prefs;
    page.reports = settings.reports;
    page.urlOpener = settings.urlOpener;
    page.tempfbi = fbi;
    page.boardScene = BOARD_SCENE_NAME;
    page.accountPanelScene = ACCOUNT_PANEL_SCENE_NAME;

    // The first view: the game's name and the ways in.
    {
        View& start = MakeFullView(canvas, "Start View", colors::BOARD, 220);
        GameObject& s = start.gameObject();
        Text& name = MakeLabel(s, "Game Name", "QUORVALE", 64, colors::GOLD, FontStyle::Bold);
        name.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(name.gameObject(), 90);
        Text& line = MakeLabel(s, "Tagline", "Roll the dice, own the city.", 24, colors::TEXT);
        line.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(line.gameObject(), 60);
        GameObject& gap = MakeElement(s, "Gap");
        SetPreferredHeight(gap, 160);
        // A list, since several views lead to the sign-in form: this one, sign-up, recovery and
        // the code form each add a button. btnsToRegUi works the same way with two.
        page.btnsToLogInUi.emplace_back(MakeButton(s, "To Sign In", "Sign in with e-mail"));
        page.btnsToRegUi.emplace_back(
            MakeButton(s, "To Sign Up", "Create an account", colors::GOOD));
        page.btn_guest =
            MakeButton(s, "Play As Guest", "Play as guest on this device", colors::SECONDARY);
        page.btn_tnc = MakeLinkButton(s, "Terms", "Terms and conditions");
        start.Show(false);
        page.prelogin_ui = start;
    }
    // Sign-in form.
    {
        View& login = MakeFullView(canvas, "Login View", colors::PAGE, 120);
        GameObject& l = login.gameObject();
        page.loginBlurb =
            MakeHeading(l, "Sign in", "Use the e-mail address and password of your account.");
        page.field_loginemail = MakeTextInput(l, "Login Email", "E-mail address");
        const PasswordInput pw = MakePasswordInput(l, "Login Password", "Password");
        page.field_loginpw = *pw.field;
        page.loginShowPwIcon = *pw.show;
        page.loginHidePwIcon = *pw.hide;
        page.loginErrorMsg = MakeErrorLine(l, "Login Error");
        // The label comes from the controller's own constant, so the text built here and the one
        // the controller uses cannot drift apart. The sign-up, recovery and reset buttons follow
        // the same rule.
        page.btn_emailLogin = MakeButton(l, "Login Button", LandingPageController::LOGIN_LABEL);
        page.btnsToForgetPw = MakeLinkButton(l, "To Recovery", "Forgot your password?");
        page.btnsToRegUi.emplace_back(MakeLinkButton(l, "Login To Sign Up", "New here? Sign up"));
        page.login_ui = login;
    }
    // Registration form.
    {
        View& signup = MakeFullView(canvas, "Sign Up View", colors::PAGE, 120);
        GameObject& r = signup.gameObject();
        MakeHeading(r, "Create an account", "Pick a user name; your e-mail signs you in.");
        page.field_regun = MakeTextInput(r, "Sign Up User Name", "User name");
        page.field_regemail = MakeTextInput(r, "Sign Up Email", "E-mail address");
        const PasswordInput pw1 = MakePasswordInput(r, "Sign Up Password", "Password");
        page.field_regpw = *pw1.field;
        page.regShowPwIcon1 = *pw1.show;
        page.regHidePwIcon1 = *pw1.hide;
        // The repeated password has its own row and switches, stored under the number 2. Crossing
        // the pairs would tie a switch to the other field.
        const PasswordInput pw2 = MakePasswordInput(r, "Sign Up Password Again", "Password again");
        page.field_regpw2 = *pw2.field;
        page.regShowPwIcon2 = *pw2.show;
        page.regHidePwIcon2 = *pw2.hide;
        page.regErrorMsg = MakeErrorLine(r, "Sign Up Error");
        page.btn_emailReg =
            MakeButton(r, "Sign Up Button", LandingPageController::SIGN_UP_LABEL, colors::GOOD);
        page.btnsToLogInUi.emplace_back(
            MakeLinkButton(r, "Sign Up To Sign In", "Have an account? Sign in"));
        page.signup_ui = signup;
    }
    // Password recovery form, and the code form that follows the e-mail.
    Handle<Text> resetErrorLine;
    {
        View& forget = MakeFullView(canvas, "Recovery View", colors::PAGE, 120);
        GameObject& f = forget.gameObject();
        MakeHeading(f, "Reset your password",
                    "We send a recovery e-mail to the address of your account.");
        page.field_forgemail = MakeTextInput(f, "Recovery Email", "E-mail address");
        page.resetPwErrMsg = MakeErrorLine(f, "Recovery Error");
        page.btn_emailForget =
            MakeButton(f, "Recovery Button", LandingPageController::SEND_EMAIL_LABEL);
        page.btnToResetCode = MakeLinkButton(f, "To Reset Code", "I have a code");
        page.btnsToLogInUi.emplace_back(
            MakeLinkButton(f, "Recovery To Sign In", "Back to sign in"));
        page.forgetPW_ui = forget;

        // The mail's code and a new password.
        View& sent = MakeFullView(canvas, "Recovery Sent View", colors::PAGE, 120);
        GameObject& e = sent.gameObject();
        MakeHeading(e, "Check your inbox",
                    "If an account uses that address, a mail with a reset code is on its way.");
        // The code form is a component of its own on this view's object, so its fields live there
        // and not on the page. It gets the page, the same client, and its own error line and
        // switches.
        auto& reset = e.AddComponent<landing::PasswordResetForm>();
        reset.page = page;
        reset.client = settings.client;
        reset.field_code = MakeTextInput(e, "Reset Code", "Code from the e-mail");
        const PasswordInput pw = MakePasswordInput(e, "Reset Password", "New password");
        reset.field_newpw = *pw.field;
        reset.showPwIcon = *pw.show;
        reset.hidePwIcon = *pw.hide;
        reset.errorMsg = MakeErrorLine(e, "Reset Error");
        // Copied out of the block because the state provider, made further down, reports this line
        // too and does not get it from the page.
        resetErrorLine = reset.errorMsg;
        reset.btn_reset =
            MakeButton(e, "Reset Button", landing::PasswordResetForm::RESET_LABEL, colors::GOOD);
        page.btnsToLogInUi.emplace_back(MakeLinkButton(e, "Sent To Sign In", "Back to sign in"));
        page.forgetEmailSent_ui = sent;
    }
    // Signed in: the way to the board.
    {
        View& done = MakeFullView(canvas, "Signed In View", colors::BOARD, 300);
        GameObject& d = done.gameObject();
        Text& title =
            MakeLabel(d, "Welcome", "You are signed in", 36, colors::TEXT, FontStyle::Bold);
        title.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(title.gameObject(), 60);
        Text& line = MakeLabel(d, "Welcome Line", "Your city is waiting.", 22, colors::MUTED);
        line.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(line.gameObject(), 50);
        page.btn_start = MakeButton(d, "Start Game", "TAP TO START", colors::GOOD, 72);
        page.loggedIn_ui = done;
    }
    // The cover while the stored sign-in runs.
    {
        View& fader = MakeFullView(canvas, "Sign In Fader", colors::BOARD, 420);
        Text& line = MakeLabel(fader.gameObject(), "Signing In", "Signing in...", 28, colors::TEXT,
                               FontStyle::Bold);
        line.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(line.gameObject(), 60);
        // Makes the cover take the touches, so the buttons of a view underneath cannot be pressed
        // while the stored sign-in is running.
        fader.gameObject().GetComponent<Panel>()->raycastTarget = true;
        page.fader = fader;
    }

    // Comes after the forms, since it is given the page they filled. The result is kept for the
    // driver's state, which reads the status and the dialog through it.
    const SocialSignIn social =
        BuildSocialSignIn(canvas, page, fbi, settings.client, settings.social);

    // The page's music, at the level the player chose.
    auto& bgm = canvas.AddComponent<framework::BGMController>();
    bgm.currentSceneBGMName = landing::LANDING_SCENE_NAME;
    bgm.prefs = settings.prefs;

    auto& hooks = canvas.AddComponent<SceneHooks>();
    // Filled only now, because the reset error line and the social handles exist only after the
    // blocks above. The hooks share ownership of the provider, so it outlives this function.
    auto state = std::make_shared<LandingState>();
    state->page = page;
    state->resetError = resetErrorLine;
    state->client = settings.client;
    state->social = social;
    hooks.state = state;

    // A canvas of its own with order 1000 against the page's 0, so popups are drawn over the page.
    // The manager comes from outside the scene and is pointed at this scene's root before the
    // update popup is registered.
    GameObject& popupRoot = scene.CreateObject("Popups");
    CreateCanvas(popupRoot, 1000);
    popups.SetRoot(popupRoot);
    RegisterUpdateGamePopup(popups);
    // The page itself is left as it is: the watch covers it while the service is away.
    BuildConnectivityWatch(scene, settings.probeUrl);
}

void RegisterLandingScenes(SceneRegistry& scenes, views::PopupManager& popups,
                           const LandingSceneSettings& settings) {
    scenes.Register(landing::SPLASH_SCENE_NAME, [](Scene& scene) { BuildSplashScene(scene); });
    // Pointers are captured, not copies, so the landing scene is built from the settings as they
    // stand when it loads: a probeUrl changed after registration still takes effect. Both objects
    // have to live as long as the registry may run the callback.
    views::PopupManager* manager = &popups;
    const LandingSceneSettings* s = &settings;
    scenes.Register(landing::LANDING_SCENE_NAME,
                    [manager, s](Scene& scene) { BuildLandingScene(scene, *manager, *s); });
}

}  // namespace scenes
