/*
 * Composes the board scene's widgets from engine components. Each builder starts with MakeElement,
 * adds graphics, layout data and perhaps a control, then returns a reference the caller can go on
 * adjusting. Larger builders reuse smaller ones: buttons, toggles, tabs and text inputs hold a
 * MakeLabel, and MakeFittedPicture wraps MakePicture. Decorative parts turn raycastTarget off, so
 * a touch reaches the control that owns them. Nothing is remembered between calls.
 */
#include "game/scenes/UiParts.h"

#include <utility>

#include "engine/render/art/BuiltinArt.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/views/SoundPlayer.h"
#include "game/content/SoundNames.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;

// Labels let touches through: otherwise the text on a button or toggle would take the tap meant
// for the control under it.
Text& MakeLabel(GameObject& parent, std::string name, std::string text, float size, Color color,
                FontStyle style) {
    GameObject& object = MakeElement(parent, std::move(name));
    Text& label = object.AddComponent<Text>();
    label.SetText(std::move(text));
    label.settings.fontSize = size;
    label.settings.style = style;
    label.settings.vertical = VerticalAlign::Middle;
    label.color = color;
    label.raycastTarget = false;
    // The list has one entry, so 0 is the only sprite index a label's text can use unless the
    // caller adds more.
    label.inlineSprites = {SpriteRef{art::CURRENCY_ATLAS, art::CURRENCY_SPRITE}};
    return label;
}

Button& MakeButton(GameObject& parent, std::string name, std::string label, Color color,
                   float height) {
    GameObject& object = MakeElement(parent, std::move(name));
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = 12;
    object.AddComponent<LayoutElement>().preferredHeight = height;
    Text& text = MakeLabel(object, "Label", std::move(label), 22, colors::TEXT, FontStyle::Bold);
    // The caption stays on one line: with wrapping off, a long text is cut with an ellipsis
    // instead of growing past the fixed height. The 8 on each side keeps it off the rounded
    // corners.
    text.settings.horizontal = HorizontalAlign::Center;
    text.settings.overflow = TextOverflow::Ellipsis;
    text.settings.wrap = false;
    text.rect().Stretch(8, 0, 8, 0);
    return object.AddComponent<Button>();
}

Toggle& MakeToggle(GameObject& parent, std::string name, std::string label, bool on) {
    GameObject& object = MakeElement(parent, std::move(name));
    object.AddComponent<LayoutElement>().preferredHeight = 48;
    // This panel is the row's touch target. The box, the mark and the label all let touches
    // through, so a tap on them still counts as a tap on the row.
    Panel& hit = object.AddComponent<Panel>();
    hit.color = colors::CARD;
    hit.cornerRadius = 10;
    GameObject& box = MakeElement(object, "Box");
    box.GetComponent<RectTransform>()->Place({0, 0.5f}, {10, 0}, {32, 32});
    Image& boxImage = box.AddComponent<Image>();
    boxImage.sprite = {"ui", "checkbox"};
    boxImage.color = colors::PAGE;
    boxImage.raycastTarget = false;
    GameObject& mark = MakeElement(box, "Checkmark");
    mark.GetComponent<RectTransform>()->Stretch(5, 5, 5, 5);
    Image& markImage = mark.AddComponent<Image>();
    markImage.sprite = {"ui", "checkmark"};
    markImage.color = colors::GOLD;
    markImage.raycastTarget = false;
    Text& text = MakeLabel(object, "Label", std::move(label));
    // The left margin of 54 keeps the text clear of the 32 wide box at the row's left end.
    text.rect().Stretch(54, 0, 8, 0);
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.targetImage = Handle<Image>(boxImage);
    toggle.graphic = Handle<Graphic>(markImage);
    toggle.label = Handle<Graphic>(text);
    // The start value is set without notifying, and the mark's object is then matched to it by
    // hand.
    toggle.SetIsOn(on, false);
    mark.SetActive(on);
    return toggle;
}

// The placeholder and the typed text fill the same area with the same margins of 14, so the first
// typed character appears where the hint began. Change both margins together, and the caret's x
// with them.
InputField& MakeTextInput(GameObject& parent, std::string name, std::string placeholder,
                          bool password) {
    GameObject& object = MakeElement(parent, std::move(name));
    object.AddComponent<LayoutElement>().preferredHeight = 52;
    Image& background = object.AddComponent<Image>();
    background.color = Color::Hex(0x0f1420);
    background.cornerRadius = 10;
    Text& hint = MakeLabel(object, "Placeholder", std::move(placeholder), 20, colors::MUTED,
                           FontStyle::Italic);
    hint.rect().Stretch(14, 0, 14, 0);
    hint.settings.wrap = false;
    hint.richText = false;
    Text& text = MakeLabel(object, "Text", "", 22, colors::TEXT);
    text.rect().Stretch(14, 0, 14, 0);
    text.settings.wrap = false;
    text.settings.overflow = TextOverflow::Truncate;
    // With rich text off, a typed "<b>" shows as those three characters instead of acting as
    // markup.
    text.richText = false;
    GameObject& caret = MakeElement(object, "Caret");
    caret.GetComponent<RectTransform>()->Place({0, 0.5f}, {14, 0}, {2, 28});
    // With the pivot at the left edge, the caret's x is where its 2 wide bar begins, which at 14
    // is the text's left margin.
    caret.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    Panel& caretPanel = caret.AddComponent<Panel>();
    caretPanel.color = colors::ACCENT;
    caretPanel.raycastTarget = false;
    // The component is disabled, not its object: the bar stays unseen until something enables the
    // panel, which the field can reach through its caret handle.
    caretPanel.SetEnabled(false);
    InputField& field = object.AddComponent<InputField>();
    // Both tints are plain white, so pressing the field does not change its background as a press
    // on a button would.
    field.normalTint = {1, 1, 1, 1};
    field.pressedTint = {1, 1, 1, 1};
    field.textComponent = Handle<Text>(text);
    field.placeholder = Handle<Text>(hint);
    field.caret = Handle<Panel>(caretPanel);
    field.characterLimit = 128;
    if (password) {
        field.contentType = InputField::ContentType::Password;
    }
    return field;
}

Image& MakePicture(GameObject& parent, std::string name, SpriteRef sprite, Color color) {
    GameObject& object = MakeElement(parent, std::move(name));
    Image& image = object.AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// The frame gives the page's layout a fixed height, while the fitter sizes the picture inside it.
// At 5:3, a frame 800 by 300 holds a picture of 500 by 300, and one 400 by 300 holds 400 by 240.
Image& MakeFittedPicture(GameObject& parent, std::string name, SpriteRef sprite, float height) {
    GameObject& frame = MakeElement(parent, name + " Frame");
    SetPreferredHeight(frame, height);
    Image& image = MakePicture(frame, std::move(name), std::move(sprite), Color{1, 1, 1, 1});
    // The fitter already gives the rectangle its proportions. Keeping the sprite's aspect as well
    // would leave empty bands whenever the two ratios differ.
    image.preserveAspect = false;
    auto& fitter = image.gameObject().AddComponent<AspectRatioFitter>();
    fitter.mode = AspectRatioFitter::Mode::FitInParent;
    fitter.aspectRatio = 5.0f / 3.0f;  // the partner pictures' usual shape, until fitted
    return image;
}

GameObject& MakeCard(GameObject& parent, std::string name) {
    GameObject& card = MakeElement(parent, std::move(name));
    Panel& panel = card.AddComponent<Panel>();
    panel.color = colors::CARD;
    panel.cornerRadius = 16;
    panel.raycastTarget = false;
    auto& layout = card.AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as in MakePage, where the top inset is the third
    // value.
    layout.padding = {20, 20, 16, 20};
    layout.spacing = 12;
    layout.childForceExpandWidth = true;
    return card;
}

GameObject& MakeRow(GameObject& parent, std::string name, float height, float spacing) {
    GameObject& row = MakeElement(parent, std::move(name));
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.spacing = spacing;
    layout.childAlignment = {0, 0.5f};
    layout.childForceExpandHeight = true;
    // Its children fill its height; the row itself keeps its own.
    auto& element = row.AddComponent<LayoutElement>();
    element.preferredHeight = height;
    // Zero keeps the row from taking a share of a column's spare height.
    element.flexibleHeight = 0;
    return row;
}

views::View& MakePage(GameObject& parent, std::string objectName, std::string category,
                      std::string viewName, float topInset, views::Transition transition) {
    GameObject& object = MakeElement(parent, std::move(objectName));
    object.GetComponent<RectTransform>()->Stretch();
    Panel& background = object.AddComponent<Panel>();
    background.color = colors::PAGE;
    auto& layout = object.AddComponent<VerticalLayoutGroup>();
    // The inset comes on top of the usual gap of 16: under a bar of TOP_BAR_HEIGHT, 88, the first
    // row starts 104 below the page's top.
    layout.padding = {24, 24, topInset + 16, 24};
    layout.spacing = 16;
    layout.childForceExpandWidth = true;
    views::View& view = object.AddComponent<views::View>();
    view.category = std::move(category);
    view.viewName = std::move(viewName);
    view.transition = transition;
    // Hidden last, once the view has its category, name and transition.
    object.SetActive(false);
    return view;
}

// Overlapping strips make the fade. All of them stand on the bottom edge and each is shorter than
// the one before: a height of 40 gives 40, 30, 20 and 10. The top quarter is covered once and the
// bottom quarter four times, so the cover grows from 0.3 to about 0.76 (1 - 0.7^4). The alpha of
// the given color is ignored.
void AddBottomFade(GameObject& area, Color color, float height, float inset) {
    constexpr int STRIPS = 4;
    color.a = 0.3f;
    for (int i = 0; i < STRIPS; ++i) {
        GameObject& strip = MakeElement(area, "Fade " + std::to_string(i));
        auto* fade = strip.GetComponent<RectTransform>();
        // Here y runs downwards, so 1 is the bottom edge; with the pivot also at 1, a strip grows
        // upwards from it.
        fade->SetAnchors({0, 1}, {1, 1});
        fade->pivot = {0.5f, 1};
        // The width is relative to the stretched anchors, so -2 * inset takes the inset off both
        // sides. The cast avoids integer division, which would make the shorter strips 0 high.
        fade->sizeDelta = {-2 * inset, height * static_cast<float>(STRIPS - i) / STRIPS};
        Panel& shade = strip.AddComponent<Panel>();
        shade.color = color;
        shade.raycastTarget = false;
    }
}

Toggle& MakeChoiceTab(GameObject& row, const std::string& name, const std::string& label,
                      ToggleGroup& group, float fontSize) {
    GameObject& object = MakeElement(row, name);
    SetFlexibleWidth(object);
    Panel& back = object.AddComponent<Panel>();
    back.color = colors::CARD;
    back.cornerRadius = 12;
    // The highlight is made before the label so that the text is drawn over it.
    GameObject& on = MakeElement(object, "On");
    on.GetComponent<RectTransform>()->Stretch();
    Panel& onPanel = on.AddComponent<Panel>();
    onPanel.color = colors::ACCENT;
    onPanel.cornerRadius = 12;
    onPanel.raycastTarget = false;
    Text& text = MakeLabel(object, "Label", label, fontSize, colors::TEXT, FontStyle::Bold);
    text.settings.horizontal = HorizontalAlign::Center;
    text.settings.wrap = false;
    text.settings.overflow = TextOverflow::Ellipsis;
    text.rect().Stretch(2, 0, 2, 0);
    text.raycastTarget = false;
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.graphic = Handle<Graphic>(&onPanel);
    toggle.SetGroup(&group);
    toggle.onValueChanged.Subscribe([](bool isOn) {
        // Choosing a tab also turns the group's previous one off. Reacting only to "on" gives one
        // click per choice instead of two.
        if (isOn) {
            views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
        }
    });
    return toggle;
}

}  // namespace scenes
