/*
 * Builds everything the player sees around the board: the balances, the board's buttons, the rides
 * screens, the jail page and the money banners with their flying coins. Helpers make the repeated
 * parts, and BuildHud places them, links them to each other and hands them to
 * MainBoardUIController, which is activated only once its fields are set. Stacking rests on
 * sorting orders: the jail page at 50, the banners at 120, the rides screen at 150 and the jail's
 * rides screen at 160. The returned Hud holds pointers to scene objects and owns none of them.
 */
#include "game/scenes/HudBuilder.h"

#include <string>

#include "engine/render/art/BuiltinArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/views/SoundPlayer.h"
#include "game/content/BoardInfo.h"
#include "game/play/CollectRentAnimController.h"
#include "game/play/HiddenUnderPages.h"
#include "game/play/JailUIController.h"
#include "game/play/MainBoardUIController.h"
#include "game/play/MoneyFlight.h"
#include "game/play/RidesUIController.h"
#include "game/scenes/UiParts.h"
#include "game/screens/NavigationManager.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;
using engine::views::View;

namespace {

constexpr float CHIP_WIDTH = 164;
const SpriteRef INACTIVE_SPRITE{"ui", "lock"};
const SpriteRef MONEY_SPRITE{art::CURRENCY_ATLAS, art::CURRENCY_SPRITE};
const SpriteRef RIDES_SPRITE{"icons", "transport"};

// Carries the two parts of a chip that BuildHud wires up later. The scene owns both, so copying a
// Chip copies only the pointers.
struct Chip {
    Button* button = nullptr;
    Text* value = nullptr;
};

// A balance in the top bar: its small button (an icon) and the number.
Chip MakeChip(GameObject& row, const std::string& name, const std::string& buttonName,
              SpriteRef icon) {
    GameObject& chip = MakeElement(row, name);
    SetPreferredWidth(chip, CHIP_WIDTH);
    Panel& back = chip.AddComponent<Panel>();
    back.color = colors::CARD;
    back.cornerRadius = 22;
    // The backing ignores taps, so it can't swallow a tap meant for something behind the chip.
    back.raycastTarget = false;
    GameObject& buttonObject = MakeElement(chip, buttonName);
    buttonObject.GetComponent<RectTransform>()->Place({0, 0.5f}, {6, 0}, {40, 40});
    Image& image = buttonObject.AddComponent<Image>();
    image.sprite = std::move(icon);
    image.preserveAspect = true;
    Button& button = buttonObject.AddComponent<Button>();
    Text& value = MakeLabel(chip, "Value", "0", 26, colors::TEXT, FontStyle::Bold);
    value.settings.wrap = false;
    value.settings.overflow = TextOverflow::Ellipsis;
    // The left inset of 54 keeps the number clear of the icon. Of the chip's 164 units, 98 remain
    // for the number, and a longer balance ends in an ellipsis.
    value.rect().Stretch(54, 0, 12, 0);
    return {&button, &value};
}

// The overlay fills its parent and has a canvas of its own, so sortingOrder rather than its place
// among its siblings decides what it covers. The blocker both dims what lies behind and keeps taps
// from reaching it.
GameObject& MakeOverlay(GameObject& parent, const std::string& name, int sortingOrder) {
    GameObject& overlay = MakeElement(parent, name);
    overlay.GetComponent<RectTransform>()->Stretch();
    auto& canvas = overlay.AddComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = sortingOrder;
    overlay.AddComponent<InputBlocker>().color = {0.03f, 0.04f, 0.07f, 0.72f};
    return overlay;
}

// The rides screen: a panel over the board with the five destinations.
RidesUIController& BuildRidesScreen(GameObject& parent, const std::string& name, int sortingOrder,
                                    bool forJail) {
    GameObject& screen = MakeOverlay(parent, name, sortingOrder);
    GameObject& panel = MakeCard(screen, "Panel");
    // The width is fixed at 480, while the size fitter on the next line sets the height from the
    // rows.
    panel.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {480, 0});
    panel.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    Text& title = MakeLabel(panel, "Title", forJail ? "Ride out of jail" : "Take a ride", 30,
                            colors::TEXT, FontStyle::Bold);
    SetPreferredHeight(title.gameObject(), 40);
    Text& location = MakeLabel(panel, "Location", "", 22, colors::MUTED);
    SetPreferredHeight(location.gameObject(), 30);
    Text& destination =
        MakeLabel(panel, "Destination", RidesUIController::DEFAULT_DEST_TEXT, 24, colors::GOLD);
    SetPreferredHeight(destination.gameObject(), 34);
    GameObject& toggles = MakeElement(panel, "Toggles");
    auto& list = toggles.AddComponent<VerticalLayoutGroup>();
    list.spacing = 10;
    list.childForceExpandWidth = true;
    // Every board but the one the player is on: its own toggle is always hidden.
    const float rows = static_cast<float>(BOARD_COUNT - 1);
    // Five destinations give 5 * 48 + 4 * 10 = 280. The 10 must match the list's spacing and the
    // 48 the height allowed for a toggle.
    SetPreferredHeight(toggles, rows * 48 + (rows - 1) * 10);
    auto& group = toggles.AddComponent<ToggleGroup>();
    // Lets the group have no toggle on, which is how the screen starts: every toggle below is
    // created off.
    group.allowSwitchOff = true;
    for (const BoardInfo& board : BOARDS) {
        // A toggle is made for every board, the current one included, as the player's board
        // changes during play. The name joins the controller's own prefix and the board's slug, so
        // both must stay in step with RidesUIController.
        Toggle& toggle =
            MakeToggle(toggles, RidesUIController::TOGGLE_PREFIX + std::string(board.slug),
                       std::string(board.fullName), false);
        toggle.SetGroup(&group);
    }
    Button& book = MakeButton(panel, "Book Ride", "Book Ride", colors::GOOD, 60);
    Button& close = MakeButton(panel, "Close Rides", "Close", colors::SECONDARY, 52);

    RidesUIController& rides = screen.AddComponent<RidesUIController>();
    rides.togglesLayout = toggles;
    rides.locationText = location;
    rides.destinationText = destination;
    rides.bookRideButton = book;
    rides.orig_btn_sprite = {};
    rides.alt_btn_sprite = {"ui", "panel"};
    rides.isForJail = forJail;
    // The close handler keeps a plain pointer, which works because the button is a descendant of
    // the object that carries the controller.
    RidesUIController* r = &rides;
    close.onClick.Subscribe([r] { r->HideRidesUI(); });
    screen.SetActive(false);
    return rides;
}

// The coins that fly from a banner to the wallet, over everything but the banners.
MoneyFlight& BuildMoneyFlight(GameObject& parent, RectTransform& wallet) {
    GameObject& layer = MakeElement(parent, "Flying Coins");
    layer.GetComponent<RectTransform>()->Stretch();
    auto& flight = layer.AddComponent<MoneyFlight>();
    // The flight's target is the wallet's rectangle itself, not a copied position, so the wallet
    // must stay alive as long as the flight.
    flight.wallet = wallet;
    constexpr std::size_t VOLLEYS = 3;
    // All coins are made up front, enough for three volleys in the air at once, and the four
    // banner pools share them.
    for (std::size_t i = 0; i < VOLLEYS * MoneyFlight::COINS_PER_VOLLEY; ++i) {
        Image& coin = MakePicture(layer, "Coin " + std::to_string(i + 1), MONEY_SPRITE);
        coin.raycastTarget = false;
        coin.rect().Place({0, 0}, {0, 0}, {34, 34});
        // With the pivot in the middle, a coin's position is that of its centre, measured from the
        // layer's corner.
        coin.rect().pivot = {0.5f, 0.5f};
        coin.gameObject().SetActive(false);
        flight.coins.emplace_back(coin);
    }
    return flight;
}

// The caption is what a banner shows when built; captionFormat goes to the controller for later
// captions. With "Rent: {0}", a tile named Harbour would read "Rent: Harbour".
CollectRentAnimController& BuildBannerPool(GameObject& parent, const std::string& name,
                                           const std::string& caption,
                                           const std::string& captionFormat, Color color,
                                           MoneyFlight& flight) {
    GameObject& pool = MakeElement(parent, name);
    pool.GetComponent<RectTransform>()->Stretch();
    auto& controller = pool.AddComponent<CollectRentAnimController>();
    controller.captionFormat = captionFormat;
    // The three banners sit at offsets 0, 86 and 172. Each is 78 high, so 8 units stay free
    // between neighbours and all three can show at once without overlapping.
    for (int i = 0; i < 3; ++i) {
        GameObject& banner = MakeElement(pool, "Banner " + std::to_string(i + 1));
        // Tall enough for a caption on two lines: the kind of money and the tile's name.
        banner.GetComponent<RectTransform>()->Place({0.5f, 0.42f},
                                                    {0, static_cast<float>(i) * 86.0f}, {460, 78});
        Panel& back = banner.AddComponent<Panel>();
        back.color = color;
        back.cornerRadius = 30;
        back.raycastTarget = false;
        Text& title = MakeLabel(banner, "Caption", caption, 19, colors::BAR, FontStyle::Bold);
        title.settings.overflow = TextOverflow::Ellipsis;
        title.settings.lineSpacing = 0.95f;
        // In a banner 460 wide the caption ends at 284 and the amount starts at 330, which leaves
        // a gap of 46 for the coin of 40.
        title.rect().Stretch(24, 4, 176, 4);
        Image& coin = MakePicture(banner, "Coin", MONEY_SPRITE);
        coin.rect().Place({1, 0.5f}, {-146, 0}, {40, 40});
        Text& amount = MakeLabel(banner, "Amount", "", 26, colors::BAR, FontStyle::Bold);
        amount.settings.horizontal = HorizontalAlign::Right;
        amount.rect().Stretch(330, 0, 24, 0);
        auto& single = banner.AddComponent<SingleRentAnimController>();
        single.amountText = amount;
        single.captionText = title;
        single.coinIcon = coin.rect();
        single.flight = flight;
        // Banners start hidden and are handed to the controller in stacking order, the one at
        // offset 0 first.
        banner.SetActive(false);
        controller.animObjs.emplace_back(banner);
    }
    return controller;
}

}  // namespace

// The canvas, mainGameUI, boardHudRoot and viewsRoot in ui must already exist. The order of the
// steps matters where one part needs another, such as the money chip, which has to exist before
// the coin flight can aim at it.
Hud BuildHud(BoardUi& ui, views::PopupManager& popups, View* tutorialView) {
    Hud hud;
    GameObject& canvas = *ui.canvas;

    // Balances in the top bar.
    GameObject& row = MakeElement(*ui.mainGameUI, "Balances");
    row.GetComponent<RectTransform>()->Stretch(12, 20, 12, 20);
    auto& rowLayout = row.AddComponent<HorizontalLayoutGroup>();
    rowLayout.spacing = 10;
    rowLayout.childAlignment = {0.5f, 0.5f};
    rowLayout.childForceExpandHeight = true;
    const Chip rolls = MakeChip(row, "Rolls", "Add Rolls", {"dice", "dice_5"});
    const Chip rides = MakeChip(row, "Rides", "Add Rides", RIDES_SPRITE);
    const Chip money = MakeChip(row, "Money", "Add Money", MONEY_SPRITE);

    // The board's own buttons, under the navigation views.
    GameObject& board = *ui.boardHudRoot;
    Button& tutorial = MakeButton(board, "Tutorial", "Tutorial", colors::SECONDARY, 48);
    tutorial.gameObject().GetComponent<RectTransform>()->Place({1, 0}, {-16, 16}, {136, 48});
    // The pivot is set to the anchor's corner, so the offsets of 16 are the margins between the
    // button's corner and the board area's.
    tutorial.gameObject().GetComponent<RectTransform>()->pivot = {1, 0};

    Button& roll = MakeButton(board, "Roll Dice", "Roll Dice", colors::GOOD, 76);
    auto* rollRect = roll.gameObject().GetComponent<RectTransform>();
    rollRect->Place({0.5f, 1}, {0, -24}, {260, 76});
    rollRect->pivot = {0.5f, 1};
    if (Text* label =
            roll.gameObject().transform().Find("Label")->gameObject().GetComponent<Text>()) {
        label->settings.fontSize = 30;
    }

    GameObject& tab = MakeElement(board, "Dice CD Tab");
    auto* tabRect = tab.GetComponent<RectTransform>();
    constexpr float TAB_HEIGHT = 40;
    // The tab hangs from the same edge as the roll button. It starts at ROLL_AREA_HEIGHT - 40 from
    // that edge and is 40 high, so it ends exactly where the roll area does.
    tabRect->Place({0.5f, 1}, {0, TAB_HEIGHT - ROLL_AREA_HEIGHT}, {260, TAB_HEIGHT});
    tabRect->pivot = {0.5f, 1};
    Panel& tabBack = tab.AddComponent<Panel>();
    tabBack.color = colors::BAR;
    tabBack.cornerRadius = 14;
    tabBack.raycastTarget = false;
    Text& tabCaption = MakeLabel(tab, "Caption", "Next roll in", 18, colors::MUTED);
    tabCaption.rect().Stretch(16, 0, 110, 0);
    Text& countdown = MakeLabel(tab, "Next Roll CD", "", 20, colors::GOLD, FontStyle::Bold);
    countdown.settings.horizontal = HorizontalAlign::Right;
    countdown.rect().Stretch(120, 0, 16, 0);
    // Hidden until the controller, which gets the tab as diceCDTab, has a countdown to show.
    tab.SetActive(false);

    // Made after the board's buttons, so it lies in front of them and takes their taps while
    // active. Its colour is fully transparent, so blocking input doesn't dim the board.
    GameObject& hudBlocker = MakeElement(board, "HUD Input Blocker");
    hudBlocker.GetComponent<RectTransform>()->Stretch();
    hudBlocker.AddComponent<InputBlocker>().color = {0, 0, 0, 0};
    hudBlocker.SetActive(false);

    // Screens over the board.
    RidesUIController& ridesScreen = BuildRidesScreen(canvas, "Rides", 150, false);
    hud.rides = &ridesScreen;

    View& jailView =
        MakePage(*ui.viewsRoot, "In Jail View", JailUIController::VIEW_GROUP,
                 JailUIController::VIEW_NAME, TOP_BAR_HEIGHT, views::Transition::Scale);
    {
        GameObject& page = jailView.gameObject();
        Text& title = MakeLabel(page, "Title", "In Jail", 36, colors::TEXT, FontStyle::Bold);
        title.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(title.gameObject(), 48);
        MakePicture(page, "Jail Picture", {"icons", "jail"}, colors::MUTED);
        // Finds the picture by the name given on the line above, so the two strings must change
        // together.
        SetPreferredHeight(page.transform().Find("Jail Picture")->gameObject(), 180);
        Text& line = MakeLabel(page, "Blurb",
                               "Your token is in jail. Ride out to another board, visit the "
                               "store, or try to escape.",
                               22, colors::MUTED);
        line.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(line.gameObject(), 84);
        Text& remaining = MakeLabel(page, "Rides Remaining", "", 22, colors::GOLD);
        remaining.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(remaining.gameObject(), 32);
        Button& rideNow = MakeButton(page, "Ride Now", "Ride Now", colors::GOOD, 60);
        Button& store = MakeButton(page, "Go Store", "Go Store", colors::ACCENT, 60);
        Button& escape = MakeButton(page, "Escape", "Escape", colors::DANGER, 60);
        JailUIController& jail = page.AddComponent<JailUIController>();
        jail.RideNowButton = rideNow;
        jail.GoStoreButton = store;
        jail.EscapeButton = escape;
        jail.RidesRemanining = remaining;
        hud.jail = &jail;
    }
    // Shown by the jail rules rather than the view stack, it still draws above the board HUD.
    jailView.SetSortingOverride(50);
    hud.jailView = &jailView;
    RidesUIController& jailRides = BuildRidesScreen(canvas, "Jail Rides", 160, true);
    hud.jailRides = &jailRides;
    RidesUIController* jr = &jailRides;
    // The jail page is built before its rides screen, so the two can be joined only here: Ride Now
    // opens the screen, and the screen can hide the page. The lambdas copy local pointers instead
    // of referring to hud, which is a local variable of this function.
    hud.jail->rideNow = [jr] { jr->ShowRidesUI(); };
    View* jv = &jailView;
    jailRides.hideJailView = [jv] { jv->Hide(true); };

    GameObject& banners = MakeElement(canvas, "Money Banners");
    banners.GetComponent<RectTransform>()->Stretch();
    auto& bannerCanvas = banners.AddComponent<Canvas>();
    bannerCanvas.overrideSorting = true;
    // 120 puts the banners over the jail page at 50 but under both rides screens, at 150 and 160.
    bannerCanvas.sortingOrder = 120;
    // Above the bars, so the coins reach the wallet over the top bar, but never over a page.
    if (ui.viewsRoot != nullptr) {
        banners.AddComponent<HiddenUnderPages>().pagesRoot = *ui.viewsRoot;
    }
    // Made before the pools, the coins draw under the banners they leave.
    MoneyFlight& flight =
        BuildMoneyFlight(banners, *money.button->gameObject().GetComponent<RectTransform>());
    hud.moneyFlight = &flight;
    // The four pools differ only in wording and share one flight, so banners from different pools
    // draw on the same coins.
    hud.collectGoAnimView =
        &BuildBannerPool(banners, "Collect GO", "Passed GO!", "Passed {0}!", colors::GOLD, flight);
    hud.collectPlainAnimView =
        &BuildBannerPool(banners, "Collect Plain", "Rent", "Rent: {0}", colors::GOLD, flight);
    hud.collectHouseAnimView = &BuildBannerPool(banners, "Collect House", "House rent",
                                                "House rent: {0}", colors::GOLD, flight);
    hud.collectHotelAnimView = &BuildBannerPool(banners, "Collect Hotel", "Hotel rent",
                                                "Hotel rent: {0}", colors::GOLD, flight);

    GameObject& hudObject = ui.canvas->scene().CreateObject("Main Board UI Controller");
    // Kept inactive while the fields are filled in, so the controller doesn't start up with
    // handles that are still empty.
    hudObject.SetActive(false);
    MainBoardUIController& controller = hudObject.AddComponent<MainBoardUIController>();
    controller.inputBlocker = hudBlocker;
    controller.rollsBalDisplay = rolls.value;
    controller.ridesBalDisplay = rides.value;
    controller.moneyBalanceDisplay = money.value;
    controller.tutorialButton = tutorial;
    controller.tutorialView = tutorialView;
    controller.btn_addRolls = rolls.button;
    controller.btn_addRides = rides.button;
    controller.btn_addMoney = money.button;
    controller.zonesRidesUICtrller = ridesScreen;
    // The order counts here: the inactive lock first, then the money and rides icons, the same two
    // sprites the chips were built with.
    controller.smallButtonSprites = {INACTIVE_SPRITE, MONEY_SPRITE, RIDES_SPRITE};
    controller.diceCDTab = tab;
    controller.nextRollCDTxt = countdown;
    controller.diceBtn = roll;
    // Only the address is kept, so the popup manager must outlive the controller.
    controller.popups = &popups;
    // Must stay after the last assignment, as activation lets the controller start with everything
    // above in place.
    hudObject.SetActive(true);
    hud.controller = &controller;
    return hud;
}

}  // namespace scenes
