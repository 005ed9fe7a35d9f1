/*
 * Assembles the board scene's navigation interface and hands its pieces to one NavigationManager.
 * BuildBoardUi makes the canvas, the HUD area and the pages, then the two bars and an input
 * blocker, and last a separate canvas for popups. The bars' buttons hold a pointer to the manager
 * and call it only when clicked, so they can be built before its fields are filled. Canvas sorting
 * orders keep the layers apart: 0 for the pages, 100 for the bars, 200 for the blocker and 1000
 * for the popups.
 */
#include "game/scenes/BoardUiBuilder.h"

#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/NamedButton.h"
#include "engine/views/PopupManager.h"
#include "engine/views/SoundPlayer.h"
#include "game/content/SoundNames.h"
#include "game/scenes/UiParts.h"
#include "game/screens/NavigationManager.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using engine::views::View;

namespace {

constexpr const char* BOTTOM_BAR_CATEGORY = "Bottom Bar";
constexpr const char* TOP_BAR_CATEGORY = "Top Bar";

// Gives a button a category and name of its own, apart from its visible label. It adds a component
// on every call, so call it once per button.
void Name(Button& button, const char* category, std::string name) {
    auto& named = button.gameObject().AddComponent<views::NamedButton>();
    named.category = category;
    named.buttonName = std::move(name);
}

// A main page's title and the line under it; the screen's own content goes below.
void AddPageHeading(GameObject& page, const std::string& title, const std::string& blurb,
                    const std::string& empty) {
    Text& heading = MakeLabel(page, "Title", title, 34, colors::TEXT, FontStyle::Bold);
    SetPreferredHeight(heading.gameObject(), 44);
    Text& line = MakeLabel(page, "Blurb", blurb, 20, colors::MUTED);
    SetPreferredHeight(line.gameObject(), 56);
    GameObject& body = MakeCard(page, "Content");
    SetPreferredHeight(body, 320);
    // The line shown while there is nothing to list: 280 high in a card of 320, which leaves 40
    // over.
    Text& none = MakeLabel(body, "Empty", empty, 20, colors::MUTED);
    none.settings.horizontal = HorizontalAlign::Center;
    SetPreferredHeight(none.gameObject(), 280);
}

// Pointers into the bar just built, for wiring the manager; the scene owns the objects.
struct TopBarParts {
    GameObject* bar = nullptr;
    GameObject* mainGameUI = nullptr;
    GameObject* back = nullptr;
    Text* header = nullptr;
    GameObject* storeUI = nullptr;
};

// Both Back buttons, the bar's and the store's, run the same `back`, after the same sound.
TopBarParts BuildTopBar(GameObject& canvas, const std::function<void()>& back) {
    TopBarParts parts;
    GameObject& bar = MakeElement(canvas, "Top Bar");
    auto* rect = bar.GetComponent<RectTransform>();
    // Anchor y 0 is the top edge here and y 1 the bottom. The anchors span the full width, so a
    // sizeDelta x of 0 means as wide as the parent, while y is the height itself.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, TOP_BAR_HEIGHT};
    auto& barCanvas = bar.AddComponent<Canvas>();
    barCanvas.overrideSorting = true;
    barCanvas.sortingOrder = 100;
    bar.AddComponent<Panel>().color = colors::BAR;
    parts.bar = &bar;

    GameObject& hud = MakeElement(bar, "Main Game UI");
    hud.GetComponent<RectTransform>()->Stretch();
    parts.mainGameUI = &hud;

    Button& backButton = MakeButton(bar, "Back", "Back", colors::SECONDARY, 52);
    backButton.gameObject().GetComponent<RectTransform>()->Place({0, 0.5f}, {16, 0}, {110, 52});
    // `back` is captured by value: the caller passes a temporary function object that is gone once
    // this builder returns.
    backButton.onClick.Subscribe([back] {
        views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_BACK);
        back();
    });
    Name(backButton, TOP_BAR_CATEGORY, "Back");
    parts.back = &backButton.gameObject();

    Text& header = MakeLabel(bar, "Header Text", "", 28, colors::TEXT, FontStyle::Bold);
    header.settings.horizontal = HorizontalAlign::Center;
    // The header has a single line, so a long title is cut with an ellipsis instead of wrapping
    // out of the bar.
    header.settings.wrap = false;
    header.settings.overflow = TextOverflow::Ellipsis;
    // Clears the Back button, which ends at 16 + 110 = 126, by 10. The equal inset on the right
    // keeps the text centred on the bar.
    header.rect().Stretch(136, 0, 136, 0);
    parts.header = &header;

    GameObject& store = MakeElement(bar, "Store UI");
    store.GetComponent<RectTransform>()->Stretch();
    Button& storeBack = MakeButton(store, "Back", "Back", colors::SECONDARY, 52);
    storeBack.gameObject().GetComponent<RectTransform>()->Place({0, 0.5f}, {16, 0}, {110, 52});
    storeBack.onClick.Subscribe([back] {
        views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_BACK);
        back();
    });
    Text& storeTitle = MakeLabel(store, "Store Title", "Store", 28, colors::GOLD, FontStyle::Bold);
    storeTitle.settings.horizontal = HorizontalAlign::Center;
    storeTitle.rect().Stretch(136, 0, 136, 0);
    parts.storeUI = &store;
    return parts;
}

void BuildBottomBar(GameObject& canvas, NavigationManager& nav) {
    GameObject& bar = MakeElement(canvas, "Bottom Bar");
    auto* rect = bar.GetComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, BOTTOM_BAR_HEIGHT};
    auto& barCanvas = bar.AddComponent<Canvas>();
    barCanvas.overrideSorting = true;
    barCanvas.sortingOrder = 100;
    bar.AddComponent<Panel>().color = colors::BAR;
    auto& layout = bar.AddComponent<HorizontalLayoutGroup>();
    layout.padding = {12, 12, 14, 14};
    layout.spacing = 10;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = true;
    // The handlers keep this pointer, so the manager must live as long as the buttons; both belong
    // to the same scene.
    NavigationManager* n = &nav;
    // Each label is also the button's object name and its NamedButton name, so changing the text
    // here changes all three. The rows' order is the order along the bar.
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"Friends", [n] { n->GoToFriendList(); }},
        {"Store", [n] { n->GoToStore(); }},
        {"Dashboard", [n] { n->GoToExperienceDashboard(); }},
        {"Account", [n] { n->GoToMyAccount(); }},
    };
    for (const auto& [label, go] : buttons) {
        Button& button = MakeButton(bar, label, label, colors::SECONDARY, 64);
        SetFlexibleWidth(button.gameObject());
        // The smaller font and narrow side insets help the words fit when four buttons share the
        // width. If the button has no child called "Label", its text keeps the default look.
        if (Transform* text = button.transform().Find("Label")) {
            text->gameObject().GetComponent<Text>()->settings.fontSize = 17;
            text->gameObject().GetComponent<RectTransform>()->Stretch(2, 0, 2, 0);
        }
        // A copy of its own for the handler: the table is local and gone by the time of a click,
        // and a structured binding cannot be captured by a lambda before C++20.
        auto action = go;
        button.onClick.Subscribe([action] {
            views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
            action();
        });
        Name(button, BOTTOM_BAR_CATEGORY, label);
    }
}

}  // namespace

BoardUi BuildBoardUi(Scene& scene, views::PopupManager& popups) {
    BoardUi ui;
    GameObject& canvas = scene.CreateObject("Board UI");
    CreateCanvas(canvas, 0);
    ui.canvas = &canvas;

    GameObject& navObject = scene.CreateObject("Navigation Manager");
    // Switched off before the component is added and on again only after its fields are set below,
    // so the manager never becomes active with its references still null.
    navObject.SetActive(false);
    NavigationManager& nav = navObject.AddComponent<NavigationManager>();
    ui.navigation = &nav;
    NavigationManager* n = &nav;

    GameObject& boardHud = MakeElement(canvas, "Board HUD");
    boardHud.GetComponent<RectTransform>()->Stretch(0, TOP_BAR_HEIGHT, 0, BOTTOM_BAR_HEIGHT);
    ui.boardHudRoot = &boardHud;

    // Made after the board's HUD so that the pages lie over it. The area leaves out only the
    // bottom bar; each page sets its own distance from the top.
    GameObject& viewsRoot = MakeElement(canvas, "Views");
    viewsRoot.GetComponent<RectTransform>()->Stretch(0, 0, 0, BOTTOM_BAR_HEIGHT);
    ui.viewsRoot = &viewsRoot;

    View& friends = MakePage(viewsRoot, "Friends View", NavigationManager::NAV_VIEW_GROUP,
                             NavigationManager::FRIENDS_VIEW, TOP_BAR_HEIGHT,
                             views::Transition::SlideFromRight);
    AddPageHeading(friends.gameObject(), "Friends", "Players you know on Quorvale.",
                   "No friends yet. Link your account to find them here.");
    View& store =
        MakePage(viewsRoot, "Store View", NavigationManager::NAV_VIEW_GROUP,
                 NavigationManager::STORE_VIEW, TOP_BAR_HEIGHT, views::Transition::SlideFromRight);
    // The store's catalogue and tokens are built onto the page by BuildRewardsStore.
    ui.storeView = &store;
    // Passes 0 where the other pages pass TOP_BAR_HEIGHT, so this page takes the full height down
    // to the bottom bar.
    View& dashboard =
        MakePage(viewsRoot, "Dashboard View", NavigationManager::NAV_VIEW_GROUP,
                 NavigationManager::DASHBOARD_VIEW, 0, views::Transition::SlideFromBottom);
    // The dashboard's header, tabs and pages are built onto the page by BuildDashboard.
    View& account = MakePage(viewsRoot, "Account Settings View", NavigationManager::DUMP_VIEW_GROUP,
                             NavigationManager::ACCOUNT_VIEW, TOP_BAR_HEIGHT,
                             views::Transition::SlideFromRight);
    // Its controls come from the account page's builder.
    SetPreferredHeight(
        MakeLabel(account.gameObject(), "Title", "Your account", 34, colors::TEXT, FontStyle::Bold)
            .gameObject(),
        44);

    const TopBarParts top = BuildTopBar(canvas, [n] { n->HandleBackButton(); });
    ui.mainGameUI = top.mainGameUI;
    BuildBottomBar(canvas, nav);

    // Fully transparent and as large as the canvas. At order 200 it lies over the bars as well as
    // the pages, yet under the popups. It starts inactive, so input passes until it is switched
    // on.
    GameObject& blocker = MakeElement(canvas, "Navigation Input Blocker");
    blocker.GetComponent<RectTransform>()->Stretch();
    auto& blockerCanvas = blocker.AddComponent<Canvas>();
    blockerCanvas.overrideSorting = true;
    blockerCanvas.sortingOrder = 200;
    blocker.AddComponent<InputBlocker>().color = {0, 0, 0, 0};
    blocker.SetActive(false);

    // Whatever the manager refers to is assigned here, ahead of its activation; a new page or bar
    // part belongs above that call too.
    nav.view_Friends = friends;
    nav.view_Store = store;
    nav.view_DashBoard = dashboard;
    nav.view_Account = account;
    nav.inputBlocker = blocker;
    nav.topBar = top.bar;
    nav.mainGameUI = top.mainGameUI;
    nav.headerText = top.header;
    nav.storeUI = top.storeUI;
    nav.backButton = top.back;
    navObject.SetActive(true);

    // A canvas of its own, outside the board's, so popups do not depend on whether the board's
    // canvas is active.
    GameObject& popupRoot = scene.CreateObject("Popups");
    CreateCanvas(popupRoot, 1000);
    popups.SetRoot(popupRoot);
    return ui;
}

}  // namespace scenes
