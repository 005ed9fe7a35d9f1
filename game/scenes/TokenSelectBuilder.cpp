#include "game/scenes/TokenSelectBuilder.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/SoundPlayer.h"
#include "game/content/SoundNames.h"
#include "game/minigames/framework/GridLayoutScaler.h"
#include "game/minigames/framework/PopupCaller.h"
#include "game/play/MainBoardUIController.h"
#include "game/scenes/BoardPopups.h"
#include "game/scenes/UiParts.h"
#include "game/screens/FirstTokenScreenHandler.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int COLUMNS = 4;
constexpr Vec2 SPACING{16, 8};
// The page's side margins, which the grids keep inside themselves once scaled.
constexpr float PAGE_PADDING = 24;
// The width the board's screens are laid out for: at it a grid's scale is the largest it gets
// (the page's margins are the biggest share of the width), and the page leaves room for that.
constexpr float DESIGN_WIDTH = 540;

// A grid of token entries, scaled to span the screen's width (its own padding keeps the
// page's margins) whenever its view shows or the page's width changes.
GameObject& MakeGrid(GameObject& parent, const std::string& name, float cellHeight, float rows) {
    GameObject& grid = MakeElement(parent, name);
    // Scaled about its top edge, so that it grows downwards into the room left below it.
    grid.GetComponent<RectTransform>()->pivot = {0.5f, 0};
    const float scale = DESIGN_WIDTH / (DESIGN_WIDTH - 2 * PAGE_PADDING);
    const float padding = PAGE_PADDING / scale;
    const float inner = DESIGN_WIDTH - 2 * PAGE_PADDING - 2 * padding;
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    cells.padding = {padding, padding, 0, 0};
    cells.cellSize = {(inner - (COLUMNS - 1) * SPACING.x) / COLUMNS, cellHeight};
    cells.spacing = SPACING;
    cells.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    cells.constraintCount = COLUMNS;
    SetPreferredHeight(grid, (rows * cellHeight + (rows - 1) * SPACING.y) * scale);
    grid.AddComponent<framework::GridLayoutScaler>().rebuildThis = true;
    return grid;
}

TokenSelectUIItem& MakeEntry(GameObject& row, const TokenData& td) {
    GameObject& object = MakeElement(row, td.tokenSlug);
    Image& back = object.AddComponent<Image>();
    back.color = colors::CARD;
    back.cornerRadius = 12;
    Button& button = object.AddComponent<Button>();
    button.onClick.Subscribe(
        [] { views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK); });
    Image& picture = MakePicture(object, "Picture", {});
    picture.rect().Stretch(10, 4, 10, td.isPremium ? 56 : 26);
    // Premium names ("pork floss bun", "red plastic chair") take two lines under a smaller
    // picture rather than losing their ends.
    Text& name = MakeLabel(object, "Name", td.tokenSlug, 13, colors::MUTED);
    name.settings.horizontal = HorizontalAlign::Center;
    name.settings.vertical = VerticalAlign::Middle;
    name.settings.wrap = td.isPremium;
    name.settings.overflow = TextOverflow::Ellipsis;
    auto& entry = object.AddComponent<TokenSelectUIItem>();
    entry.tokenImg = picture;
    entry.button = button;
    if (td.isPremium) {
        name.rect().Stretch(2, 62, 2, 24);
        Text& price = MakeLabel(object, "Price", "", 16, colors::GOLD, FontStyle::Bold);
        price.settings.horizontal = HorizontalAlign::Center;
        price.rect().Stretch(4, 94, 4, 4);
        entry.buyBtnText = price;
    } else {
        name.rect().Stretch(4, 74, 4, 4);
    }
    // The handler sets each entry up once it is wired.
    button.onClick.Clear();
    return entry;
}

}  // namespace

FirstTokenScreenHandler& BuildTokenSelect(BoardUi& ui, views::PopupManager& popups,
                                          MainBoardUIController* hud) {
    views::View& view = MakePage(
        *ui.viewsRoot, "Token Select View", FirstTokenScreenHandler::VIEW_GROUP,
        FirstTokenScreenHandler::VIEW_NAME, TOP_BAR_HEIGHT, views::Transition::SlideFromBottom);
    GameObject& page = view.gameObject();
    auto* layout = page.GetComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    GameObject& header = MakeRow(page, "Header Row", 48);
    Button& back = MakeButton(header, "Back", "Back", colors::SECONDARY, 48);
    SetPreferredWidth(back.gameObject(), 100);
    Text& title =
        MakeLabel(header, "Title", "Choose your token", 28, colors::TEXT, FontStyle::Bold);
    SetFlexibleWidth(title.gameObject());
    // What tokens are, in a popup of the board's opened by its name.
    RegisterNoticePopup(popups, ABOUT_TOKENS_POPUP,
                        {"About tokens",
                         "Your token walks the board for you. Free tokens are yours to pick; "
                         "premium tokens are bought once with Quorvale$ and stay yours.",
                         "",
                         {"OK"}},
                        true);
    auto& caller = page.AddComponent<framework::PopupCaller>();
    caller.popups = &popups;
    Handle<framework::PopupCaller> callerHandle(caller);
    Button& help = MakeButton(header, "Token Help", "?", colors::SECONDARY, 48);
    SetPreferredWidth(help.gameObject(), 48);
    help.onClick.Subscribe([callerHandle] {
        if (framework::PopupCaller* c = callerHandle.Get()) {
            views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
            c->ShowPopup(ABOUT_TOKENS_POPUP);
        }
    });
    Text& free = MakeLabel(page, "Free Caption", "Free tokens", 18, colors::MUTED, FontStyle::Bold);
    SetPreferredHeight(free.gameObject(), 24);
    GameObject& freeRow = MakeGrid(page, "Free Tokens", 96, 3);
    Text& premium =
        MakeLabel(page, "Premium Caption", "Premium tokens", 18, colors::MUTED, FontStyle::Bold);
    SetPreferredHeight(premium.gameObject(), 24);
    GameObject& premRow = MakeGrid(page, "Premium Tokens", 118, 2);

    auto& handler = page.AddComponent<FirstTokenScreenHandler>();
    handler.freeTokensLG = freeRow;
    handler.premTokensLG = premRow;
    handler.backButton = back.gameObject();
    handler.hud = hud;
    handler.popups = &popups;
    handler.makeEntry = [](GameObject& row, const TokenData& td) -> TokenSelectUIItem& {
        return MakeEntry(row, td);
    };
    return handler;
}

}  // namespace scenes
