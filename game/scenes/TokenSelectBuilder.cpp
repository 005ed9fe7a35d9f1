/*
 * Lays out the page on which a player picks a token and wires the handler that runs it. MakePage
 * supplies a hidden page, which gets a header row and two captioned grids; the handler then
 * receives handles to those objects. The grids are left empty here: the handler is given
 * makeEntry, a callback into MakeEntry, to put token entries in them. Because the page stays
 * hidden throughout, the handler's fields are set before it first wakes.
 */
#include "game/scenes/TokenSelectBuilder.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/SoundPlayer.h"
#include "game/play/MainBoardUIController.h"
#include "game/scenes/UiParts.h"
#include "game/screens/FirstTokenScreenHandler.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;

namespace {

// Five cells of 90 with four gaps of 8 come to 482 across. The height comes from the caller and
// does not grow with the number of entries, so the caller has to work out the rows.
GameObject& MakeGrid(GameObject& parent, const std::string& name, Vec2 cell, float height) {
    GameObject& grid = MakeElement(parent, name);
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    cells.cellSize = cell;
    cells.spacing = {8, 8};
    cells.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    cells.constraintCount = 5;
    SetPreferredHeight(grid, height);
    return grid;
}

TokenSelectUIItem& MakeEntry(GameObject& row, const TokenData& td) {
    GameObject& object = MakeElement(row, td.tokenSlug);
    Image& back = object.AddComponent<Image>();
    back.color = colors::CARD;
    back.cornerRadius = 12;
    Button& button = object.AddComponent<Button>();
    button.onClick.Subscribe([] { views::SoundPlayer::Play("Effects", "Button_Click"); });
    Image& picture = MakePicture(object, "Picture", {});
    // Offsets run left, top, right, bottom. In a free cell of 100 the picture covers 4 to 74 and
    // the name 74 to 96. In a premium cell of 118 the picture ends at 62, the name covers 62 to 94
    // and the price 94 to 114. Changing one offset or a cell size means changing the others with
    // it.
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
        // Assigned for premium tokens only, so code that uses buyBtnText has to allow for free
        // entries without it.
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
    Text& free = MakeLabel(page, "Free Caption", "Free tokens", 18, colors::MUTED, FontStyle::Bold);
    SetPreferredHeight(free.gameObject(), 24);
    // Three rows need 3 * 100 + 2 * 8 = 316, room for fifteen tokens. The premium grid's 244 holds
    // two rows, or ten.
    GameObject& freeRow = MakeGrid(page, "Free Tokens", {90, 100}, 3 * 100 + 2 * 8);
    Text& premium =
        MakeLabel(page, "Premium Caption", "Premium tokens", 18, colors::MUTED, FontStyle::Bold);
    SetPreferredHeight(premium.gameObject(), 24);
    GameObject& premRow = MakeGrid(page, "Premium Tokens", {90, 118}, 2 * 118 + 8);

    auto& handler = page.AddComponent<FirstTokenScreenHandler>();
    handler.freeTokensLG = freeRow;
    handler.premTokensLG = premRow;
    handler.backButton = back.gameObject();
    handler.hud = hud;
    // Only the address is kept, so the popup manager has to outlive the handler.
    handler.popups = &popups;
    handler.makeEntry = [](GameObject& row, const TokenData& td) -> TokenSelectUIItem& {
        return MakeEntry(row, td);
    };
    return handler;
}

}  // namespace scenes
