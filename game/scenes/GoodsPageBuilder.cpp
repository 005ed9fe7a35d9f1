/*
 * Builds the goods page and registers the donation prompt, creating the widgets first and then
 * handing them to the components that run them. The page is laid out from top to bottom as brand,
 * picture, write-up, links and donation controls, and GoodTileEventView receives handles to the
 * parts it drives. The prompt is only described at registration: its objects are made when the
 * popup manager calls the stored build function. That function ties the prompt's show and hide
 * events to TileEventPopup, which decides when the player may continue.
 */
#include "game/scenes/GoodsPageBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "engine/views/View.h"
#include "game/scenes/UiParts.h"
#include "game/screens/GoodTileEventView.h"
#include "game/screens/PartnerContentLayoutController.h"
#include "game/screens/ViewNames.h"
#include "game/tile_events/TileEventView.h"

using namespace engine;
using namespace engine::ui;

namespace scenes {
namespace {

constexpr Color FIELD = Color::Hex(0x0f1420);

// One object carries the background and the InputField, with the hint, the typed text and the
// caret as its children. The field comes last because it needs handles to all three.
InputField& MakeAmountField(GameObject& parent) {
    GameObject& object = MakeElement(parent, "Donation Amount");
    Image& background = object.AddComponent<Image>();
    background.color = FIELD;
    background.cornerRadius = 10;
    Text& hint = MakeLabel(object, "Placeholder", "Amount", 22, colors::MUTED, FontStyle::Italic);
    hint.rect().Stretch(12, 0, 12, 0);
    hint.settings.horizontal = HorizontalAlign::Center;
    hint.settings.wrap = false;
    Text& text = MakeLabel(object, "Text", "0", 24, colors::TEXT, FontStyle::Bold);
    text.rect().Stretch(12, 0, 12, 0);
    text.settings.horizontal = HorizontalAlign::Center;
    text.settings.wrap = false;
    text.settings.overflow = TextOverflow::Truncate;
    // Typed characters are shown as they are; with rich text on, input that looks like a tag would
    // be taken as formatting.
    text.richText = false;
    GameObject& caret = MakeElement(object, "Caret");
    caret.GetComponent<RectTransform>()->Place({0, 0.5f}, {12, 0}, {2, 28});
    caret.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    Panel& caretPanel = caret.AddComponent<Panel>();
    caretPanel.color = colors::ACCENT;
    caretPanel.raycastTarget = false;
    // Only the caret's panel is switched off, not its object, so the field can show it through the
    // Panel handle it gets below.
    caretPanel.SetEnabled(false);
    InputField& field = object.AddComponent<InputField>();
    // The same white in both states keeps the field from changing colour when pressed.
    field.normalTint = {1, 1, 1, 1};
    field.pressedTint = {1, 1, 1, 1};
    field.textComponent = Handle<Text>(text);
    field.placeholder = Handle<Text>(hint);
    field.caret = Handle<Panel>(caretPanel);
    return field;
}

Button& LinkButton(GameObject& row, const char* name, const char* label, Color color) {
    Button& b = MakeButton(row, name, label, color, 48);
    SetFlexibleWidth(b.gameObject());
    return b;
}

}  // namespace

// Each call builds a new page under ui.viewsRoot, which must not be null. The returned reference
// belongs to the page object in the scene, so the caller must not delete it or keep it past the
// page.
GoodTileEventView& BuildGoodsPage(BoardUi& ui, UrlOpener* opener) {
    views::View& view =
        MakePage(*ui.viewsRoot, "Good Tile Content View", view_names::TILE_EVENTS,
                 view_names::GOOD_TILE_CONTENT, TOP_BAR_HEIGHT, views::Transition::SlideFromRight);
    GameObject& page = view.gameObject();
    page.GetComponent<VerticalLayoutGroup>()->spacing = 10;
    Text& brand = MakeLabel(page, "Brand", "", 30, colors::GOLD, FontStyle::Bold);
    brand.settings.wrap = false;
    brand.settings.overflow = TextOverflow::Ellipsis;
    SetPreferredHeight(brand.gameObject(), 40);
    Image& picture = MakeFittedPicture(page, "Header Picture", {}, 170);
    GameObject& card = MakeCard(page, "Write-up");
    Text& body = MakeLabel(card, "Body", "", 20, colors::TEXT);
    body.settings.vertical = VerticalAlign::Top;
    SetPreferredHeight(body.gameObject(), 150);

    GameObject& linksRow = MakeRow(page, "Links", 48, 10);
    Button& ig = LinkButton(linksRow, "Instagram", "Instagram", Color::Hex(0xb1376e));
    Button& fb = LinkButton(linksRow, "Facebook", "Facebook", Color::Hex(0x3b5ba5));
    Button& web = LinkButton(linksRow, "Website", "Website", colors::SECONDARY);
    // Made with an empty label, since its text comes later through estoreLinkText.
    Button& donateLink = MakeButton(page, "Donation Link", "", Color::Hex(0x2b6d5a), 44);
    // Relies on MakeButton naming its text child "Label"; renaming that child there breaks this
    // lookup, whose result is used unchecked.
    Text* donateText = donateLink.transform().Find("Label")->gameObject().GetComponent<Text>();
    donateText->settings.fontSize = 18;

    // The step buttons keep a fixed width of 110 each, and the amount field between them takes the
    // rest of the row.
    GameObject& amountRow = MakeRow(page, "Donation Panel", 56, 10);
    Button& minus = MakeButton(amountRow, "Less", "-100", colors::SECONDARY, 56);
    SetPreferredWidth(minus.gameObject(), 110);
    InputField& amount = MakeAmountField(amountRow);
    SetFlexibleWidth(amount.gameObject());
    Button& plus = MakeButton(amountRow, "More", "+100", colors::SECONDARY, 56);
    SetPreferredWidth(plus.gameObject(), 110);
    GameObject& sendRow = MakeRow(page, "Donation Actions", 52, 10);
    Button& reset = MakeButton(sendRow, "Reset Amount", "Reset", colors::SECONDARY, 52);
    SetPreferredWidth(reset.gameObject(), 140);
    Button& send = MakeButton(sendRow, "Send Donation", "Send donation", colors::GOOD, 52);
    SetFlexibleWidth(send.gameObject());
    GameObject& endRow = MakeRow(page, "Page Actions", 52, 10);
    Button& why = MakeButton(endRow, "Why Donate", "Why donate?", colors::ACCENT, 52);
    SetFlexibleWidth(why.gameObject());
    Button& close = MakeButton(endRow, "Close", "Close", colors::SECONDARY, 52);
    SetPreferredWidth(close.gameObject(), 140);

    auto& goods = page.AddComponent<GoodTileEventView>();
    goods.headerText = brand;
    goods.headerImg = picture;
    goods.layoutCtrller = page.AddComponent<PartnerContentLayoutController>();
    goods.bodyText = body;
    // The donation link goes in as the fourth button, after the three in the links row, although
    // it sits on a line of its own.
    goods.links.buttons = {Handle<Button>(ig), Handle<Button>(fb), Handle<Button>(web),
                           Handle<Button>(donateLink)};
    goods.links.estoreLinkText = *donateText;
    goods.links.opener = opener;
    goods.donationInput = amount;
    goods.plusButton = plus;
    goods.minusButton = minus;
    goods.resetButton = reset;
    goods.sendButton = send;
    goods.closeButton = close;
    goods.pleaseDonateButton = why;
    return goods;
}

// The build function captures nothing, so the template can be kept and run long after this call
// returns.
void RegisterPleaseDonatePopup(views::PopupManager& popups) {
    views::PopupTemplate t;
    // Leaving it is the continue rule's to allow, once the card has shown.
    t.hideOnTapAnywhere = false;
    t.hideOnBackKey = false;
    // The hidden popup is kept for the next showing, so the event handlers subscribed once in the
    // build function must work for every showing, not just the first.
    t.destroyOnHide = false;
    t.build = [](GameObject& root) -> views::Popup& {
        root.AddComponent<Panel>().color = {0, 0, 0, 0.65f};
        GameObject& panelObject = MakeElement(root, "Panel");
        // Only the width is fixed; the height of 0 is replaced by the size fitter below. Rows of
        // 90, 40, 130 and 26 make 286, three gaps of 12 add 36 and the padding adds 48, so the
        // card is 370 high.
        panelObject.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {460, 0});
        Panel& panel = panelObject.AddComponent<Panel>();
        panel.color = colors::CARD;
        panel.cornerRadius = 20;
        auto& layout = panelObject.AddComponent<VerticalLayoutGroup>();
        layout.padding = {24, 24, 24, 24};
        layout.spacing = 12;
        layout.childForceExpandWidth = true;
        panelObject.AddComponent<ContentSizeFitter>().verticalFit =
            ContentSizeFitter::Fit::PreferredSize;
        views::Popup& popup = root.AddComponent<views::Popup>();
        popup.category = view_names::TILE_EVENTS;
        Image& heart = MakePicture(panelObject, "Picture", {"ui", "gift"}, colors::GOLD);
        SetPreferredHeight(heart.gameObject(), 90);
        Text& title =
            MakeLabel(panelObject, "Title", "Please Donate", 30, colors::GOLD, FontStyle::Bold);
        title.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(title.gameObject(), 40);
        Text& body = MakeLabel(panelObject, "Body",
                               "The city's food bank feeds families every week. A gift of any "
                               "size keeps its shelves full: set an amount on the goods page "
                               "and send it.",
                               21, colors::TEXT);
        body.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(body.gameObject(), 130);
        Text& prompt = MakeLabel(panelObject, "Continue Prompt", "Tap anywhere to continue", 18,
                                 colors::MUTED, FontStyle::Italic);
        prompt.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(prompt.gameObject(), 26);
        // The prompt line is left out of the labels because the continue rule controls it.
        popup.labels = {Handle<Text>(title), Handle<Text>(body)};
        auto& continueRule = root.AddComponent<TileEventPopup>();
        continueRule.popup = popup;
        continueRule.continuePrompt = prompt.gameObject();
        // Continuing starts switched off, so a tap while the card is still appearing can't dismiss
        // it.
        continueRule.DisableContinue();
        // The handlers capture a plain pointer. That holds because the rule and the popup whose
        // events call it are components of the same root object.
        TileEventPopup* rule = &continueRule;
        popup.onShowFinished.Subscribe([rule] { rule->EnableContinue(); });
        // Switched off again as hiding starts, which also leaves the kept popup in the right state
        // for its next showing.
        popup.onHideStart.Subscribe([rule] { rule->DisableContinue(); });
        return popup;
    };
    popups.RegisterTemplate(PLEASE_DONATE, std::move(t));
}

}  // namespace scenes
