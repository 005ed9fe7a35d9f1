/*
 * Fills the board's existing account page with labels, switches and buttons, builds a separate
 * document page, and ties both to one AccountUIController. The controls are made first and then
 * handed to the controller, which is switched on once its wiring is complete. No click or toggle
 * handler is subscribed here; the controller receives the controls and services to work with. The
 * navigation manager, its account view and the views root must already be set in the BoardUi,
 * since they are dereferenced unchecked.
 */
#include "game/scenes/AccountPageBuilder.h"

#include "engine/core/Scene.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "game/backend/FrontBackInterface.h"
#include "game/scenes/BoardUiBuilder.h"
#include "game/scenes/UiParts.h"
#include "game/screens/AccountUIController.h"
#include "game/screens/DocumentDisplayer.h"
#include "game/screens/NavigationManager.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using engine::views::View;

namespace {

// The document page: a scrolling label under the top bar.
DocumentDisplayer& BuildDocumentPage(GameObject& viewsRoot) {
    View& view =
        MakePage(viewsRoot, "Document View", NavigationManager::DUMP_VIEW_GROUP,
                 AccountUIController::DOC_VIEW, TOP_BAR_HEIGHT, views::Transition::SlideFromRight);
    // The viewport has a fixed height and clips its child; the body made below may grow longer
    // than it and is what the ScrollArea moves.
    GameObject& area = MakeElement(view.gameObject(), "Content");
    SetPreferredHeight(area, 760);
    Panel& viewport = area.AddComponent<Panel>();
    viewport.color = colors::CARD;
    viewport.cornerRadius = 16;
    area.AddComponent<Clip>();
    ScrollArea& scroll = area.AddComponent<ScrollArea>();
    GameObject& content = MakeElement(area, "Document Body");
    auto* rect = content.GetComponent<RectTransform>();
    // Anchored along the viewport's top edge with a width delta of 0, the body is as wide as the
    // viewport and grows downward. Its height starts at 0 and comes from the fitter below, which
    // takes the layout's preferred height; without it there would be no length to scroll.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, 0};
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.padding = {20, 20, 16, 16};
    layout.childForceExpandWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    scroll.content = Handle<RectTransform>(rect);
    Text& label = MakeLabel(content, "Document", "", 20, colors::TEXT);
    // The document is shown literally, so tag-like text in it is not read as markup.
    label.richText = false;
    // Placed on the view's own object, because BuildAccountPage finds the page's View through the
    // displayer's object.
    auto& displayer = view.gameObject().AddComponent<DocumentDisplayer>();
    displayer.Document = label;
    displayer.TermsOfService = QuorvaleTermsOfService();
    displayer.PrivacyPolicy = QuorvalePrivacyPolicy();
    return displayer;
}

}  // namespace

AccountUIController& BuildAccountPage(BoardUi& ui, BackendComms::FrontBackInterface& backend,
                                      PreferenceStore* prefs, UrlOpener* urlOpener) {
    NavigationManager& nav = *ui.navigation;
    GameObject& page = nav.view_Account->gameObject();

    Text& identity = MakeLabel(page, "Identity", "", 20, colors::MUTED);
    // The text is filled in at run time, so it is shown as it stands and not parsed for markup.
    identity.richText = false;
    SetPreferredHeight(identity.gameObject(), 56);

    GameObject& sound = MakeCard(page, "Settings");
    Text& heading =
        MakeLabel(sound, "Heading", "Sound and alerts", 22, colors::TEXT, FontStyle::Bold);
    SetPreferredHeight(heading.gameObject(), 32);
    Toggle& sfx = MakeToggle(sound, "Effects", "Sound effects", true);
    Toggle& music = MakeToggle(sound, "Music", "Music", true);
    Toggle& notifs = MakeToggle(sound, "Notifications", "Notifications", true);
    Toggle& social = MakeToggle(sound, "Social Link", "Link a social account", false);

    GameObject& docs = MakeRow(page, "Documents", 52);
    Button& terms = MakeButton(docs, "Terms", "Terms", colors::SECONDARY, 52);
    SetFlexibleWidth(terms.gameObject());
    Button& privacy = MakeButton(docs, "Privacy", "Privacy", colors::SECONDARY, 52);
    SetFlexibleWidth(privacy.gameObject());
    Button& support = MakeButton(docs, "Support", "Support", colors::SECONDARY, 52);
    SetFlexibleWidth(support.gameObject());

    Button& logout = MakeButton(page, "Sign Out", "Sign out", colors::DANGER, 56);

    Text& version = MakeLabel(page, "Version", "", 18, colors::MUTED);
    version.settings.horizontal = HorizontalAlign::Center;
    SetPreferredHeight(version.gameObject(), 32);

    DocumentDisplayer& displayer = BuildDocumentPage(*ui.viewsRoot);
    displayer.nav = nav;

    GameObject& object = nav.gameObject().scene().CreateObject("Account UI Controller");
    // The object stays inactive until all fields below are set, so nothing that runs on activation
    // meets a half-wired controller. Set any new field before the SetActive(true) at the end.
    object.SetActive(false);
    auto& controller = object.AddComponent<AccountUIController>();
    controller.SfxEnabled = sfx;
    controller.MusicEnabled = music;
    controller.NotifsEnabled = notifs;
    controller.SocialLinked = social;
    controller.LogoutButton = logout;
    controller.TOSButton = terms;
    controller.PrivacyPolicyButton = privacy;
    controller.SupportButton = support;
    controller.VersionNumber = version;
    controller.playerIDDisplay = identity;
    controller.docView = Handle<View>(displayer.gameObject().GetComponent<View>());
    controller.docDisplayer = displayer;
    controller.backend = backend;
    controller.nav = nav;
    // Both pointers are passed on as given, with no null check here.
    controller.prefs = prefs;
    controller.urlOpener = urlOpener;
    controller.appVersion = BackendComms::FrontBackInterface::AppVersion();
    object.SetActive(true);
    return controller;
}

}  // namespace scenes
