/*
 * Assembles the object trees for the player's rewards list, the store with its two tabs, the item
 * details page and the swipe popup, then hands the finished widgets to their controllers as fields
 * and callbacks. The list and store controllers receive functions that build one entry each, so no
 * card or token is created while the pages are being built. Taps leave a page through callbacks
 * that reach the navigation manager, the token handler or the details view. The details page has
 * to exist before the store page, because the store's callback holds on to both its view and its
 * component. The level-3 screen's use panels are wired first, and they need that screen to be in
 * place already.
 */
#include "game/scenes/RewardsStoreBuilder.h"

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/views/NamedButton.h"
#include "engine/views/PopupManager.h"
#include "engine/views/SoundPlayer.h"
#include "game/content/SoundNames.h"
#include "game/player/Reward.h"
#include "game/scenes/BoardPopups.h"
#include "game/scenes/UiParts.h"
#include "game/screens/FirstTokenScreenHandler.h"
#include "game/screens/MyRewardsViewController.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/RewardUseUIController.h"
#include "game/screens/StoreViews.h"
#include "game/screens/TabGroup.h"
#include "game/screens/TileContentView.h"
#include "game/screens/ViewNames.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using engine::views::View;

namespace {

constexpr const char* DETAILS_VIEW = view_names::STORE_ITEM_DETAILS;
// The store's two pages, switched by its tabs.
constexpr const char* STORE_PAGES = "Store Pages";
// Both tab pages stretch over this one height, so the contents of each have to add up to no more
// than 560.
constexpr float STORE_PAGES_HEIGHT = 560;

// A clipped, scrolling list of `height` whose returned object stacks the entries.
GameObject& MakeScrollList(GameObject& parent, const std::string& name, float height) {
    // Two objects are involved: the outer area keeps the fixed height and clips, while the inner
    // "List" grows with its entries and is moved by the scroll area. The inner one is returned, so
    // anything a caller adds is stacked and scrolls. Children added to the outer area, such as the
    // fade, stay still.
    GameObject& area = MakeElement(parent, name);
    SetPreferredHeight(area, height);
    Panel& viewport = area.AddComponent<Panel>();
    viewport.color = colors::PAGE;
    area.AddComponent<Clip>();
    ScrollArea& scroll = area.AddComponent<ScrollArea>();
    GameObject& content = MakeElement(area, "List");
    auto* rect = content.GetComponent<RectTransform>();
    // The anchors span the full width at the top edge and the pivot sits on that edge, so the list
    // is as wide as the viewport and gains height downwards. With a zero size delta the height
    // comes entirely from the size fitter below, which needs the layout group's preferred size to
    // work from.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, 0};
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.padding = {0, 0, 4, 4};
    layout.spacing = 10;
    layout.childForceExpandWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    scroll.content = Handle<RectTransform>(rect);
    // A fade over the bottom edge, drawn over the entries, says the list goes on below.
    AddBottomFade(area, colors::PAGE, 32);
    return content;
}

// A stacking area inside a list, for one section's entries.
GameObject& MakeSection(GameObject& list, const std::string& name) {
    // The section fits its own height to its entries, and the list around it stacks sections and
    // headings by their heights. Adding an entry to one section therefore pushes down whatever
    // follows it, and an empty section takes no entry space.
    GameObject& area = MakeElement(list, name);
    auto& layout = area.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10;
    layout.childForceExpandWidth = true;
    area.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    return area;
}

// Places a single-line label whose `at` is the offset of its top-left corner from the parent's
// top-left corner, because anchor and pivot are both {0, 0}. Text wider than `box` ends in an
// ellipsis instead of wrapping. The label is returned so that a caller can loosen these settings,
// as PlaceCardName does.
Text& PlaceLabel(GameObject& parent, const std::string& name, const std::string& text, float size,
                 Color color, FontStyle style, Vec2 at, Vec2 box) {
    Text& label = MakeLabel(parent, name, text, size, color, style);
    label.settings.wrap = false;
    label.settings.overflow = TextOverflow::Ellipsis;
    label.rect().Place({0, 0}, at, box);
    label.rect().pivot = {0, 0};
    return label;
}

// A card's name: two lines at the card's type, smaller type only for a name two lines cannot
// hold, cut with "..." only past the smallest.
constexpr float CARD_NAME_SIZE = 21;
constexpr float CARD_NAME_SMALLEST = 16;
constexpr float CARD_NAME_HEIGHT = 54;

// Starts from PlaceLabel's single-line settings and turns wrapping back on, limited to two lines.
// The box runs from 8 to 8 + 54 = 62, just above the line that both card types place at 64, so a
// taller name box would run into it. The left edge at 120 clears the picture, which ends at 12 +
// 94 = 106.
Text& PlaceCardName(GameObject& card, float width) {
    Text& name = PlaceLabel(card, "Name", "", CARD_NAME_SIZE, colors::TEXT, FontStyle::Bold,
                            {120, 8}, {width, CARD_NAME_HEIGHT});
    name.settings.wrap = true;
    name.settings.maxLines = 2;
    name.settings.minFontSize = CARD_NAME_SMALLEST;
    name.settings.lineSpacing = 0.95f;
    return name;
}

// The card as a button: a panel under the whole entry that takes the tap.
Button& MakeCardButton(GameObject& area, const std::string& name, float height) {
    // The button is made with an empty caption and its "Label" child is switched off, since the
    // cards lay out their own texts. The lookup is by object name and tolerates a missing child.
    Button& card = MakeButton(area, name, "", colors::CARD, height);
    if (Transform* label = card.transform().Find("Label")) {
        label->gameObject().SetActive(false);
    }
    return card;
}

// Builds one rewards card and returns its RewardItem, with texts and picture still empty.
// MyRewardsViewController keeps this function as its entry factory, so the signature has to go on
// matching `p_RewardsItem`, and `area` is whichever parent the controller passes in.
RewardItem& MakeRewardEntry(GameObject& area) {
    Button& card = MakeCardButton(area, "Reward Item", REWARD_CARD_HEIGHT);
    GameObject& o = card.gameObject();
    auto& item = o.AddComponent<RewardItem>();
    item.button = card;
    // Centres the 94-high picture vertically, so it follows a change of REWARD_CARD_HEIGHT. The
    // text rows use fixed offsets and do not.
    const float pictureTop = (REWARD_CARD_HEIGHT - 94) / 2;
    Image& picture = MakePicture(o, "Picture", {});
    picture.rect().Place({0, 0}, {12, pictureTop}, {94, 94});
    picture.rect().pivot = {0, 0};
    item.rwdImage = picture;
    // The lock covers exactly the picture's box and is created after it, so it is drawn on top. It
    // starts hidden, and the item gets the whole object, which lets backdrop and caption be
    // switched together.
    GameObject& lock = MakeElement(o, "Lock");
    lock.GetComponent<RectTransform>()->Place({0, 0}, {12, pictureTop}, {94, 94});
    lock.GetComponent<RectTransform>()->pivot = {0, 0};
    lock.AddComponent<Panel>().color = colors::SECONDARY;
    MakeLabel(lock, "Locked", "Locked", 16, colors::MUTED).rect().Stretch();
    lock.SetActive(false);
    item.lockImg = lock;
    item.rwdNameDisplay = PlaceCardName(o, 270);
    item.expiryDateDisplay =
        PlaceLabel(o, "Expiry", "", 17, colors::MUTED, FontStyle::Regular, {120, 64}, {270, 22});
    // The tag's bottom edge is at 90 + 28 = 118, so the card has to stay at least that high. A
    // corner radius of 14, half of the 28, gives the tag fully round ends.
    GameObject& tagBox = MakeElement(o, "Tag");
    auto* tagRect = tagBox.GetComponent<RectTransform>();
    tagRect->Place({0, 0}, {120, 90}, {120, 28});
    tagRect->pivot = {0, 0};
    Panel& tagBack = tagBox.AddComponent<Panel>();
    tagBack.color = colors::SECONDARY;
    tagBack.cornerRadius = 14;
    Text& tag = MakeLabel(tagBox, "Tag Text", "", 15, colors::GOLD);
    tag.settings.horizontal = HorizontalAlign::Center;
    tag.settings.wrap = false;
    tag.rect().Stretch();
    item.rewardTagLabel = tag;
    // The item gets the box as well as the text. The text is stretched over the box, so a change
    // to the box's width carries the caption along and keeps it centred.
    item.labelContainer = Handle<RectTransform>(tagRect);
    Text& status = MakeLabel(o, "Status", "", 20, colors::GOOD, FontStyle::Bold);
    status.settings.horizontal = HorizontalAlign::Right;
    status.settings.wrap = false;
    // Anchor and pivot both sit at the middle of the right edge, so the label stays 16 from that
    // edge whatever the card's width. It covers the strip from 116 to 16 before the edge.
    status.rect().Place({1, 0.5f}, {-16, 0}, {100, 30});
    status.rect().pivot = {1, 0.5f};
    item.useStatusLabel = status;
    return item;
}

// The store's counterpart of MakeRewardEntry, kept by StoreMainViewController as `p_StoreItem`.
// The rows under the name end at 88 + 24 = 112, inside the card's height of 124, and the picture
// sits (124 - 94) / 2 = 15 from the top.
UIStoreItem& MakeStoreEntry(GameObject& area) {
    constexpr float HEIGHT = 124;
    Button& card = MakeCardButton(area, "Store Item", HEIGHT);
    GameObject& o = card.gameObject();
    auto& item = o.AddComponent<UIStoreItem>();
    item.button = card;
    Image& picture = MakePicture(o, "Picture", {});
    picture.rect().Place({0, 0}, {12, (HEIGHT - 94) / 2}, {94, 94});
    picture.rect().pivot = {0, 0};
    item.itemImage = picture;
    // Clear of the price at the right (110 wide, 16 from the edge) on the list's cards.
    item.itemNameDisplay = PlaceCardName(o, 236);
    item.partnerNameDisplay =
        PlaceLabel(o, "Partner", "", 17, colors::MUTED, FontStyle::Regular, {120, 64}, {250, 22});
    item.stockDisplay =
        PlaceLabel(o, "Stock", "", 16, colors::MUTED, FontStyle::Italic, {120, 88}, {250, 24});
    Text& price = MakeLabel(o, "Price", "", 22, colors::GOLD, FontStyle::Bold);
    price.settings.horizontal = HorizontalAlign::Right;
    price.settings.wrap = false;
    price.rect().Place({1, 0.5f}, {-16, 0}, {110, 30});
    price.rect().pivot = {1, 0.5f};
    item.itemPriceDisplay = price;
    return item;
}

// Builds one cell of the token grid. The button height of 96 equals the grid's cell height, and
// the contents are fitted to it: the picture covers 6 to 62 and the price, hung from the bottom
// edge, covers 64 to 90. A change of height has to be made in the grid and in its reserved space
// too.
StoreTokenItem& MakeTokenButton(GameObject& area) {
    Button& b = MakeButton(area, "Token", "", colors::CARD, 96);
    GameObject& o = b.gameObject();
    if (Transform* label = b.transform().Find("Label")) {
        label->gameObject().SetActive(false);
    }
    auto& item = o.AddComponent<StoreTokenItem>();
    item.button = b;
    Image& picture = MakePicture(o, "Picture", {});
    picture.rect().Place({0.5f, 0}, {0, 6}, {56, 56});
    picture.rect().pivot = {0.5f, 0};
    // White is the neutral tint, so the token's picture shows in its own colours.
    picture.color = {1, 1, 1, 1};
    item.picture = picture;
    Text& price = MakeLabel(o, "Price", "", 18, colors::GOLD, FontStyle::Bold);
    price.settings.horizontal = HorizontalAlign::Center;
    price.settings.wrap = false;
    price.rect().Place({0.5f, 1}, {0, -6}, {110, 26});
    price.rect().pivot = {0.5f, 1};
    item.label = price;
    return item;
}

// Attaches the category and name by which the button is known, separately from its visible
// caption. The caption can then be reworded without changing the button's identity.
void Name(Button& button, const char* category, std::string name) {
    auto& named = button.gameObject().AddComponent<views::NamedButton>();
    named.category = category;
    named.buttonName = std::move(name);
}

// `name` serves both as the object's name and as its NamedButton name, so renaming one of these
// buttons changes both. The height is fixed at 52, the same as the wallet rows that hold some of
// them.
Button& MakeActionButton(GameObject& parent, const std::string& name, const std::string& label,
                         Color color, const char* category) {
    Button& b = MakeButton(parent, name, label, color, 52);
    Name(b, category, name);
    return b;
}

// Builds the rewards page and leaves its sections empty for the controller to fill. The group and
// view name come from NavigationManager's own constants and have to stay the same on both sides,
// since navigation refers to the page by them.
MyRewardsViewController& BuildRewardsList(BoardUi& ui, NavigationManager& nav,
                                          std::function<void(const Reward&)> openReward) {
    View& view = MakePage(*ui.viewsRoot, "Rewards View", NavigationManager::NAV_VIEW_GROUP,
                          NavigationManager::REWARDS_VIEW, TOP_BAR_HEIGHT,
                          views::Transition::SlideFromRight);
    GameObject& page = view.gameObject();
    Text& title = MakeLabel(page, "Title", "My rewards", 32, colors::TEXT, FontStyle::Bold);
    SetPreferredHeight(title.gameObject(), 42);
    GameObject& row = MakeRow(page, "Wallet Row", 52);
    Text& money = MakeLabel(row, "Wallet", "", 22, colors::GOLD, FontStyle::Bold);
    // The wallet text takes the width left over in the row, which pushes the 190-wide store button
    // to the right end.
    SetFlexibleWidth(money.gameObject());
    Button& toStore =
        MakeActionButton(row, "Reward Store", "Reward Store", colors::ACCENT, "Rewards");
    SetPreferredWidth(toStore.gameObject(), 190);
    GameObject& list = MakeScrollList(page, "Rewards List", 600);
    // The list stacks its children in creation order, so each heading has to be created
    // immediately before its section.
    Text& activeHeading =
        MakeLabel(list, "Active Heading", "Ready to use", 22, colors::TEXT, FontStyle::Bold);
    SetPreferredHeight(activeHeading.gameObject(), 34);
    GameObject& active = MakeSection(list, "Active Rewards");
    Text& inactiveHeading =
        MakeLabel(list, "Inactive Heading", "Used or expired", 22, colors::MUTED, FontStyle::Bold);
    SetPreferredHeight(inactiveHeading.gameObject(), 34);
    GameObject& inactive = MakeSection(list, "Inactive Rewards");

    auto& controller = page.AddComponent<MyRewardsViewController>();
    controller.moneyField = money;
    controller.activeRwdsLayout = active;
    controller.inactiveRwdsLayout = inactive;
    controller.p_RewardsItem = MakeRewardEntry;
    controller.openReward = std::move(openReward);
    // The callback captures a plain pointer, with no check when the button is tapped, so the
    // navigation manager has to live as long as this page.
    NavigationManager* n = &nav;
    toStore.onClick.Subscribe([n] {
        views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
        n->GoToStore();
    });
    return controller;
}

// Builds the details page once, with empty fields. The same page is reused for whichever item was
// tapped: the store's `showDetails` callback brings it up and calls InitFromRewardItemAndData. The
// page keeps the address of `screens` and a pointer to `nav`, so both have to outlive it.
StoreItemDetailsView& BuildDetails(BoardUi& ui, NavigationManager& nav, TileScreens& screens) {
    View& view =
        MakePage(*ui.viewsRoot, "Store Item Details View", NavigationManager::NAV_VIEW_GROUP,
                 DETAILS_VIEW, TOP_BAR_HEIGHT, views::Transition::SlideFromRight);
    GameObject& page = view.gameObject();
    auto& details = page.AddComponent<StoreItemDetailsView>();
    Image& picture = MakePicture(page, "Picture", {});
    SetPreferredHeight(picture.gameObject(), 220);
    details.headerImg = picture;
    Text& brand = MakeLabel(page, "Brand", "", 20, colors::MUTED);
    SetPreferredHeight(brand.gameObject(), 28);
    details.brandNameUIText = brand;
    Text& name = MakeLabel(page, "Reward Name", "", 28, colors::TEXT, FontStyle::Bold);
    SetPreferredHeight(name.gameObject(), 40);
    details.rwdNameUIText = name;
    Text& price = MakeLabel(page, "Price", "", 22, colors::GOLD, FontStyle::Bold);
    SetPreferredHeight(price.gameObject(), 30);
    details.priceUIText = price;
    Text& body = MakeLabel(page, "Description", "", 19, colors::TEXT);
    SetPreferredHeight(body.gameObject(), 110);
    details.bodyUIText = body;
    Text& tnc = MakeLabel(page, "Terms", "", 15, colors::MUTED, FontStyle::Italic);
    SetPreferredHeight(tnc.gameObject(), 70);
    details.tncUIText = tnc;
    Button& unlock = MakeActionButton(page, "Unlock", "UNLOCK", colors::GOOD, "Store");
    details.unlockButton = unlock;
    Button& mine = MakeActionButton(page, "My Rewards", "My rewards", colors::SECONDARY, "Store");
    details.viewRewardsButton = mine;
    details.screens = &screens;
    NavigationManager* n = &nav;
    details.openMyRewards = [n] { n->OpenMyRewards(); };
    return details;
}

// A page of the store's tabs, over the whole pages area.
View& MakeStoreTabPage(GameObject& pages, const std::string& name) {
    // The object is called name + " Page", for example "Rewards Page", while the view is
    // registered under the bare name "Rewards" in the store's own category. That category keeps
    // the tab pages apart from the navigation group that the full pages belong to.
    GameObject& object = MakeElement(pages, name + " Page");
    object.GetComponent<RectTransform>()->Stretch();
    auto& layout = object.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 12;
    layout.childForceExpandWidth = true;
    View& view = object.AddComponent<View>();
    view.category = STORE_PAGES;
    view.viewName = name;
    view.transition = views::Transition::Fade;
    view.showSeconds = 0.2;
    // Each page starts hidden. BuildStorePage opens the first one through the tab group once both
    // exist.
    object.SetActive(false);
    return view;
}

// Fills the existing store view with its wallet row, tabs and pages, then adds the controller.
// `detailsView` and `details` have to be the view and the component of the same page, because a
// tap on an item shows one and fills the other. `tokens` may be null, in which case asking to buy
// a token does nothing.
StoreMainViewController& BuildStorePage(View& storeView, NavigationManager& nav, View& detailsView,
                                        StoreItemDetailsView& details,
                                        FirstTokenScreenHandler* tokens) {
    GameObject& page = storeView.gameObject();
    Text& title = MakeLabel(page, "Title", "Rewards and tokens", 32, colors::TEXT, FontStyle::Bold);
    SetPreferredHeight(title.gameObject(), 42);
    GameObject& row = MakeRow(page, "Wallet Row", 52);
    Text& money = MakeLabel(row, "Wallet", "", 22, colors::GOLD, FontStyle::Bold);
    SetFlexibleWidth(money.gameObject());
    Button& mine = MakeActionButton(row, "My Rewards", "My rewards", colors::ACCENT, "Store");
    SetPreferredWidth(mine.gameObject(), 170);
    // The tabs over the two pages: the reward catalogue and the premium tokens.
    GameObject& tabRow = MakeRow(page, "Tabs", 44, 8);
    auto& tabToggles = tabRow.AddComponent<ToggleGroup>();
    GameObject& pages = MakeElement(page, "Pages");
    SetPreferredHeight(pages, STORE_PAGES_HEIGHT);
    auto& tabs = page.AddComponent<TabGroup>();
    // Toggles and views are matched by position: index 0 is the catalogue, index 1 the tokens. The
    // views are added further down in the same order, and a new tab needs its toggle and its view
    // at the same index.
    tabs.toggles.emplace_back(MakeChoiceTab(tabRow, "Tab Rewards", "Rewards", tabToggles, 18));
    tabs.toggles.emplace_back(
        MakeChoiceTab(tabRow, "Tab Tokens", "Premium tokens", tabToggles, 18));

    View& rewardsPage = MakeStoreTabPage(pages, "Rewards");
    tabs.views.emplace_back(rewardsPage);
    Text& status = MakeLabel(rewardsPage.gameObject(), "Status", "", 19, colors::MUTED);
    SetPreferredHeight(status.gameObject(), 28);
    GameObject& list =
        MakeScrollList(rewardsPage.gameObject(), "Catalogue", STORE_PAGES_HEIGHT - 28 - 12);

    View& tokensPage = MakeStoreTabPage(pages, "Tokens");
    tabs.views.emplace_back(tokensPage);
    Text& tokensHeading = MakeLabel(tokensPage.gameObject(), "Tokens Heading",
                                    "Tokens to play with, yours for good", 20, colors::MUTED);
    SetPreferredHeight(tokensHeading.gameObject(), 30);
    // Four to a row, two rows.
    GameObject& tokenRow = MakeElement(tokensPage.gameObject(), "Premium Tokens");
    // Two rows of 96 with one gap of 10 make 202. Across, four cells of 114 and three gaps of 12
    // make 492. Eight tokens fit, and a ninth would start a third row below the reserved height.
    SetPreferredHeight(tokenRow, 2 * 96 + 10);
    auto& grid = tokenRow.AddComponent<GridLayoutGroup>();
    grid.cellSize = {114, 96};
    grid.spacing = {12, 10};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 4;
    // The catalogue first; the choice then stays as the player left it.
    tabs.SwitchToTab(0);

    auto& store = page.AddComponent<StoreMainViewController>();
    store.moneyField = money;
    store.statusText = status;
    store.btn_MyRewards = mine;
    store.currLayoutGroup = list;
    store.p_StoreItem = MakeStoreEntry;
    store.tokenLayoutGroup = tokenRow;
    store.tabs = tabs;
    store.p_PremTokenItem = MakeTokenButton;
    NavigationManager* n = &nav;
    store.openMyRewards = [n] { n->OpenMyRewards(); };
    // A handle is captured instead of the raw pointer, so the handler is looked up again at each
    // tap. If there is none, the tap makes no sound and opens nothing.
    Handle<FirstTokenScreenHandler> tokenHandler(tokens);
    store.promptBuyToken = [tokenHandler](const TokenData& td) {
        if (FirstTokenScreenHandler* t = tokenHandler.Get()) {
            views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
            t->PromptBuyToken(td);
        }
    };
    Handle<View> detailsHandle(&detailsView);
    Handle<StoreItemDetailsView> detailsComponent(&details);
    store.showDetails = [n, detailsHandle, detailsComponent](const StoreRewardItem& item,
                                                             const RewardData& data) {
        View* v = detailsHandle.Get();
        StoreItemDetailsView* d = detailsComponent.Get();
        // Both halves of the details page have to be there before anything happens, so a failed
        // lookup leaves the player on the store page with no click sound.
        if (v == nullptr || d == nullptr) {
            return;
        }
        views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
        n->ShowOtherView(*v);
        d->InitFromRewardItemAndData(item, data);
    };
    return store;
}

// The swipe popup over every screen: a slider the player drags to its end in front of staff.
GameObject& BuildSwipePopup(GameObject& canvas, RewardUseUIController& panel) {
    GameObject& root = MakeElement(canvas, "Swipe Popup");
    root.GetComponent<RectTransform>()->Stretch();
    // The popup has a canvas of its own with overridden sorting, so its order of 900 decides what
    // it covers and not its place among its siblings. The stretched, half-transparent panel dims
    // the whole screen behind the box.
    auto& layer = root.AddComponent<Canvas>();
    layer.overrideSorting = true;
    layer.sortingOrder = 900;
    root.AddComponent<Panel>().color = {0, 0, 0, 0.6f};
    GameObject& box = MakeElement(root, "Panel");
    // The contents need 36 + 56 + 64 + 52 = 208, three gaps of 18 add 54 and the padding adds 56,
    // which makes 318 of the 330 available. Another row needs a taller box.
    box.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {460, 330});
    Panel& back = box.AddComponent<Panel>();
    back.color = colors::CARD;
    back.cornerRadius = 20;
    auto& layout = box.AddComponent<VerticalLayoutGroup>();
    layout.padding = {28, 28, 28, 28};
    layout.spacing = 18;
    layout.childForceExpandWidth = true;
    Text& title = MakeLabel(box, "Title", "Swipe to redeem", 28, colors::TEXT, FontStyle::Bold);
    title.settings.horizontal = HorizontalAlign::Center;
    SetPreferredHeight(title.gameObject(), 36);
    Text& body = MakeLabel(box, "Body", "Show this to the staff, then swipe all the way across.",
                           20, colors::MUTED);
    body.settings.horizontal = HorizontalAlign::Center;
    SetPreferredHeight(body.gameObject(), 56);

    GameObject& object = MakeElement(box, "Redeem Slider");
    SetPreferredHeight(object, 64);
    Panel& hit = object.AddComponent<Panel>();
    hit.color = colors::SECONDARY;
    hit.cornerRadius = 32;
    GameObject& track = MakeElement(object, "Track");
    auto* trackRect = track.GetComponent<RectTransform>();
    // The track is inset by 32 at each end because the handle's centre travels along it. The knob
    // reaches 28 to either side of its centre, so at both ends it stays 4 inside the rounded bar.
    trackRect->Stretch(32, 0, 32, 0);
    GameObject& fill = MakeElement(track, "Fill");
    auto* fillRect = fill.GetComponent<RectTransform>();
    // Both horizontal anchors are at 0, so the fill starts with no width, and the slider widens it
    // through `fillRect`. Vertically it covers the middle 60 percent of the track, thinner than
    // the knob, which is created later and drawn over it.
    fillRect->SetAnchors({0, 0.2f}, {0, 0.8f});
    fillRect->pivot = {0, 0.5f};
    fillRect->sizeDelta = {0, 0};
    Image& fillImage = fill.AddComponent<Image>();
    fillImage.color = colors::GOOD;
    fillImage.cornerRadius = 10;
    // The fill and the knob let touches through, so a drag that starts on either still lands on
    // the panel of the object that carries the Slider.
    fillImage.raycastTarget = false;
    GameObject& handle = MakeElement(track, "Handle");
    handle.GetComponent<RectTransform>()->Place({0, 0.5f}, {0, 0}, {56, 56});
    handle.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    Image& knob = handle.AddComponent<Image>();
    knob.sprite = {"ui", "circle"};
    knob.color = colors::GOLD;
    knob.raycastTarget = false;
    Slider& slider = object.AddComponent<Slider>();
    slider.fillRect = Handle<RectTransform>(fillRect);
    slider.handleRect = Handle<RectTransform>(handle.GetComponent<RectTransform>());
    slider.trackRect = Handle<RectTransform>(trackRect);
    slider.SetValue(0, false);
    Button& close = MakeButton(box, "Close Swipe", "Close", colors::SECONDARY, 52);
    panel.swipePopup = root;
    panel.swipeSlider = slider;
    panel.swipeClose = close;
    // Hidden until a use panel shows it. This comes last, after the panel has received the popup,
    // its slider and its close button.
    root.SetActive(false);
    return root;
}

// The level-3 screen's use panels reach the platform and share one swipe popup. Answers the
// code panel (null without that screen).
RewardUseUIController* WireUsePanels(BoardUi& ui, TileScreens& screens,
                                     const RewardUseServices& services) {
    // The screen is looked up by its object name, so it has to be built under the views root
    // before this runs, and the name here has to match. Without it no swipe popup is built either.
    Transform* found = ui.viewsRoot->transform().Find("L3 Content View");
    auto* content =
        found != nullptr ? found->gameObject().GetComponent<TileContentView>() : nullptr;
    if (content == nullptr) {
        return nullptr;
    }
    std::vector<RewardUseUIController*> panels = {content->codeCtrller.Get(),
                                                  content->swipeCtrller.Get()};
    for (const auto& panel : content->multiPanels) {
        panels.push_back(panel.Get());
    }
    GameObject* popup = nullptr;
    for (RewardUseUIController* panel : panels) {
        if (panel == nullptr) {
            continue;
        }
        // The services are passed on as they are, nulls included, so a panel can end up without
        // reports, clipboard or link opener.
        panel->screens = &screens;
        panel->reports = services.reports;
        panel->clipboard = services.clipboard;
        panel->urlOpener = services.urlOpener;
        if (popup == nullptr) {
            popup = &BuildSwipePopup(*ui.canvas, *panel);
        } else {
            panel->swipePopup = panels.front()->swipePopup;
            panel->swipeSlider = panels.front()->swipeSlider;
            panel->swipeClose = panels.front()->swipeClose;
        }
    }
    return content->codeCtrller.Get();
}

}  // namespace

// Entry point for the whole group of pages. `ui` has to arrive with its canvas, views root,
// navigation and store view set, since they are dereferenced without a check. The returned
// pointers refer to components owned by the scene, and only `use` can be null.
RewardsStoreScreens BuildRewardsStore(BoardUi& ui, views::PopupManager& popups,
                                      TileScreens& screens,
                                      std::function<void(const Reward&)> openReward,
                                      const RewardUseServices& services) {
    RegisterNoticePopup(popups, StoreItemDetailsView::CONFIRM_POPUP,
                        {"Confirm purchase", "", "", {"Cancel", "Buy"}});
    RegisterNoticePopup(popups, StoreItemDetailsView::REFUSED_POPUP,
                        {"Order refused", "", "", {"OK"}});
    RegisterNoticePopup(popups, RewardUseUIController::CODE_COPIED_POPUP,
                        {"Code Copied",
                         "Your code is on the clipboard: paste it on the partner's page.",
                         "",
                         {"Close", "Go to site"}});
    NavigationManager& nav = *ui.navigation;
    RewardsStoreScreens out;
    out.use = WireUsePanels(ui, screens, services);
    // The list opens a reward on the level-3 screen, which chooses the panel to use it by.
    out.rewards = &BuildRewardsList(ui, nav, std::move(openReward));
    out.details = &BuildDetails(ui, nav, screens);
    // The details component was added to the object that carries the page's View, so the view can
    // be fetched back from it here.
    out.store = &BuildStorePage(*ui.storeView, nav, *out.details->gameObject().GetComponent<View>(),
                                *out.details, services.tokens);
    return out;
}

}  // namespace scenes
