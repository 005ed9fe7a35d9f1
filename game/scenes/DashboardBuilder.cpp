/*
 * Builds the dashboard's object tree under an existing view and hands its parts to a
 * DashboardViewController added to that same view. Small helpers make one entry, one scrolling
 * list, one section or one tab page; BuildDashboard puts them together from top to bottom and
 * stores what the controller needs as it goes. Toggles and views are pushed in pairs, so an index
 * means the same tab in both lists. Only once the tree stands is the entry template set, the
 * controller wired, the first tab opened and the unfiltered list chosen.
 */
#include "game/scenes/DashboardBuilder.h"

#include <string>
#include <utility>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/views/SoundPlayer.h"
#include "engine/views/View.h"
#include "game/content/BoardInfo.h"
#include "game/content/SoundNames.h"
#include "game/core/AchievementCheck.h"
#include "game/core/AchievementTracker.h"
#include "game/scenes/UiParts.h"
#include "game/screens/DashboardViewController.h"
#include "game/screens/MainDashTitleHeader.h"
#include "game/screens/MyRewardsViewController.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/TabGroup.h"
#include "game/screens/UIDashboardTile.h"
#include "game/screens/ZoneExpDashUIController.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using engine::views::View;

namespace {

constexpr const char* PAGE_GROUP = "Dashboard Pages";
// Each tab page fills this height, and its parts must add up to it with SPACING between them. The
// main page gives its list 630 - 38 - 10 = 582; a zone page starts from 630 - 50 - 10 = 570 and
// takes off the reward card and one more gap if it has one.
constexpr float PAGES_HEIGHT = 630;
constexpr float FILTER_HEIGHT = 38;
constexpr float ENTRY_HEIGHT = 96;
constexpr float ZONE_HEADER_HEIGHT = 50;
constexpr float ZONE_REWARD_HEIGHT = REWARD_CARD_HEIGHT;
constexpr float SPACING = 10;

namespace look {
inline constexpr Color PINK = Color::Hex(0xd9487a);
inline constexpr Color BLUE = Color::Hex(0x2f6fd6);
inline constexpr Color YELLOW = colors::GOLD;
inline constexpr Color ON_YELLOW = Color::Hex(0x2a2000);
}  // namespace look

// Anchor and pivot are the same point, so `at` runs from a corner of the parent to the same corner
// of the label. Y grows downwards: anchor {0, 1} with {104, -14} puts the label's bottom left
// corner 14 above the parent's bottom edge.
Text& PlaceLabel(GameObject& parent, const std::string& name, float size, Color color,
                 FontStyle style, Vec2 anchor, Vec2 at, Vec2 box) {
    Text& label = MakeLabel(parent, name, "", size, color, style);
    label.settings.overflow = TextOverflow::Ellipsis;
    label.rect().Place(anchor, at, box);
    label.rect().pivot = anchor;
    label.raycastTarget = false;
    return label;
}

// One entry: the card (which slides and fades as the entry appears) over the slot the list
// lays out.
UIDashboardTile& MakeEntry(GameObject& area, TileScreens* screens, views::PopupManager* popups) {
    GameObject& slot = MakeElement(area, "Dash Tile");
    SetPreferredHeight(slot, ENTRY_HEIGHT);
    auto& fade = slot.AddComponent<CanvasGroup>();
    GameObject& body = MakeElement(slot, "Card");
    body.GetComponent<RectTransform>()->Stretch();
    Image& card = body.AddComponent<Image>();
    card.color = colors::CARD;
    card.cornerRadius = 14;
    Button& button = body.AddComponent<Button>();

    GameObject& bar = MakeElement(body, "Color Bar");
    // Across the card, the bar covers x 7 to 13, the picture 20 to 92, and the texts start at 104.
    // The bar is 96 - 28 = 68 high, which leaves 14 at each end, the same as the card's corner
    // radius.
    bar.GetComponent<RectTransform>()->Place({0, 0.5f}, {7, 0}, {6, ENTRY_HEIGHT - 28});
    bar.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    Panel& barPanel = bar.AddComponent<Panel>();
    barPanel.cornerRadius = 3;
    barPanel.raycastTarget = false;

    Image& picture = MakePicture(body, "Picture", {}, {1, 1, 1, 1});
    picture.rect().Place({0, 0.5f}, {20, 0}, {72, 72});
    picture.rect().pivot = {0, 0.5f};

    Text& name =
        PlaceLabel(body, "Name", 18, colors::TEXT, FontStyle::Bold, {0, 0}, {104, 8}, {310, 46});
    name.settings.wrap = true;
    // Name and item share the left column without touching: the name's box ends at 8 + 46 = 54 and
    // the item's begins at 96 - 14 - 22 = 60. A smaller ENTRY_HEIGHT moves the item up but not the
    // name.
    Text& item = PlaceLabel(body, "Item", 15, colors::MUTED, FontStyle::Regular, {0, 1}, {104, -14},
                            {192, 22});
    item.settings.wrap = false;
    Text& level =
        PlaceLabel(body, "Level", 18, colors::GOLD, FontStyle::Bold, {1, 0}, {-14, 10}, {56, 24});
    level.settings.horizontal = HorizontalAlign::Right;
    level.settings.wrap = false;

    // Active while the entry is dimmed; the dimming itself darkens the name and the picture
    // (an overlay over the card would cost a blended pass over every entry).
    GameObject& dim = MakeElement(body, "Dimmed");
    dim.GetComponent<RectTransform>()->Stretch();

    GameObject& status = MakeElement(body, "Status");
    status.GetComponent<RectTransform>()->Place({1, 1}, {-12, -12}, {178, 34});
    status.GetComponent<RectTransform>()->pivot = {1, 1};
    Panel& statusBack = status.AddComponent<Panel>();
    // Half of the pill's height of 34, which makes its ends fully round.
    statusBack.cornerRadius = 17;
    statusBack.raycastTarget = false;
    Text& statusLabel = MakeLabel(status, "Status Text", "", 15, colors::TEXT, FontStyle::Bold);
    statusLabel.settings.horizontal = HorizontalAlign::Center;
    statusLabel.settings.wrap = false;
    statusLabel.settings.overflow = TextOverflow::Ellipsis;
    statusLabel.rect().Stretch(6, 0, 6, 0);
    statusLabel.raycastTarget = false;

    auto& entry = slot.AddComponent<UIDashboardTile>();
    entry.tileNameText = name;
    entry.itemNameText = item;
    entry.levelText = level;
    entry.statusText = statusLabel;
    entry.tileImage = picture;
    entry.colorBar = Handle<Graphic>(&barPanel);
    entry.statusBG = Handle<Graphic>(&statusBack);
    entry.dimmedLayer = dim;
    entry.button = button;
    entry.body = Handle<RectTransform>(body.GetComponent<RectTransform>());
    entry.fade = fade;
    entry.nameColor = colors::TEXT;
    entry.nameColor_dimmed = colors::MUTED;
    entry.textColor_pink = colors::TEXT;
    entry.textColor_blue = colors::TEXT;
    entry.textColor_yellow = look::ON_YELLOW;
    entry.bgspr_pink = look::PINK;
    entry.bgspr_blue = look::BLUE;
    entry.bgspr_yellow = look::YELLOW;
    entry.screens = screens;
    entry.popups = popups;
    return entry;
}

// A clipped, scrolling list filling `height`; the returned object stacks what it lists.
GameObject& MakeList(GameObject& parent, float height, Handle<ScrollArea>& scrollOut) {
    GameObject& area = MakeElement(parent, "Content");
    SetPreferredHeight(area, height);
    area.AddComponent<Clip>();
    ScrollArea& scroll = area.AddComponent<ScrollArea>();
    GameObject& content = MakeElement(area, "List");
    auto* rect = content.GetComponent<RectTransform>();
    // Pinned to the top edge across the full width, with the pivot on that edge, so the list grows
    // downwards as the fitter raises its height. The zero sizeDelta keeps it exactly as wide as
    // the area.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, 0};
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    // The 36 under the last entry matches the height of the bottom fade, so that entry can be
    // scrolled clear of it. Change both together.
    layout.padding = {0, 0, 2, 36};
    layout.spacing = SPACING;
    layout.childForceExpandWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    scroll.content = Handle<RectTransform>(rect);
    AddBottomFade(area, colors::PAGE, 36);
    scrollOut = scroll;
    return content;
}

// An area has no fixed height: its fitter follows the entries stacked in it. It can therefore be
// built empty and filled later without anyone setting a size.
GameObject& MakeSectionArea(GameObject& list, const std::string& name) {
    GameObject& area = MakeElement(list, name);
    auto& layout = area.AddComponent<VerticalLayoutGroup>();
    layout.spacing = SPACING;
    layout.childForceExpandWidth = true;
    area.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    return area;
}

// A page of the tabs, over the whole pages area.
View& MakeTabPage(GameObject& pages, const std::string& name) {
    GameObject& object = MakeElement(pages, name + " Page");
    object.GetComponent<RectTransform>()->Stretch();
    auto& layout = object.AddComponent<VerticalLayoutGroup>();
    layout.spacing = SPACING;
    layout.childForceExpandWidth = true;
    View& view = object.AddComponent<View>();
    view.category = PAGE_GROUP;
    view.viewName = name;
    view.transition = views::Transition::Fade;
    view.showSeconds = 0.2;
    object.SetActive(false);
    return view;
}

// One row feeds two places on the main page: the filter chip and the section's header with its
// tile area. `category` is read only when `hasTitle` is true, so for the shops, which have no
// title, its value has no effect.
struct SectionSpec {
    DashboardViewController::Section section;
    const char* name;
    const char* title;
    const char* hint;
    bool hasTitle;
    CategoryTile::Category category;
};

// The main page's sections, in the order the filter numbers them.
constexpr SectionSpec SECTIONS[] = {
    {DashboardViewController::Section::FOOD, "Food", "Food",
     "Raise every food tile to its top level to earn a title", true, CategoryTile::Category::FOOD},
    {DashboardViewController::Section::FACES, "Faces", "Faces",
     "Raise every faces tile to its top level to earn a title", true,
     CategoryTile::Category::FACES},
    {DashboardViewController::Section::SPACES, "Spaces", "Spaces",
     "Raise every spaces tile to its top level to earn a title", true,
     CategoryTile::Category::SPACES},
    {DashboardViewController::Section::GOODS, "Goods", "Goods",
     "Raise every goods tile to its top level to earn a title", true,
     CategoryTile::Category::GOODS},
    {DashboardViewController::Section::SHOPS, "Shops", "Shops",
     "Goods partners: acquire them to open their pages", false, CategoryTile::Category::GOODS},
};

// A section's header: its name, and either the earned title's badge or the hint.
GameObject& MakeSectionHeader(GameObject& list, const SectionSpec& spec,
                              MainDashTitleHeader** titleOut) {
    // Both states of the header are built at once in the same spot: the hint, shown first, and the
    // badge with the earned title, hidden. MainDashTitleHeader is given all of them, so it can
    // swap them without building anything.
    GameObject& header = MakeElement(list, std::string(spec.name) + " Header");
    SetPreferredHeight(header, 58);
    Text& title = MakeLabel(header, "Title", spec.title, 22, colors::TEXT, FontStyle::Bold);
    title.settings.wrap = false;
    title.rect().Place({0, 0}, {2, 4}, {200, 28});
    title.rect().pivot = {0, 0};
    Text& hint = MakeLabel(header, "Default Text", spec.hint, 14, colors::MUTED);
    hint.settings.wrap = false;
    hint.settings.overflow = TextOverflow::Ellipsis;
    hint.rect().Place({0, 0}, {2, 32}, {488, 22});
    hint.rect().pivot = {0, 0};
    *titleOut = nullptr;
    // A section without a title keeps just its hint, and the caller can tell from the null left in
    // `titleOut`.
    if (!spec.hasTitle) {
        return header;
    }
    const char* badgeName = AchievementTracker::DefaultSpriteNameOf(
        AchievementCheck::CategoryToAchievementTitle(spec.category));
    Image& badgePicture = MakePicture(header, "Icon", {AchievementTracker::TITLES_ATLAS, badgeName},
                                      Color{1, 1, 1, 1});
    badgePicture.rect().Place({0, 0}, {0, 26}, {32, 32});
    badgePicture.rect().pivot = {0, 0};
    GameObject& badge = badgePicture.gameObject();
    Text& earned = MakeLabel(header, "Title Text", "", 16, colors::GOLD, FontStyle::Bold);
    earned.settings.wrap = false;
    earned.rect().Place({0, 0}, {36, 32}, {400, 22});
    earned.rect().pivot = {0, 0};
    auto& titleHeader = header.AddComponent<MainDashTitleHeader>();
    titleHeader.icon = badge;
    titleHeader.titleText = earned;
    titleHeader.defaultText = hint.gameObject();
    titleHeader.category = spec.category;
    badge.SetActive(false);
    earned.gameObject().SetActive(false);
    *titleOut = &titleHeader;
    return header;
}

}  // namespace

void BuildDashboard(BoardUi& ui, views::PopupManager& popups, const DashboardWiring& wiring) {
    // Without navigation or its dashboard view nothing is built and `ui.dashboard` keeps the value
    // it had, so callers must allow for that.
    View* dashboardView = ui.navigation != nullptr ? ui.navigation->view_DashBoard.Get() : nullptr;
    if (dashboardView == nullptr) {
        return;
    }
    GameObject& page = dashboardView->gameObject();
    // Copied into the click handlers as a plain pointer, so the navigation manager must live as
    // long as the page's buttons can be pressed.
    NavigationManager* n = ui.navigation;
    auto& controller = page.AddComponent<DashboardViewController>();
    controller.screens = wiring.screens;
    controller.openMyRewards = [n] { n->OpenMyRewards(); };

    {
        GameObject& row = MakeRow(page, "Header Row", 52);
        Button& close = MakeButton(row, "Back", "Back", colors::SECONDARY, 52);
        SetPreferredWidth(close.gameObject(), 110);
        close.onClick.Subscribe([n] {
            views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_BACK);
            n->HandleBackButton();
        });
        Text& title = MakeLabel(row, "Title", "Dashboard", 30, colors::TEXT, FontStyle::Bold);
        title.settings.wrap = false;
        title.settings.overflow = TextOverflow::Ellipsis;
        SetFlexibleWidth(title.gameObject());
        Text& name = MakeLabel(row, "User Name", "", 20, colors::GOLD, FontStyle::Bold);
        // With rich text off, markup in a player's name is shown as typed and can't restyle the
        // header.
        name.richText = false;
        name.settings.horizontal = HorizontalAlign::Right;
        name.settings.wrap = false;
        name.settings.overflow = TextOverflow::Ellipsis;
        SetPreferredWidth(name.gameObject(), 140);
        controller.nameField = name;
    }
    {
        GameObject& row = MakeRow(page, "Wallet Row", 46, 10);
        Text& money = MakeLabel(row, "Money", "Q$ 0", 24, colors::GOLD, FontStyle::Bold);
        money.settings.wrap = false;
        SetFlexibleWidth(money.gameObject());
        controller.moneyField = money;
        Button& rewards = MakeButton(row, "My Rewards", "My Rewards", colors::SECONDARY, 46);
        SetPreferredWidth(rewards.gameObject(), 138);
        controller.btn_MyRewards = rewards;
        Button& token = MakeButton(row, "Change Token", "Change Token", colors::SECONDARY, 46);
        SetPreferredWidth(token.gameObject(), 158);
        controller.btn_ChangeToken = token;
        for (Button* b : {&rewards, &token}) {
            if (Transform* label = b->transform().Find("Label")) {
                label->gameObject().GetComponent<Text>()->settings.fontSize = 17;
            }
            b->onClick.Subscribe(
                [] { views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK); });
        }
    }

    GameObject& tabRow = MakeRow(page, "Tabs", 44, 6);
    auto& tabToggles = tabRow.AddComponent<ToggleGroup>();
    GameObject& pages = MakeElement(page, "Pages");
    SetPreferredHeight(pages, PAGES_HEIGHT);
    auto& tabs = page.AddComponent<TabGroup>();
    controller.tabs = tabs;

    // Tab 0: the main board.
    {
        tabs.toggles.emplace_back(MakeChoiceTab(tabRow, "Tab Main", "Main", tabToggles, 16));
        View& mainPage = MakeTabPage(pages, "Main");
        tabs.views.emplace_back(mainPage);
        GameObject& filterRow = MakeRow(mainPage.gameObject(), "Filter", FILTER_HEIGHT, 5);
        auto& chips = filterRow.AddComponent<ToggleGroup>();
        // Chip 0 stands for all sections and the others follow the table, so row 0, the food
        // section, has chip 1. Reordering SECTIONS changes what the filter's numbers mean.
        controller.filterChips.emplace_back(
            MakeChoiceTab(filterRow, "Filter All", "All", chips, 14));
        for (const SectionSpec& spec : SECTIONS) {
            controller.filterChips.emplace_back(
                MakeChoiceTab(filterRow, std::string("Filter ") + spec.name, spec.name, chips, 14));
        }
        GameObject& list = MakeList(mainPage.gameObject(), PAGES_HEIGHT - FILTER_HEIGHT - SPACING,
                                    controller.scrollAreas[0]);
        std::size_t titles = 0;
        for (const SectionSpec& spec : SECTIONS) {
            MainDashTitleHeader* title = nullptr;
            GameObject& header = MakeSectionHeader(list, spec, &title);
            // Headers and tile areas are filed under the section's enum value, not the row's
            // position in the table, so that value has to fit the controller's arrays.
            const auto s = static_cast<std::size_t>(spec.section);
            controller.headers[s] = header;
            controller.layoutGrps[s] = MakeSectionArea(list, std::string(spec.name) + " Tiles");
            // Titles are packed without gaps: `titles` advances only for sections that have one,
            // and the size test drops any that would not fit.
            if (title != nullptr && titles < controller.dashTitles.size()) {
                controller.dashTitles[titles++] = title;
            }
        }
    }
    // Tabs 1-4: the zones, in the boards' order.
    for (const BoardInfo& board : BOARDS) {
        if (board.isMain()) {
            continue;
        }
        // Tab 1 is zone 0, hence the minus one; the main board has already been skipped. Toggles
        // and views are appended in the order of BOARDS while the arrays go by `dashboardTab`, so
        // the zones must stand in BOARDS in the order of their tabs.
        const auto index = static_cast<std::size_t>(board.dashboardTab - 1);
        const std::string zoneName(board.fullName);
        // The tab shows the first word of the full name, so "Blue Hill" would become "Blue". A
        // name without a space is kept whole, since `find` then returns npos and `substr` takes
        // everything.
        const std::string shortName =
            board.slug == "art" ? "Arts" : zoneName.substr(0, zoneName.find(' '));
        tabs.toggles.emplace_back(
            MakeChoiceTab(tabRow, "Tab " + shortName, shortName, tabToggles, 16));
        View& zonePage = MakeTabPage(pages, shortName);
        tabs.views.emplace_back(zonePage);
        GameObject& object = zonePage.gameObject();
        auto& zone = object.AddComponent<ZoneExpDashUIController>();
        zone.boardSlug = std::string(board.slug);
        Text& header = MakeLabel(object, "Zone Header", "", 18, colors::GOLD, FontStyle::Bold);
        SetPreferredHeight(header.gameObject(), ZONE_HEADER_HEIGHT);
        zone.zoneheader = header;
        float listHeight = PAGES_HEIGHT - ZONE_HEADER_HEIGHT - SPACING;
        if (wiring.makeRewardEntry) {
            RewardItem& reward = wiring.makeRewardEntry(object);
            reward.gameObject().SetName("Zone Reward");
            SetPreferredHeight(reward.gameObject(), ZONE_REWARD_HEIGHT);
            // Copied so that the handler has a function of its own: `wiring` only refers to the
            // caller's object, which may be gone when the reward is pressed.
            auto open = wiring.openReward;
            reward.openReward = [open](const Reward& r) {
                // An unlocked entry whose reward has not arrived yet opens nothing.
                if (open && !r.rewardKey.empty()) {
                    open(r);
                }
            };
            if (Transform* locked = reward.transform().Find("Lock/Locked")) {
                locked->gameObject().GetComponent<Text>()->settings.horizontal =
                    HorizontalAlign::Center;
            }
            reward.SetDefaultLook(zoneName);
            reward.SetLocked(true);
            zone.zoneRewardUI = reward;
            listHeight -= ZONE_REWARD_HEIGHT + SPACING;
        }
        // Place 0 of the scroll areas belongs to the main page, so zone 0 takes place 1. The list
        // gets the height left by the header and, where there is one, the reward entry.
        GameObject& list = MakeList(object, listHeight, controller.scrollAreas[index + 1]);
        controller.zoneLayoutGrps[index] = MakeSectionArea(list, "Zone Tiles");
        controller.zoneCtrllers[index] = zone;
    }

    TileScreens* screens = wiring.screens;
    views::PopupManager* manager = &popups;
    // The template is called after this function has returned, so it captures plain pointers by
    // value and no reference to a local. The tile screens and the popup manager must outlive its
    // use.
    controller.p_ExpDashTile = [screens, manager](GameObject& area) -> UIDashboardTile& {
        return MakeEntry(area, screens, manager);
    };
    // Wiring waits until the fields above are filled, and the opening tab and filter are chosen
    // after it. `ui.dashboard` is set last, so this function never exposes a half-built page.
    controller.Wire();
    tabs.SwitchToTab(DashboardViewController::MAIN_TAB);
    controller.FilterMainDashboard(0);
    ui.dashboard = &controller;
}

}  // namespace scenes
