/*
 * Assembles the gallery's widgets from plain elements, setting graphics, sizes and layout in code.
 * The toggle, slider and input field are made in the same order: first the visible parts, then the
 * control component, which is given handles to those parts. A control's root object carries the
 * graphic that takes the pointer, while the parts inside it turn raycastTarget off so that a press
 * on them reaches the control. Callers place the results in layout groups, so the roots state a
 * preferred height instead of a fixed rectangle.
 */
#include "apps/quorvale/gallery/GalleryWidgets.h"

#include <utility>

#include "engine/render/art/BuiltinArt.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace gallery {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;

namespace {

SpriteRef UiSprite(const char* name) {
    return {"ui", name};
}

}  // namespace

Text& MakeLabel(GameObject& parent, std::string name, std::string text, float size, Color color,
                FontStyle style) {
    GameObject& object = MakeElement(parent, std::move(name));
    Text& label = object.AddComponent<Text>();
    label.SetText(std::move(text));
    label.settings.fontSize = size;
    label.settings.style = style;
    label.settings.vertical = VerticalAlign::Middle;
    label.color = color;
    // Labels lie over buttons and toggles; if they took the pointer, they would cover the control
    // beneath.
    label.raycastTarget = false;
    // Gives every label the currency sprite as index 0, so any text can show it inline without
    // further setup.
    label.inlineSprites = {SpriteRef{art::CURRENCY_ATLAS, art::CURRENCY_SPRITE}};
    return label;
}

GameObject& MakeCard(GameObject& parent, std::string name, std::string title) {
    GameObject& card = MakeElement(parent, std::move(name));
    Panel& panel = card.AddComponent<Panel>();
    panel.color = colors::CARD;
    panel.cornerRadius = 16;
    panel.raycastTarget = false;
    auto& layout = card.AddComponent<VerticalLayoutGroup>();
    layout.padding = {20, 20, 16, 20};
    layout.spacing = 12;
    // Rows added to the returned card take its full inner width, whatever width they would prefer.
    layout.childForceExpandWidth = true;
    // An empty title makes no heading object, so the card's first row starts right at the top
    // padding.
    if (!title.empty()) {
        Text& heading =
            MakeLabel(card, "Title", std::move(title), 20, colors::MUTED, FontStyle::Bold);
        heading.gameObject().AddComponent<LayoutElement>().preferredHeight = 28;
    }
    return card;
}

GameObject& MakeRow(GameObject& parent, std::string name, float height, float spacing) {
    GameObject& row = MakeElement(parent, std::move(name));
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.spacing = spacing;
    layout.childAlignment = {0, 0.5f};
    layout.childForceExpandHeight = true;
    auto& element = row.AddComponent<LayoutElement>();
    element.preferredHeight = height;
    // A row keeps its height; only what is in it may stretch sideways.
    element.flexibleHeight = 0;
    return row;
}

Button& MakeButton(GameObject& parent, std::string name, std::string label, Color color,
                   float height) {
    GameObject& object = MakeElement(parent, std::move(name));
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = 12;
    object.AddComponent<LayoutElement>().preferredHeight = height;
    Text& text = MakeLabel(object, "Label", std::move(label), 22, colors::TEXT, FontStyle::Bold);
    text.settings.horizontal = HorizontalAlign::Center;
    text.settings.overflow = TextOverflow::Ellipsis;
    text.settings.wrap = false;
    // Insets the text by 12 on the left and right: a button 200 wide leaves 176 for its label. A
    // longer label stays on one line and ends in an ellipsis, as wrapping is off.
    text.rect().Stretch(12, 0, 12, 0);
    Button& button = object.AddComponent<Button>();
    return button;
}

Toggle& MakeToggle(GameObject& parent, std::string name, std::string label, bool on) {
    GameObject& object = MakeElement(parent, std::move(name));
    object.AddComponent<LayoutElement>().preferredHeight = 44;
    // The whole row takes the tap: a clear panel behind the box and the label.
    Panel& hit = object.AddComponent<Panel>();
    hit.color = {0, 0, 0, 0};
    GameObject& box = MakeElement(object, "Box");
    box.GetComponent<RectTransform>()->Place({0, 0.5f}, {0, 0}, {36, 36});
    Image& boxImage = box.AddComponent<Image>();
    boxImage.sprite = UiSprite("checkbox");
    boxImage.color = colors::FIELD;
    boxImage.raycastTarget = false;
    GameObject& mark = MakeElement(box, "Checkmark");
    // Inset by 5 on each side, the mark is 26 square inside the box of 36.
    mark.GetComponent<RectTransform>()->Stretch(5, 5, 5, 5);
    Image& markImage = mark.AddComponent<Image>();
    markImage.sprite = UiSprite("checkmark");
    markImage.color = colors::ACCENT;
    markImage.raycastTarget = false;
    Text& text = MakeLabel(object, "Label", std::move(label));
    // The label starts at 52: the box's 36 and a gap of 16.
    text.rect().Stretch(52, 0, 0, 0);
    text.settings.wrap = false;
    text.settings.overflow = TextOverflow::Ellipsis;
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.targetImage = Handle<Image>(boxImage);
    toggle.graphic = Handle<Graphic>(markImage);
    toggle.SetIsOn(on, false);
    // The mark's object is switched by hand to match the starting state, so an unchecked toggle
    // begins without its mark.
    mark.SetActive(on);
    return toggle;
}

Slider& MakeSlider(GameObject& parent, std::string name, float value) {
    GameObject& object = MakeElement(parent, std::move(name));
    object.AddComponent<LayoutElement>().preferredHeight = 44;
    // A clear panel over the full height of 44 takes the pointer, so the player need not hit the
    // track, which is only 10 high.
    Panel& hit = object.AddComponent<Panel>();
    hit.color = {0, 0, 0, 0};
    GameObject& track = MakeElement(object, "Track");
    auto* trackRect = track.GetComponent<RectTransform>();
    trackRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    // The anchors span the parent's width, so -36 makes the track that much shorter: 364 in a
    // slider 400 wide, with 18 free at each end. The knob, 32 wide and centred on its point,
    // reaches 16 past the track at either end and so stays inside the slider.
    trackRect->sizeDelta = {-36, 10};
    Image& trackImage = track.AddComponent<Image>();
    trackImage.color = colors::FIELD;
    trackImage.cornerRadius = 5;
    trackImage.raycastTarget = false;
    GameObject& fill = MakeElement(track, "Fill");
    auto* fillRect = fill.GetComponent<RectTransform>();
    // The fill is pinned to the track's left edge at full track height and starts with no width.
    fillRect->SetAnchors({0, 0}, {0, 1});
    fillRect->pivot = {0, 0.5f};
    fillRect->sizeDelta = {0, 0};
    Image& fillImage = fill.AddComponent<Image>();
    fillImage.color = colors::ACCENT;
    fillImage.cornerRadius = 5;
    fillImage.raycastTarget = false;
    GameObject& handle = MakeElement(track, "Handle");
    handle.GetComponent<RectTransform>()->Place({0, 0.5f}, {0, 0}, {32, 32});
    // With a centred pivot, the middle of the knob and not its edge marks the position on the
    // track.
    handle.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    Image& knob = handle.AddComponent<Image>();
    knob.sprite = UiSprite("slider_knob");
    knob.raycastTarget = false;
    Slider& slider = object.AddComponent<Slider>();
    slider.targetImage = Handle<Image>(knob);
    slider.fillRect = Handle<RectTransform>(fillRect);
    slider.handleRect = Handle<RectTransform>(handle.GetComponent<RectTransform>());
    slider.trackRect = Handle<RectTransform>(trackRect);
    // Set after the handles above, so that the slider already has its fill, knob and track when
    // the starting value arrives.
    slider.SetValue(value, false);
    return slider;
}

InputField& MakeInputField(GameObject& parent, std::string name, std::string placeholder) {
    GameObject& object = MakeElement(parent, std::move(name));
    object.AddComponent<LayoutElement>().preferredHeight = 52;
    Image& background = object.AddComponent<Image>();
    background.color = colors::FIELD;
    background.cornerRadius = 10;
    Text& hint = MakeLabel(object, "Placeholder", std::move(placeholder), 22, colors::MUTED,
                           FontStyle::Italic);
    hint.rect().Stretch(16, 0, 16, 0);
    hint.settings.wrap = false;
    Text& text = MakeLabel(object, "Text", "", 22);
    // Same insets as the placeholder, so typed text begins exactly where the hint stood. The
    // caret's x of 16 below matches them too, and all three must change together.
    text.rect().Stretch(16, 0, 16, 0);
    text.settings.wrap = false;
    text.settings.overflow = TextOverflow::Truncate;
    // What the player types is shown as it is; with rich text on, typed markup would be
    // interpreted instead of displayed.
    text.richText = false;
    GameObject& caret = MakeElement(object, "Caret");
    caret.GetComponent<RectTransform>()->Place({0, 0.5f}, {16, 0}, {2, 28});
    caret.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    Panel& caretPanel = caret.AddComponent<Panel>();
    caretPanel.color = colors::ACCENT;
    caretPanel.raycastTarget = false;
    // The caret starts hidden by disabling its panel, while its object stays active; the field
    // gets a handle to that panel.
    caretPanel.SetEnabled(false);
    InputField& field = object.AddComponent<InputField>();
    // Both tints are white, so pressing the field does not change the look of its background as it
    // would with differing tints.
    field.normalTint = {1, 1, 1, 1};
    field.pressedTint = {1, 1, 1, 1};
    field.textComponent = Handle<Text>(text);
    field.placeholder = Handle<Text>(hint);
    field.caret = Handle<Panel>(caretPanel);
    return field;
}

}  // namespace gallery
