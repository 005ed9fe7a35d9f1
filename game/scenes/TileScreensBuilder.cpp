/*
 * Builds the screens a tile can open and then serves as their switchboard. Build registers the
 * popup templates, then makes the journey page with its ladder of eight steps, five content pages,
 * the goods page and the two chance screens. It stores handles to the controllers of the journey,
 * the goods page and the wheel. The methods after it forward each request through those handles
 * and do nothing, or report completion at once, while a handle is empty. Build therefore has to
 * run before the requests can have any effect.
 */
#include "game/scenes/TileScreensBuilder.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/views/NamedButton.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "engine/views/SoundPlayer.h"
#include "engine/views/View.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/GoodTile.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartupHandler.h"
#include "game/scenes/BoardPopups.h"
#include "game/scenes/GoodsPageBuilder.h"
#include "game/scenes/UiParts.h"
#include "game/scenes/VideoParts.h"
#include "game/screens/ChanceUIController.h"
#include "game/screens/GoodTileEventView.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/PartnerContentLayoutController.h"
#include "game/screens/PartnerPictures.h"
#include "game/screens/RewardUseUIController.h"
#include "game/screens/TileContentView.h"
#include "game/screens/TileTierItem.h"
#include "game/screens/UpgradeTileEventView.h"
#include "game/screens/ViewNames.h"
#include "game/tile_events/PopupNames.h"
#include "game/tile_events/TileEventsViewController.h"

using namespace engine;
using namespace engine::ui;
using engine::views::Popup;
using engine::views::View;
using scenes::colors::BAR;
using scenes::colors::CARD;
using scenes::colors::GOLD;
using scenes::colors::MUTED;
using scenes::colors::TEXT;

namespace {

constexpr const char* TILE_EVENTS = view_names::TILE_EVENTS;
// Horizontal centre of the step markers, measured from the left edge of the ladder. The journey
// line uses the same value, so line and markers stay aligned.
constexpr float MARKER_X = 34;
// The quiz card's paper and its options' rows; its labels start in the grey the quiz resets
// them to.
constexpr Color QUIZ_PAPER = Color::Hex(0xf3ead3);
constexpr Color QUIZ_OPTION = Color::Hex(0xe6d8b3);
constexpr Color QUIZ_GREY{0.3f, 0.3f, 0.3f, 1};
constexpr Color QUIZ_INK = Color::Hex(0x1f1b14);

// One row of the ladder as data. A level tier is a tall row with a picture and a lock; the other
// rows are the small steps between levels.
struct ItemLook {
    bool levelTier;
    int level;
    const char* caption;
    bool variable;
};

// The order is the path of the player, and Build refers to the rows by index when it links
// prerequisites, so inserting a row means changing those links too. A step carries the level it
// starts from: ACQUIRE has 0, and the UPGRADE that leads to level 2 has 1.
const ItemLook LADDER[8] = {
    {false, 0, "ACQUIRE", true}, {true, 1, "Level 1", false}, {false, 1, "Level 1 quiz", false},
    {false, 1, "UPGRADE", true}, {true, 2, "Level 2", false}, {false, 2, "Level 2 quiz", false},
    {false, 2, "UPGRADE", true}, {true, 3, "Level 3", false},
};

// Makes one row of the ladder and wires its parts into a TileTierItem. The row itself is the
// button, so a press anywhere on it counts, and the only listener added here plays the click
// sound.
TileTierItem& MakeItem(GameObject& ladder, int index, const ItemLook& look) {
    GameObject& row = scenes::MakeElement(ladder, "Journey Item " + std::to_string(index));
    // Build adds up these two heights to size the ladder, so they must change together.
    scenes::SetPreferredHeight(row, look.levelTier ? 88.0f : 56.0f);
    Image& back = row.AddComponent<Image>();
    // Small steps get a fully transparent background, which keeps an Image on the row without
    // drawing a card.
    back.color = look.levelTier ? CARD : Color{0, 0, 0, 0};
    back.cornerRadius = 14;
    Button& button = row.AddComponent<Button>();
    button.onClick.Subscribe(
        [] { views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK); });
    GameObject& markerObject = scenes::MakeElement(row, "Marker");
    // The marker is 26 wide, so its left edge goes 13 left of the shared centre: 34 - 13 = 21, and
    // 21 to 47 is centred on 34.
    markerObject.GetComponent<RectTransform>()->Place({0, 0.5f}, {MARKER_X - 13, 0}, {26, 26});
    Image& marker = markerObject.AddComponent<Image>();
    marker.color = look.levelTier ? GOLD : scenes::colors::GOOD;
    // Marker and row overlap; with its own raycasts off, the marker leaves a press to the row's
    // button.
    marker.raycastTarget = false;
    Text& caption = scenes::MakeLabel(row, "Caption", look.caption, look.levelTier ? 22.0f : 20.0f,
                                      look.levelTier ? TEXT : GOLD, FontStyle::Bold);
    caption.settings.wrap = false;
    caption.settings.overflow = TextOverflow::Ellipsis;
    // On level rows the right margin of 96 leaves room for the picture: 20 of inset, 60 of width
    // and 16 of gap. Small steps have no picture and need only 16.
    caption.rect().Stretch(72, 0, look.levelTier ? 96 : 16, 0);
    auto& item = row.AddComponent<TileTierItem>();
    item.marker = marker;
    item.mainText = caption;
    item.button = button;
    item.level = look.level;
    item.isLevelTier = look.levelTier;
    item.variableContent = look.variable;
    item.doneSprite = {"ui", look.levelTier ? "star" : "checkmark"};
    item.undoneSprite = {"ui", look.levelTier ? "circle" : "circle"};
    // Only level rows get these images, so mainImage and lockImage stay empty on the other five.
    // The insets give both the same centre, 50 from the right edge: 20 + 30 for the picture and 30
    // + 20 for the lock.
    if (look.levelTier) {
        Image& picture = scenes::MakePicture(row, "Picture", {"ui", "gift"}, GOLD);
        picture.rect().Place({1, 0.5f}, {-20, 0}, {60, 60});
        Image& lock = scenes::MakePicture(row, "Lock", {"ui", "lock"}, MUTED);
        lock.rect().Place({1, 0.5f}, {-30, 0}, {40, 40});
        item.mainImage = picture;
        item.lockImage = lock;
    }
    return item;
}

// The level-3 screen's use panels, each a card with its use button: the code panel (the code
// large and alone on its line: the player holds the screen up to staff), the swipe panel, and
// the two panels of the tiles with two rewards, each naming its reward. All start hidden.
struct L3Panels {
    RewardUseUIController* code = nullptr;
    RewardUseUIController* swipe = nullptr;
    GameObject* multi = nullptr;
    std::array<RewardUseUIController*, 2> multiPanels{};
};

// Makes one card with a use button. The type decides between a redeem caption and a code line. A
// named panel shows its reward's name and leaves out both the "Your code" caption and the way to
// the rewards list, which keeps two of them short enough to stack.
RewardUseUIController& MakeUsePanel(GameObject& parent, const std::string& name,
                                    Enumerations::RewardType type, bool named, float codeSize) {
    GameObject& card = scenes::MakeCard(parent, name);
    auto* layout = card.GetComponent<VerticalLayoutGroup>();
    layout->padding = {16, 16, 12, 14};
    layout->spacing = 8;
    auto& panel = card.AddComponent<RewardUseUIController>();
    panel.rwType = type;
    if (named) {
        Text& label = scenes::MakeLabel(card, "Reward Name", "", 19, TEXT, FontStyle::Bold);
        label.settings.wrap = false;
        label.settings.overflow = TextOverflow::Ellipsis;
        scenes::SetPreferredHeight(label.gameObject(), 26);
        panel.rwdNameText = label;
    }
    // A swipe panel has no code, so its codeText stays empty and codeSize is not used.
    if (type == Enumerations::RewardType::SWIPE) {
        Text& caption = scenes::MakeLabel(
            card, "Caption", "Redeem at the counter: show this screen to the staff.", 18, MUTED);
        caption.settings.horizontal = HorizontalAlign::Center;
        scenes::SetPreferredHeight(caption.gameObject(), 26);
    } else {
        if (!named) {
            Text& caption = scenes::MakeLabel(card, "Caption", "Your code", 17, MUTED);
            caption.settings.horizontal = HorizontalAlign::Center;
            scenes::SetPreferredHeight(caption.gameObject(), 22);
        }
        Text& code = scenes::MakeLabel(card, "Code Text", "", codeSize, GOLD, FontStyle::Bold);
        code.settings.horizontal = HorizontalAlign::Center;
        code.settings.wrap = false;
        // The line is 10 taller than the font: 48 for the single code panel at size 38, 40 for the
        // stacked panels at size 30.
        scenes::SetPreferredHeight(code.gameObject(), codeSize + 10);
        panel.codeText = code;
    }
    // The use button, and beside it on a panel of its own the way to the rewards list.
    GameObject& actions = scenes::MakeRow(card, "Actions", 46, 10);
    Button& use = scenes::MakeButton(actions, "Use Reward", "USE NOW", scenes::colors::GOOD, 46);
    scenes::SetFlexibleWidth(use.gameObject());
    // The name is built from the panel's own name, such as "Use Code Panel" or "Use Reward Panel
    // 1", so each use button can be looked up separately in the "Rewards" category.
    auto& buttonName = use.gameObject().AddComponent<views::NamedButton>();
    buttonName.category = "Rewards";
    buttonName.buttonName = "Use " + name;
    panel.btn_useReward = use;
    if (!named) {
        Button& mine =
            scenes::MakeButton(actions, "My Rewards", "My rewards", scenes::colors::SECONDARY, 46);
        scenes::SetPreferredWidth(mine.gameObject(), 170);
        // Relies on MakeButton naming its text child "Label"; the result is used without a check,
        // so a rename there has to be followed here.
        mine.transform().Find("Label")->gameObject().GetComponent<Text>()->settings.fontSize = 18;
        panel.viewRewardsButton = mine;
    }
    // Each card starts hidden; MakeL3Panels turns the stacked ones back on.
    card.SetActive(false);
    return panel;
}

// Builds all panels in advance, so showing a reward is a matter of activating the right one and
// not of creating objects.
L3Panels MakeL3Panels(GameObject& page) {
    using Enumerations::RewardType;
    L3Panels out;
    out.code = &MakeUsePanel(page, "Code Panel", RewardType::UNIQUE, false, 38);
    out.swipe = &MakeUsePanel(page, "Swipe Panel", RewardType::SWIPE, false, 0);
    GameObject& multi = scenes::MakeElement(page, "Multi Rewards");
    auto& stack = multi.AddComponent<VerticalLayoutGroup>();
    stack.spacing = 10;
    stack.childForceExpandWidth = true;
    // The stack takes its height from the panels inside it, so the page's layout can place it like
    // any other row.
    multi.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    for (std::size_t i = 0; i < out.multiPanels.size(); ++i) {
        out.multiPanels[i] = &MakeUsePanel(multi, "Reward Panel " + std::to_string(i + 1),
                                           RewardType::UNIQUE, true, 30);
        // Undoes the hiding done by MakeUsePanel. These two are shown and hidden through their
        // parent, so activating "Multi Rewards" alone is enough to bring both up.
        out.multiPanels[i]->gameObject().SetActive(true);
    }
    multi.SetActive(false);
    out.multi = &multi;
    return out;
}

// Builds one content page for the given kind. Parts are created in the order they appear on the
// page, and parts a kind does not use are never made; their pointers stay null and their handles
// empty. The component is added at the end, when the parts it refers to exist.
TileContentView& MakeContentView(scenes::BoardUi& ui, const std::string& objectName,
                                 const std::string& viewName, TileContentView::Kind kind,
                                 engine::UrlOpener* opener) {
    View& view = scenes::MakePage(*ui.viewsRoot, objectName, TILE_EVENTS, viewName,
                                  scenes::TOP_BAR_HEIGHT, views::Transition::SlideFromRight);
    GameObject& page = view.gameObject();
    Text& brand = scenes::MakeLabel(page, "Brand", "", 30, GOLD, FontStyle::Bold);
    scenes::SetPreferredHeight(brand.gameObject(), 40);
    Image& picture =
        scenes::MakeFittedPicture(page, "Header Picture", PartnerPictures::Placeholder(1), 170);
    // The page's video stands where the picture is while it plays: black until the film
    // fades it in; a tap shows it full screen.
    // Tile S8's looping film has a surface of its own on both level-2 pages that show films.
    Image* video = nullptr;
    Image* loop = nullptr;
    // Which kind gets which film surface: L1 the video only, L2A the loop only, L2B both, L2C and
    // L3 neither.
    if (kind == TileContentView::Kind::L1 || kind == TileContentView::Kind::L2B) {
        video = &scenes::MakePicture(page, "Video", {}, Color{0, 0, 0, 1});
        scenes::SetPreferredHeight(video->gameObject(), 170);
    }
    if (kind == TileContentView::Kind::L2A || kind == TileContentView::Kind::L2B) {
        loop = &scenes::MakePicture(page, "Loop Video", {}, Color{0, 0, 0, 1});
        scenes::SetPreferredHeight(loop->gameObject(), 170);
    }
    Text& title = scenes::MakeLabel(page, "Title", "", 24, TEXT, FontStyle::Bold);
    scenes::SetPreferredHeight(title.gameObject(), 34);
    const bool reward = kind == TileContentView::Kind::L3;
    L3Panels panels;
    if (reward) {
        // Made before the write-up card, so the code or the redeem notice comes above the
        // description.
        panels = MakeL3Panels(page);
    }
    GameObject& card = scenes::MakeCard(page, "Write-up");
    Text& body = scenes::MakeLabel(card, "Body", "", 21, TEXT);
    body.settings.vertical = VerticalAlign::Top;
    // Shorter beside the use panels or the links, so the close button stays above the bottom
    // bar.
    scenes::SetPreferredHeight(body.gameObject(), reward ? 96 : 220);
    Text* terms = nullptr;
    if (reward) {
        terms = &scenes::MakeLabel(page, "Terms", "", 15, MUTED, FontStyle::Italic);
        terms->settings.vertical = VerticalAlign::Top;
        scenes::SetPreferredHeight(terms->gameObject(), 44);
    }
    std::array<Handle<Button>, PartnerLinkButtons::COUNT> linkButtons;
    // A level-3 page has no link row. Its array of link handles is still handed over below, with
    // all entries empty.
    if (!reward) {
        GameObject& links = scenes::MakeRow(page, "Links", 46, 8);
        const std::pair<const char*, Color> looks[] = {
            {"Instagram", Color::Hex(0xb1376e)},
            {"Facebook", Color::Hex(0x3b5ba5)},
            {"Website", scenes::colors::SECONDARY},
            {"E-store", Color::Hex(0x2b6d5a)},
        };
        // The loop runs over the link buttons and reads the table at the same index, so the table
        // needs an entry for each button. The order also fixes which button index means which
        // link.
        for (std::size_t i = 0; i < linkButtons.size(); ++i) {
            Button& b =
                scenes::MakeButton(links, looks[i].first, looks[i].first, looks[i].second, 46);
            scenes::SetFlexibleWidth(b.gameObject());
            b.transform().Find("Label")->gameObject().GetComponent<Text>()->settings.fontSize = 18;
            linkButtons[i] = b;
        }
    }
    Text* quizPrompt = nullptr;
    // Only L1, L2A and L2B get the prompt. It starts hidden and is switched on by way of
    // contentUpgradePrompt.
    if (!reward && kind != TileContentView::Kind::L2C) {
        quizPrompt = &scenes::MakeLabel(page, "Quiz Prompt",
                                        "Answer this level's quiz on the journey to upgrade.", 17,
                                        GOLD, FontStyle::Italic);
        quizPrompt->settings.horizontal = HorizontalAlign::Center;
        scenes::SetPreferredHeight(quizPrompt->gameObject(), 24);
        quizPrompt->gameObject().SetActive(false);
    }
    Button& close = scenes::MakeButton(page, "Close", "Close", scenes::colors::SECONDARY, 56);
    auto& content = page.AddComponent<TileContentView>();
    content.layoutCtrller = page.AddComponent<PartnerContentLayoutController>();
    if (quizPrompt != nullptr) {
        content.contentUpgradePrompt = quizPrompt->gameObject();
    }
    // The handles are copied, and the opener is kept as a plain pointer that has to outlive the
    // page.
    content.links.buttons = linkButtons;
    content.links.opener = opener;
    content.kind = kind;
    content.headerText = brand;
    content.titleText = title;
    content.bodyText = body;
    content.headerImg = picture;
    content.closeButton = close;
    // Done after the page's own parts are assigned, and only for surfaces this kind has. The last
    // argument is what separates the looping film from the page's normal video.
    if (video != nullptr) {
        scenes::AttachVideo(*video, content, false);
    }
    if (loop != nullptr) {
        scenes::AttachVideo(*loop, content, true);
    }
    // The panel pointers and the terms label are set only for level 3, so they may be dereferenced
    // only inside this branch.
    if (reward) {
        content.codeCtrller = *panels.code;
        content.codePanel = panels.code->gameObject();
        // The same text object the code panel already holds, not a second label; a change through
        // either handle shows in the same place.
        content.codeText = panels.code->codeText;
        content.swipeCtrller = *panels.swipe;
        content.multiRewards = *panels.multi;
        content.multiPanels = {Handle<RewardUseUIController>(panels.multiPanels[0]),
                               Handle<RewardUseUIController>(panels.multiPanels[1])};
        content.tncText = *terms;
        content.descriptionCard = card;
    }
    return content;
}

// Describes a quiz popup with the given number of options. The parts have fixed positions that
// users of the popup depend on: label 0 is the question, labels 1 onward are the options, image 0
// is the right mark, image 1 the wrong mark and button 0 closes. With three options there are four
// labels.
views::PopupTemplate QuizTemplate(int options) {
    views::PopupTemplate t;
    // The back key does not close a quiz, so leaving it takes a press on a button.
    t.hideOnBackKey = false;
    // The popup object survives hiding, so texts, picks and colours from one showing are still
    // there at the next unless they are reset.
    t.destroyOnHide = false;
    // The count is captured by value, because the builder runs after this function has returned.
    t.build = [options](GameObject& root) -> Popup& {
        root.AddComponent<Panel>().color = {0, 0, 0, 0.6f};
        GameObject& panelObject = scenes::MakeElement(root, "Panel");
        // Only the width of 480 is fixed. The height starts at zero and the fitter below sets it
        // from the content, so long questions make the card taller.
        panelObject.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {480, 0});
        // A light card: the quiz colours its labels dark grey, green and red, which read on
        // paper but not on the dark cards of the other popups.
        Panel& panel = panelObject.AddComponent<Panel>();
        panel.color = QUIZ_PAPER;
        panel.cornerRadius = 20;
        auto& layout = panelObject.AddComponent<VerticalLayoutGroup>();
        layout.padding = {24, 24, 24, 24};
        layout.spacing = 14;
        layout.childForceExpandWidth = true;
        panelObject.AddComponent<ContentSizeFitter>().verticalFit =
            ContentSizeFitter::Fit::PreferredSize;
        Popup& popup = root.AddComponent<Popup>();
        Text& question =
            scenes::MakeLabel(panelObject, "Question", "", 24, QUIZ_GREY, FontStyle::Bold);
        popup.labels.emplace_back(question);
        GameObject& group = scenes::MakeElement(panelObject, "Options");
        auto& list = group.AddComponent<VerticalLayoutGroup>();
        list.spacing = 10;
        list.childForceExpandWidth = true;
        group.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
        auto& toggles = group.AddComponent<ToggleGroup>();
        // Lets the quiz open with nothing picked, which matches the options being created switched
        // off.
        toggles.allowSwitchOff = true;
        for (int i = 0; i < options; ++i) {
            Toggle& option =
                scenes::MakeToggle(group, "Option " + std::to_string(i + 1), "", false);
            // Sharing one group is what limits the player to a single pick. The group lives on the
            // same popup as its options, so the plain pointer stays valid as long as they do.
            option.SetGroup(&toggles);
            option.gameObject().GetComponent<Panel>()->color = QUIZ_OPTION;
            // "Box" and "Label" are the child names MakeToggle gives. Both lookups are used
            // unchecked, so those names have to stay in step.
            option.transform().Find("Box")->gameObject().GetComponent<Image>()->color = QUIZ_GREY;
            option.imageColor = QUIZ_GREY;
            // An answered quiz locks its options but must still show which one was picked: the
            // boxes keep their full strength, and the tick is dark ink on the light card.
            option.disabledTint = option.normalTint;
            option.greyWhenDisabled = false;
            option.graphic->color = QUIZ_INK;
            auto* label = option.transform().Find("Label")->gameObject().GetComponent<Text>();
            label->color = QUIZ_GREY;
            // Added inside the loop, so option i, counted from 0, always ends up at label i + 1.
            popup.labels.emplace_back(*label);
        }
        // Both marks are made here, in a centred row with a fixed height of 48.
        GameObject& marks = scenes::MakeRow(panelObject, "Marks", 48);
        marks.GetComponent<HorizontalLayoutGroup>()->childAlignment = {0.5f, 0.5f};
        Image& right =
            scenes::MakePicture(marks, "Right", {"ui", "checkmark"}, scenes::colors::GOOD);
        scenes::SetPreferredWidth(right.gameObject(), 48);
        Image& wrong = scenes::MakePicture(marks, "Wrong", {"ui", "close"}, scenes::colors::DANGER);
        scenes::SetPreferredWidth(wrong.gameObject(), 48);
        popup.images = {Handle<Image>(right), Handle<Image>(wrong)};
        Button& close = scenes::MakeButton(panelObject, "Close", "Close");
        popup.buttons.emplace_back(close);
        return popup;
    };
    return t;
}

// Registers the popups that the tile rules and the tile screens ask for by name. A name missing
// from this list would reach the player as a bare notice through ScreensFrontEnd::QueuePopup, so a
// new popup name needs an entry here.
void RegisterTilePopups(views::PopupManager& popups) {
    using scenes::RegisterNoticePopup;
    RegisterNoticePopup(popups, UpgradeTileEventView::UIPOPUP_NAME_ACQUIREPAY,
                        {"Acquire tile?", "", "", {"Cancel", "Acquire"}});
    RegisterNoticePopup(popups, UpgradeTileEventView::UIPOPUP_NAME_UPGRADE,
                        {"Upgrade this tile?", "", "", {"Cancel", "Upgrade"}});
    // The board's rules fill the body with the tile's name and the detail with the amount.
    RegisterNoticePopup(popups, popup_names::TILE_ACQUIRED,
                        {"Tile acquired!",
                         "This place is yours now. Open its journey to learn "
                         "about it and upgrade it.",
                         "Level 1",
                         {"OK"},
                         true},
                        true);
    RegisterNoticePopup(popups, popup_names::TILE_ACQUIRED_PAID,
                        {"Tile bought!", "Money well spent: the tile is yours.", "Level 1", {"OK"}},
                        true);
    scenes::RegisterCelebrationPopup(
        popups, popup_names::TILE_UPGRADED,
        {"Tile upgraded!", "Your tile earns more rent from now on.", "Level up", {"OK"}}, true,
        sound_names::SUCCESS);
    // The chance tile plays its own sound for the prize.
    scenes::RegisterCelebrationPopup(popups, popup_names::CHANCE_PRIZE,
                                     {"You've won {0}!", "", "", {"Claim"}, true}, false, "");
    RegisterNoticePopup(popups, popup_names::PASSED_GO,
                        {"Passed GO", "You collect your pass-GO money.", "+Q$", {"OK"}}, true);
    RegisterNoticePopup(popups, popup_names::RIDE_ADDED,
                        {"Ride added", "A transport tile gave you a ride.", "", {"OK"}}, true);
    RegisterNoticePopup(popups, popup_names::CHANCE_LANDED,
                        {"Chance!", "Spin the prize wheel for a surprise.", "", {"OK"}}, true);
    RegisterNoticePopup(popups, popup_names::TO_ZONE,
                        {"All aboard", "Roll the dice to explore its tiles.", "", {"OK"}}, true);
    RegisterNoticePopup(popups, GameStartupHandler::PROGRESS_KEPT_POPUP,
                        {"Progress kept",
                         "This device holds a game of another account. It is kept safe on this "
                         "device; this account starts a game of its own.",
                         "",
                         {"OK"}});
    // The board plays the completion sound itself.
    scenes::RegisterCelebrationPopup(
        popups, popup_names::SUBZONE_COMPLETION,
        {"Zone complete!", "Every tile of this board is yours.", "", {"Claim"}}, false, "");
    // One builder serves all three sizes. The template name tells the quiz screen how many options
    // there are, so name and count must agree.
    popups.RegisterTemplate(UpgradeTileEventView::UIPOPUP_NAME_QUIZ2, QuizTemplate(2));
    popups.RegisterTemplate(UpgradeTileEventView::UIPOPUP_NAME_QUIZ3, QuizTemplate(3));
    popups.RegisterTemplate(UpgradeTileEventView::UIPOPUP_NAME_QUIZ4, QuizTemplate(4));
}

}  // namespace

// Needs the views root to exist, since the pages are made under it, and the URL opener to be set
// already, since its value is passed on to the pages during this call. The popup manager is kept
// as a plain pointer and must outlive these screens.
void TileJourneyScreens::Build(scenes::BoardUi& ui, views::PopupManager& popups) {
    RegisterTilePopups(popups);

    View& view = scenes::MakePage(*ui.viewsRoot, "Tile Journey View", TILE_EVENTS,
                                  UpgradeTileEventView::VIEW_NAME, scenes::TOP_BAR_HEIGHT,
                                  views::Transition::SlideFromRight);
    GameObject& page = view.gameObject();
    page.GetComponent<VerticalLayoutGroup>()->spacing = 10;
    GameObject& header = scenes::MakeRow(page, "Header Row", 52);
    Text& brand = scenes::MakeLabel(header, "Brand", "", 28, GOLD, FontStyle::Bold);
    brand.settings.wrap = false;
    brand.settings.overflow = TextOverflow::Ellipsis;
    scenes::SetFlexibleWidth(brand.gameObject());
    Button& cancel =
        scenes::MakeButton(header, "Close Journey", "Close", scenes::colors::SECONDARY, 52);
    scenes::SetPreferredWidth(cancel.gameObject(), 110);

    Image& banner =
        scenes::MakeFittedPicture(page, "Header Picture", PartnerPictures::Placeholder(0), 96);
    GameObject& ladder = scenes::MakeElement(page, "Ladder");
    auto& ladderLayout = ladder.AddComponent<VerticalLayoutGroup>();
    ladderLayout.spacing = 6;
    ladderLayout.childForceExpandWidth = true;
    // Three level rows, five small steps and the seven gaps between eight rows: 264 + 280 + 42 =
    // 586. The numbers repeat the row heights in MakeItem and the spacing above.
    scenes::SetPreferredHeight(ladder, 3 * 88 + 5 * 56 + 7 * 6);
    GameObject& lineObject = scenes::MakeElement(ladder, "Journey Line");
    // Keeps the line out of the row stacking; otherwise it would take a slot of its own and push
    // the steps down.
    lineObject.AddComponent<LayoutElement>().ignoreLayout = true;
    auto* lineRect = lineObject.GetComponent<RectTransform>();
    // Anchored at the bottom left with its pivot at its own foot, so a change in height makes the
    // line grow upward only.
    lineRect->SetAnchors({0, 0}, {0, 0});
    lineRect->pivot = {0.5f, 0};
    // 44 is half of the 88-high last row, so the line starts at the centre of the Level 3 marker.
    // Its height is zero until the controller that receives it as journeyLine sizes it.
    lineRect->anchoredPosition = {MARKER_X, 44};
    lineRect->sizeDelta = {4, 0};
    Image& line = lineObject.AddComponent<Image>();
    line.color = MUTED;
    line.raycastTarget = false;

    auto& controller = page.AddComponent<UpgradeTileEventView>();
    controller.layoutCtrller = page.AddComponent<PartnerContentLayoutController>();
    std::vector<TileTierItem*> items;
    // Screen order, journeyItems order and LADDER order are the same, so one index means the same
    // step in all three. The local pointers are needed only for the links below.
    for (int i = 0; i < 8; ++i) {
        TileTierItem& item = MakeItem(ladder, i, LADDER[i]);
        controller.journeyItems[static_cast<std::size_t>(i)] = item;
        items.push_back(&item);
    }
    // Which step waits for which: a level's quiz for its content, its upgrade for its quiz.
    items[2]->prereq = items[1];
    // By index, the UPGRADE in row 3 waits for the quiz in row 2, which waits for the content in
    // row 1; rows 4 to 6 repeat the pattern. ACQUIRE and the three level rows get no prerequisite
    // here.
    items[3]->prereq = items[2];
    items[5]->prereq = items[4];
    items[6]->prereq = items[5];
    controller.headerText = brand;
    controller.headerImg = banner;
    controller.journeyLine = line;
    controller.cancelButton = cancel;
    controller.popups = &popups;
    controller.l1_content =
        MakeContentView(ui, "L1 Content View", "L1 Content", TileContentView::Kind::L1, urlOpener);
    // Level 2 has three page types that differ in the films and the quiz prompt they carry. All
    // three are built up front, so a tile only has to pick one.
    controller.l2a_content = MakeContentView(ui, "Type-A L2 Content View", "Type-A L2 Content",
                                             TileContentView::Kind::L2A, urlOpener);
    controller.l2b_content = MakeContentView(ui, "Type-B L2 Content View", "Type-B L2 Content",
                                             TileContentView::Kind::L2B, urlOpener);
    controller.l2c_content = MakeContentView(ui, "Type-C L2 Content View", "Type-C L2 Content",
                                             TileContentView::Kind::L2C, urlOpener);
    // Gives the general level-2 handle a valid page from the start, before a tile has chosen its
    // type.
    controller.l2_content = controller.l2a_content;
    controller.l3_content =
        MakeContentView(ui, "L3 Content View", "L3 Content", TileContentView::Kind::L3, urlOpener);
    // From here on the forwarding methods below can reach the journey page.
    journey = controller;
    popupManager = &popups;
    scenes::RegisterPleaseDonatePopup(popups);
    GoodTileEventView& goodsPage = scenes::BuildGoodsPage(ui, urlOpener);
    // The boards are looked up at each call and not captured, because they may not exist yet while
    // the screens are built and may be gone later. If any link of the chain is missing, no prompt
    // is shown.
    goodsPage.showDonationPrompt = [] {
        if (GameBoards::instance) {
            if (TileEventsViewController* events = GameBoards::instance->gameEventsCanvas()) {
                events->ShowDonationPrompt();
            }
        }
    };
    goods = goodsPage;

    // The chance screens: the invitation to spin, then the wheel.
    View& info =
        scenes::MakePage(*ui.viewsRoot, "Chance Info View", ChanceUIController::VIEW_GROUP,
                         view_names::CHANCE_INFO, scenes::TOP_BAR_HEIGHT, views::Transition::Scale);
    info.SetSortingOverride(60);
    Text& infoTitle =
        scenes::MakeLabel(info.gameObject(), "Title", "Lucky Draw", 36, GOLD, FontStyle::Bold);
    infoTitle.settings.horizontal = HorizontalAlign::Center;
    scenes::SetPreferredHeight(infoTitle.gameObject(), 48);
    Image& infoPicture =
        scenes::MakePicture(info.gameObject(), "Picture", {"icons", "chance"}, TEXT);
    scenes::SetPreferredHeight(infoPicture.gameObject(), 200);
    Text& infoBody = scenes::MakeLabel(info.gameObject(), "Body",
                                       "You landed on a chance tile. Spin the wheel to see what "
                                       "the city has for you.",
                                       22, MUTED);
    infoBody.settings.horizontal = HorizontalAlign::Center;
    scenes::SetPreferredHeight(infoBody.gameObject(), 90);
    Button& spin =
        scenes::MakeButton(info.gameObject(), "Spin", "Spin the wheel", scenes::colors::GOOD, 64);
    // No click action is attached here. The category and name make the button findable, so whoever
    // runs the chance tile can attach one, for instance through AddButtonListener.
    auto& spinName = spin.gameObject().AddComponent<views::NamedButton>();
    spinName.category = "Tester";
    spinName.buttonName = "Chance/Wheel";

    View& wheelView = scenes::MakePage(
        *ui.viewsRoot, "Chance Wheel View", ChanceUIController::VIEW_GROUP,
        ChanceUIController::VIEW_NAME, scenes::TOP_BAR_HEIGHT, views::Transition::Fade);
    // One higher than the invitation's 60, so the wheel is drawn over it while both are visible.
    wheelView.SetSortingOverride(61);
    GameObject& wheelPage = wheelView.gameObject();
    Text& pointerText = scenes::MakeLabel(wheelPage, "Prize Text", "", 30, GOLD, FontStyle::Bold);
    pointerText.settings.horizontal = HorizontalAlign::Center;
    scenes::SetPreferredHeight(pointerText.gameObject(), 44);
    GameObject& pointer = scenes::MakeElement(wheelPage, "Pointer");
    scenes::SetPreferredHeight(pointer, 24);
    Image& pointerMark = scenes::MakePicture(pointer, "Mark", {"ui", "pill"}, GOLD);
    // Stretched upright: at its own wide aspect the pill would shrink to a dot above the wheel.
    pointerMark.preserveAspect = false;
    // The mark is 48 tall in a row of 24 and sits 14 above the middle. It therefore reaches from
    // 10 below the middle to 38 above it: the tip stays 2 inside the row and the rest stands out
    // over the top.
    pointerMark.rect().Place({0.5f, 0.5f}, {0, 14}, {20, 48});
    GameObject& wheelHolder = scenes::MakeElement(wheelPage, "Wheel Holder");
    scenes::SetPreferredHeight(wheelHolder, 440);
    GameObject& wheelObject = scenes::MakeElement(wheelHolder, "Wheel");
    // Centred on the holder's lower edge. The wheel is 430 high in a holder of 440, which leaves
    // 10 free under the pointer.
    wheelObject.GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 0}, {430, 430});
    auto& wheelGraphic = wheelObject.AddComponent<WheelGraphic>();
    wheelGraphic.raycastTarget = false;
    // One list feeds both the drawn wheel and the controller, so the slices and the prize names
    // cannot fall out of order. A prize passed to SpinChanceWheel should be spelled as it is here.
    const std::vector<std::string> names = {"1 Free Roll", "Booster",   "Go to GO", "2 Free Rolls",
                                            "Real Reward", "Free Ride", "Quorvale$"};
    wheelGraphic.names = names;
    // The controller has to sit on the same object as the page's View: ShowView and
    // SpinChanceWheel find the view through the controller's object.
    auto& chance = wheelPage.AddComponent<ChanceUIController>();
    chance.PrizeText = pointerText;
    chance.PrizeNames = names;
    chance.PrizeWheel = wheelGraphic;
    wheel = chance;
}

// Returns null for every other name, and also while the goods page is not built;
// ScreensFrontEnd::ShowOtherView then falls back to its search by view name.
engine::views::View* TileJourneyScreens::ViewFor(const std::string& name) const {
    // The goods tile knows its screen as "Goods Tile".
    if (name == "Goods Tile") {
        if (GoodTileEventView* g = goods.Get()) {
            return g->gameObject().GetComponent<View>();
        }
    }
    return nullptr;
}

// Exactly two pairs are claimed: the wheel and the donation popup. Group and name must both match,
// so a view of the same name in another group still takes the normal route.
bool TileJourneyScreens::Handles(const std::string& group, const std::string& name) const {
    return (group == ChanceUIController::VIEW_GROUP && name == ChanceUIController::VIEW_NAME) ||
           (group == TILE_EVENTS && name == scenes::PLEASE_DONATE);
}

// Gets the name without its group, so it relies on Handles having checked the pair first. A name
// it does not know is ignored.
void TileJourneyScreens::ShowView(const std::string& name) {
    if (name == scenes::PLEASE_DONATE && popupManager != nullptr) {
        // The donation request is a popup and not a page, so it is shown by the popup manager from
        // the template registered in Build.
        popupManager->Show(scenes::PLEASE_DONATE);
        return;
    }
    if (name == ChanceUIController::VIEW_NAME) {
        if (ChanceUIController* c = wheel.Get()) {
            if (auto* view = c->gameObject().GetComponent<View>()) {
                view->Show(true);
            }
        }
    }
}

void TileJourneyScreens::InitFromTileInfo(CategoryTile& tile) {
    if (UpgradeTileEventView* j = journey.Get()) {
        j->InitFromTileInfo(tile);
    }
}

void TileJourneyScreens::ShowTileL1Content() {
    if (UpgradeTileEventView* j = journey.Get()) {
        j->ShowTileL1Content();
    }
}

// Only levels 1 and 2 can have a quiz; any other level gives false, as does a journey that has not
// been built.
bool TileJourneyScreens::HasQuiz(int level) const {
    const UpgradeTileEventView* j = journey.Get();
    return j != nullptr && (level == 1 ? j->hasL1Quiz : level == 2 ? j->hasL2Quiz : false);
}

void TileJourneyScreens::ShowL3AsGenericReward(const Reward& reward) {
    if (UpgradeTileEventView* j = journey.Get()) {
        j->ShowL3AsGenericReward(reward);
    }
}

void TileJourneyScreens::InitGoodsContent(GoodTile& tile) {
    if (GoodTileEventView* g = goods.Get()) {
        g->InitContent(tile);
    }
}

// Turns the prize into the angle where the wheel has to stop, then spins for the given time. The
// result is thus fixed before the wheel moves, and the spin only displays it.
void TileJourneyScreens::SpinChanceWheel(double seconds, const std::string& prize,
                                         std::function<void()> onStopped) {
    ChanceUIController* c = wheel.Get();
    if (c == nullptr) {
        // No wheel to wait for, so the stop is reported at once and the chance tile can go on to
        // its prize.
        if (onStopped) {
            onStopped();
        }
        return;
    }
    View* view = c->gameObject().GetComponent<View>();
    // The callback is copied into the lambda because it runs when the spin ends, after this call
    // has returned. The view may be null and is checked there, so the stop is reported even if
    // there is no page to hide.
    c->Spin(static_cast<float>(seconds), c->GetEndRotationFromPrize(prize), prize,
            [view, onStopped] {
                // The wheel goes first, so the prize popup is the only thing to press.
                if (view != nullptr) {
                    view->Hide(true);
                }
                if (onStopped) {
                    onStopped();
                }
            });
}
