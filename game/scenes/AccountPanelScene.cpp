/*
 * Builds the account panel scene: one canvas with a PlayFabLogin component, six overlapping
 * panels, a friends strip and a status line. Each block makes a panel's controls, binds its
 * buttons to PlayFabLogin methods and stores handles to the controls in the component, which does
 * the actual work on a click. A state object attached through SceneHooks reports the visible panel
 * and its texts as JSON to the driver. The component must be added before the blocks run, as they
 * all write into it. Registration wraps the builder so that the scene can be built by name.
 */
#include "game/scenes/AccountPanelScene.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneHooks.h"
#include "engine/driver/StateProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "game/backend/BackendClient.h"
#include "game/landing/PlayFabLogin.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/UiParts.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using engine::views::View;
using landing::PlayFabLogin;

namespace {

constexpr const char* CATEGORY = "AccountPanel";
constexpr float FRIENDS_STRIP_HEIGHT = 96;

// The name serves both as the object's name and as the view name within the category, so renaming
// a panel changes both. The heading and blurb come first, and the caller's controls follow below
// them in the order they are made.
View& MakePanel(GameObject& parent, const std::string& name, const std::string& title,
                const std::string& blurb) {
    View& view = MakePage(parent, name, CATEGORY, name, 96, views::Transition::Fade);
    GameObject& page = view.gameObject();
    Text& heading = MakeLabel(page, "Heading", title, 34, colors::TEXT, FontStyle::Bold);
    SetPreferredHeight(heading.gameObject(), 52);
    Text& line = MakeLabel(page, "Blurb", blurb, 20, colors::MUTED);
    SetPreferredHeight(line.gameObject(), 56);
    return view;
}

// The handler keeps a handle and a member pointer, both by value, so it refers to nothing local to
// the builder. The handle is looked up at each click, and a click that comes after the component
// is gone does nothing.
void Bind(Button& button, PlayFabLogin& panel, void (PlayFabLogin::*action)()) {
    Handle<PlayFabLogin> target(&panel);
    button.onClick.Subscribe([target, action] {
        if (PlayFabLogin* p = target.Get()) {
            (p->*action)();
        }
    });
}

// What the driver's `state` shows of the panel.
class AccountPanelState final : public driver::StateProvider {
public:
    Handle<PlayFabLogin> panel;
    // Not owned. It is read at each query, so it has to live as long as this state object is in
    // use.
    BackendComms::BackendClient* client = nullptr;

    std::string StateJson() const override {
        nlohmann::json state = nlohmann::json::object();
        const PlayFabLogin* p = panel.Get();
        // Once the panel is destroyed, the answer is an empty object, without even the "screen"
        // key.
        if (p == nullptr) {
            return state.dump();
        }
        // Several panels can be visible at once, so the order decides: the first visible entry
        // names the screen, and the main panel comes last because the others lie over it. If
        // addLoginPanel and MainUI are both visible, the answer is "addLogin". The array holds
        // pointers to the component's own handles and is valid just for this call.
        const std::pair<const Handle<View>*, const char*> views[] = {
            {&p->ReferFrPanel, "referFriend"}, {&p->InfoPanel, "info"},
            {&p->addLoginPanel, "addLogin"},   {&p->RegPanel, "register"},
            {&p->loginPanel, "login"},         {&p->MainUI, "main"}};
        // Set beforehand so that the key is present, as null, when no panel is visible.
        state["screen"] = nullptr;
        for (const auto& [view, name] : views) {
            if (const View* v = view->Get(); v != nullptr && v->visible()) {
                state["screen"] = name;
                break;
            }
        }
        // Gives null for a label that is gone or sits under an inactive object, so leftover text
        // that nobody can see is not reported. A visible but empty label gives "" instead.
        auto line = [](const Handle<Text>& text) -> nlohmann::json {
            const Text* t = text.Get();
            if (t == nullptr || !t->gameObject().activeInHierarchy()) {
                return nullptr;
            }
            return t->text();
        };
        const View* addMore = p->AddMoreInfoAccount.Get();
        // The nested braces become a JSON object because each inner pair starts with a string.
        // "player" and "link" are the component's stored values and appear whether or not a label
        // shows them, unlike the three entries that go through `line`.
        state["panel"] = {{"player", p->PlayFabIdForShare},
                          {"friends", line(p->friendListText)},
                          {"link", p->textshare},
                          {"notice", line(p->shareNotice)},
                          {"status", line(p->statusLine)},
                          {"addMoreInfo", addMore != nullptr && addMore->visible()}};
        // Null without a client or a signed-in player. Both branches are wrapped as json because a
        // conditional expression needs one common type.
        state["playerId"] = client != nullptr && client->isSignedIn()
                                ? nlohmann::json(client->playFabId())
                                : nlohmann::json(nullptr);
        return state.dump();
    }
};

}  // namespace

void BuildAccountPanelScene(Scene& scene, const AccountPanelSettings& settings) {
    // The component and the panels share this canvas, so the panel handles and the button targets
    // belong to the same scene.
    GameObject& canvas = scene.CreateObject("Account Panel UI");
    CreateCanvas(canvas, 0);
    canvas.AddComponent<Panel>().color = colors::PAGE;

    auto& panel = canvas.AddComponent<PlayFabLogin>();
    panel.client = settings.client;
    panel.prefs = settings.prefs;
    panel.clipboard = settings.clipboard;
    panel.deviceId = settings.deviceId;
    // The scene name is handed over as data, so the component needs no knowledge of the board's
    // builder.
    panel.boardScene = BOARD_SCENE_NAME;

    // The signed-in device account.
    {
        View& main = MakePanel(canvas, "MainUI", "Your account",
                               "Signed in on this device. Play on, or keep the account safe.");
        GameObject& m = main.gameObject();
        panel.playerLine = MakeLabel(m, "Player Line", "", 22, colors::GOLD, FontStyle::Bold);
        SetPreferredHeight(panel.playerLine->gameObject(), 40);
        // The hint a new device account gets; it goes once the account has its data.
        GameObject& more = MakeCard(m, "AddMoreInfoAccount");
        SetPreferredHeight(more, 96);
        Text& hint = MakeLabel(more, "Hint",
                               "A guest account lives on this device only. Add an e-mail and a "
                               "password to sign in anywhere.",
                               20, colors::TEXT);
        SetPreferredHeight(hint.gameObject(), 72);
        // The card gets a View of its own so that it can be shown and hidden apart from MainUI;
        // StateJson reads its visibility as "addMoreInfo".
        View& moreView = more.AddComponent<View>();
        moreView.category = CATEGORY;
        moreView.viewName = "AddMoreInfoAccount";
        moreView.Show(false);
        panel.AddMoreInfoAccount = moreView;
        // The page stacks its children in creation order, so the order of these calls is the order
        // of the buttons on screen.
        Bind(MakeButton(m, "Play Button", "PLAY", colors::GOOD, 64), panel,
             &PlayFabLogin::OnClickPlay);
        Bind(MakeButton(m, "Add Login Button", "Add e-mail and password"), panel,
             &PlayFabLogin::OpenAddLogin);
        Bind(MakeButton(m, "Share Button", "Share my referral link"), panel,
             &PlayFabLogin::OnClickShare);
        Bind(MakeButton(m, "Info Button", "Invite friends", colors::SECONDARY), panel,
             &PlayFabLogin::OnClickInfoUI);
        Bind(MakeButton(m, "Log Out Button", "Use another account", colors::SECONDARY), panel,
             &PlayFabLogin::OnClickLogOut);
        panel.shareNotice = MakeLabel(m, "Share Notice", "", 20, colors::GOOD, FontStyle::Bold);
        SetPreferredHeight(panel.shareNotice->gameObject(), 40);
        panel.MainUI = main;
    }
    // E-mail sign-in.
    {
        View& login = MakePanel(canvas, "loginPanel", "Sign in",
                                "Use the e-mail address and password of your account.");
        GameObject& l = login.gameObject();
        panel.field_loginEmail = MakeTextInput(l, "Panel Login Email", "E-mail address");
        panel.field_loginPassword = MakeTextInput(l, "Panel Login Password", "Password", true);
        Bind(MakeButton(l, "Panel Login Button", "LOGIN"), panel, &PlayFabLogin::OnClickLogin);
        Bind(MakeButton(l, "Panel To Sign Up", "No account? Sign up", colors::SECONDARY, 48), panel,
             &PlayFabLogin::OnClickSignUpTextButton);
        // This back button and the one on the registration panel start inactive and are collected
        // in backToMain, so the component can switch them as a group. A further panel that leads
        // back to MainUI has to add its button there too.
        Button& back = MakeButton(l, "Panel Login Back", "Back", colors::SECONDARY, 48);
        Bind(back, panel, &PlayFabLogin::OnClickBackToMain);
        back.gameObject().SetActive(false);
        panel.backToMain.emplace_back(&back.gameObject());
        // Of the six full panels, this is the one the builder itself shows.
        login.Show(false);
        panel.loginPanel = login;
    }
    // Registration.
    {
        View& reg = MakePanel(canvas, "RegPanel", "Create an account",
                              "Pick a user name; your e-mail signs you in.");
        GameObject& r = reg.gameObject();
        panel.field_regUsername = MakeTextInput(r, "Panel Sign Up User Name", "User name");
        panel.field_regEmail = MakeTextInput(r, "Panel Sign Up Email", "E-mail address");
        panel.field_regPassword = MakeTextInput(r, "Panel Sign Up Password", "Password", true);
        Bind(MakeButton(r, "Panel Sign Up Button", "SIGN UP", colors::GOOD), panel,
             &PlayFabLogin::OnClickReg);
        Bind(MakeButton(r, "Panel To Sign In", "Have an account? Sign in", colors::SECONDARY, 48),
             panel, &PlayFabLogin::OnClickSingInText);
        Button& back = MakeButton(r, "Panel Sign Up Back", "Back", colors::SECONDARY, 48);
        Bind(back, panel, &PlayFabLogin::OnClickBackToMain);
        back.gameObject().SetActive(false);
        panel.backToMain.emplace_back(&back.gameObject());
        panel.RegPanel = reg;
    }
    // Credentials for the device account.
    {
        View& add = MakePanel(canvas, "addLoginPanel", "Keep this account",
                              "Add a user name, an e-mail and a password to this account.");
        GameObject& a = add.gameObject();
        panel.field_addUsername = MakeTextInput(a, "Add User Name", "User name");
        panel.field_addEmail = MakeTextInput(a, "Add Email", "E-mail address");
        panel.field_addPassword = MakeTextInput(a, "Add Password", "Password", true);
        Bind(MakeButton(a, "Add Login Submit", "ADD", colors::GOOD), panel,
             &PlayFabLogin::OnClickAddLogin);
        // Back closes this panel directly, without going through PlayFabLogin, and uncovers
        // whatever lies beneath. The handler holds a handle, so a click after the view is
        // destroyed is harmless.
        Handle<View> self(&add);
        MakeButton(a, "Add Login Back", "Back", colors::SECONDARY, 48).onClick.Subscribe([self] {
            if (View* v = self.Get()) {
                v->Hide(false);
            }
        });
        panel.addLoginPanel = add;
    }
    // Referrals.
    {
        View& info = MakePanel(canvas, "InfoPanel", "Invite friends",
                               "A friend who signs up through your link is added to your "
                               "friends.");
        GameObject& i = info.gameObject();
        Bind(MakeButton(i, "Refer Friend Button", "Get my referral link"), panel,
             &PlayFabLogin::OnClickRefFr);
        Bind(MakeButton(i, "Info Back", "Back", colors::SECONDARY, 48), panel,
             &PlayFabLogin::OnClickBackInfoPanel);
        panel.InfoPanel = info;

        View& refer = MakePanel(canvas, "ReferFrPanel", "Your referral link",
                                "Send it to a friend; the link names your account.");
        GameObject& holder = MakeCard(refer.gameObject(), "Canvas");
        SetPreferredHeight(holder, 110);
        // Starts empty; the component writes the link here through the stored handle.
        panel.refLinkText = MakeLabel(holder, "RefLink", "", 20, colors::GOLD);
        SetPreferredHeight(panel.refLinkText->gameObject(), 90);
        // Bound to the same method as MainUI's share button, so a change to OnClickShare affects
        // both panels.
        Bind(MakeButton(refer.gameObject(), "Refer Share Button", "Share"), panel,
             &PlayFabLogin::OnClickShare);
        Bind(MakeButton(refer.gameObject(), "Refer Back", "Back", colors::SECONDARY, 48), panel,
             &PlayFabLogin::OnClickBackReferFr);
        panel.ReferFrPanel = refer;
    }
    // The friends line and the status line, over every panel at the bottom.
    {
        GameObject& strip = MakeElement(canvas, "CanvasLogInLogOut");
        auto* rect = strip.GetComponent<RectTransform>();
        // Vertical anchor 1 is the bottom edge. With the pivot at the strip's own bottom, it spans
        // the full width and covers the lowest 96 units of the canvas.
        rect->SetAnchors({0, 1}, {1, 1});
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {0, FRIENDS_STRIP_HEIGHT};
        strip.AddComponent<Panel>().color = colors::BAR;
        panel.friendListText = MakeLabel(strip, "TextFriendList", "", 20, colors::TEXT);
        panel.friendListText->rect().Stretch(24, 12, 24, 12);
        // As with the hint card, a View of its own lets the strip be shown and hidden separately
        // from the panels.
        View& stripView = strip.AddComponent<View>();
        stripView.category = CATEGORY;
        stripView.viewName = "CanvasLogInLogOut";
        stripView.Show(false);
        panel.CanvasLogInLogOut = stripView;

        GameObject& status = MakeElement(canvas, "Status Room");
        auto* statusRect = status.GetComponent<RectTransform>();
        statusRect->SetAnchors({0, 1}, {1, 1});
        statusRect->pivot = {0.5f, 1};
        // The width is the canvas width less 48, which leaves 24 on each side. The offset is -96 -
        // 8 = -104, so the line's room reaches from 104 to 156 units above the bottom edge and
        // clears the friends strip by 8. Built after the panels, it is drawn over them.
        statusRect->sizeDelta = {-48, 52};
        statusRect->anchoredPosition = {0, -FRIENDS_STRIP_HEIGHT - 8};
        panel.statusLine =
            MakeLabel(status, "Status Line", "", 20, colors::DANGER, FontStyle::Bold);
        panel.statusLine->rect().Stretch();
        // Status messages are filled in at run time, so they are shown literally and not parsed
        // for markup.
        panel.statusLine->richText = false;
    }

    auto& hooks = canvas.AddComponent<SceneHooks>();
    // Shared ownership lets the hooks keep the state object after this function returns. It
    // reaches the panel through a handle and so does not keep it alive.
    auto state = std::make_shared<AccountPanelState>();
    state->panel = panel;
    state->client = settings.client;
    hooks.state = state;
}

void RegisterAccountPanelScene(SceneRegistry& scenes, const AccountPanelSettings& settings) {
    // The lambda holds its own copy of the settings, including the device id, so the caller's
    // struct may go after registration. The pointers in it are copied as pointers, so the services
    // must still exist whenever the scene is built.
    scenes.Register(ACCOUNT_PANEL_SCENE_NAME,
                    [settings](Scene& scene) { BuildAccountPanelScene(scene, settings); });
}

}  // namespace scenes
