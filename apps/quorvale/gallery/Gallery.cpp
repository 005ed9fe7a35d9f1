/*
 * Builds a scene that demonstrates the UI kit: a menu page with a grid of buttons, and one page
 * per entry in ViewNames, each filled by its own Build function. BuildGallery creates the canvas,
 * top bar and pages, hides the pages, then pushes the menu onto the GalleryNavigator. From there a
 * menu button pushes its page and Back is passed to the navigator. Callbacks hold plain pointers
 * to components of the same scene and to the PopupManager, so the manager has to outlive the
 * scene. RegisterGalleryScene hooks the builder to the scene registry, and ShowAllGalleryViews
 * pushes the pages in turn.
 */
#include "apps/quorvale/gallery/Gallery.h"

#include <string>
#include <vector>

#include "apps/quorvale/gallery/GalleryNavigator.h"
#include "apps/quorvale/gallery/GalleryPopups.h"
#include "apps/quorvale/gallery/GalleryState.h"
#include "apps/quorvale/gallery/GalleryWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneHooks.h"
#include "engine/render/art/BuiltinArt.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LinkClick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/views/NamedButton.h"
#include "engine/views/PopupManager.h"
#include "engine/views/SoundPlayer.h"
#include "engine/views/View.h"

namespace gallery {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;
using engine::views::View;

namespace {

// Used twice in BuildGallery, as the height of the bar and as the top inset of the views' parent,
// so the pages begin exactly where the bar ends.
constexpr float TOP_BAR_HEIGHT = 88;

// The widget views, in menu order.
const std::vector<std::string>& ViewNames() {
    // Each string serves as the page's object name, its viewName, the label of its menu button,
    // the key that selects a Build function in BuildGallery and the child name that
    // ShowAllGalleryViews looks up. A name added here without a branch in BuildGallery gets a menu
    // button that opens an empty page.
    static const std::vector<std::string> names = {
        "Buttons", "Text", "Sliders", "Toggles", "Input", "Scroll", "Tweens", "Popups", "Blocker"};
    return names;
}

// Makes a page that fills its parent and stacks whatever is added to it vertically, so the Build
// functions just add cards in reading order. It neither hides nor shows the page; BuildGallery
// does that afterwards.
View& MakeView(GameObject& parent, const std::string& name, views::Transition transition) {
    GameObject& object = MakeElement(parent, name);
    object.GetComponent<RectTransform>()->Stretch();
    Panel& background = object.AddComponent<Panel>();
    background.color = colors::BACKGROUND;
    auto& layout = object.AddComponent<VerticalLayoutGroup>();
    layout.padding = {24, 24, 24, 24};
    layout.spacing = 18;
    layout.childForceExpandWidth = true;
    View& view = object.AddComponent<View>();
    view.category = VIEW_CATEGORY;
    view.viewName = name;
    view.transition = transition;
    return view;
}

// Attaches a view category and a button name to the button. The name is separate from the object's
// own name: the menu button for Text is the object "Open Text" but has the buttonName "Text".
void Name(Button& button, const std::string& name) {
    auto& named = button.gameObject().AddComponent<views::NamedButton>();
    named.category = VIEW_CATEGORY;
    named.buttonName = name;
}

// The Primary button drives the counter; the others show the secondary, disabled, small and
// sprite-swapping looks and have no click handler here.
void BuildButtons(GameObject& view) {
    GameObject& card = MakeCard(view, "Buttons Card", "BUTTONS");
    Text& count = MakeLabel(card, "Click Count", "Clicks: 0", 22, colors::TEXT);
    count.gameObject().AddComponent<LayoutElement>().preferredHeight = 32;
    // The count is on the heap and shared with the callback because clicks arrive long after this
    // function has returned, when a local int would be gone.
    auto clicks = std::make_shared<int>(0);
    Text* countLabel = &count;
    Button& primary = MakeButton(card, "Primary Button", "Primary");
    primary.onClick.Subscribe([clicks, countLabel] {
        ++*clicks;
        countLabel->SetText("Clicks: " + std::to_string(*clicks));
    });
    Name(primary, "Primary");
    MakeButton(card, "Secondary Button", "Secondary", colors::SECONDARY);
    Button& disabled = MakeButton(card, "Disabled Button", "Disabled", colors::SECONDARY);
    disabled.SetInteractable(false);
    // The label is reached through a handle that may be empty, hence the test. Its muted colour is
    // set here by hand, separately from the button's disabled state.
    if (Text* label = disabled.label.Get()) {
        label->color = colors::MUTED;
    }

    GameObject& row = MakeRow(card, "Small Buttons", 48);
    for (const char* label : {"Left", "Middle", "Right"}) {
        Button& small =
            MakeButton(row, std::string(label) + " Button", label, colors::ACCENT_DARK, 48);
        // All three buttons get flexible width, so they share the row between them instead of
        // keeping their own widths.
        SetFlexibleWidth(small.gameObject());
    }

    GameObject& spriteCard = MakeCard(view, "Sprite Card", "SPRITE PER STATE");
    Button& sprite = MakeButton(spriteCard, "Sprite Button", "Pill when pressed", colors::ACCENT);
    sprite.normalSprite = {"ui", "button"};
    sprite.pressedSprite = {"ui", "pill"};
    sprite.disabledSprite = {"ui", "panel"};
    // The image also gets the normal sprite directly, so the button starts on it without depending
    // on a state change to apply it.
    if (auto* image = sprite.gameObject().GetComponent<Image>()) {
        image->sprite = sprite.normalSprite;
    }
}

// The first card shows markup, an inline sprite and clickable links; the second shows the three
// horizontal alignments and a line cut by an ellipsis.
void BuildText(GameObject& view) {
    GameObject& card = MakeCard(view, "Rich Text Card", "RICH TEXT");
    MakeLabel(card, "Styles Label",
              "<b>Bold</b>, <i>italic</i>, <u>underlined</u>, <color=#ffc94a>gold</color> and "
              "<size=30>larger</size> words, wrapped to the card's width.");
    Text& wallet = MakeLabel(card, "Wallet Label",
                             "Wallet: <b>1,250</b> <sprite index=0> Quorvale$", 26, colors::GOLD);
    wallet.gameObject().AddComponent<LayoutElement>().preferredHeight = 40;
    Text& links = MakeLabel(card, "Link Label",
                            "Read the <link=\"terms\"><color=#6fb3ff><u>terms and conditions</u>"
                            "</color></link> or visit <link=\"site\"><color=#6fb3ff><u>our web "
                            "site</u></color></link>.");
    // The label has to take pointer hits for the LinkClick on the same object to receive clicks.
    links.raycastTarget = true;
    Text& last = MakeLabel(card, "Last Link", "Last link: none", 20, colors::MUTED);
    last.gameObject().AddComponent<LayoutElement>().preferredHeight = 28;
    Text* lastLabel = &last;
    // The callback receives the id from the link tag, not the visible words: clicking "terms and
    // conditions" shows "Last link: terms".
    links.gameObject().AddComponent<LinkClick>().onLinkClicked.Subscribe(
        [lastLabel](const std::string& id) { lastLabel->SetText("Last link: " + id); });

    GameObject& align = MakeCard(view, "Alignment Card", "ALIGNMENT AND OVERFLOW");
    const std::pair<const char*, HorizontalAlign> rows[] = {
        {"Left aligned", HorizontalAlign::Left},
        {"Centred", HorizontalAlign::Center},
        {"Right aligned", HorizontalAlign::Right}};
    for (const auto& [label, alignment] : rows) {
        Text& t = MakeLabel(align, std::string(label) + " Label", label);
        t.settings.horizontal = alignment;
        t.gameObject().AddComponent<LayoutElement>().preferredHeight = 30;
    }
    Text& cut = MakeLabel(align, "Ellipsis Label",
                          "This sentence is far too long for one line, so it ends in an ellipsis "
                          "instead of running off the card");
    // Wrapping must be off for this demonstration: a wrapped sentence would run on to further
    // lines instead of overflowing sideways, where the ellipsis applies.
    cut.settings.wrap = false;
    cut.settings.overflow = TextOverflow::Ellipsis;
    cut.gameObject().AddComponent<LayoutElement>().preferredHeight = 30;
}

// Each row is a label, a slider and a percentage. Voice is the locked case: its label gains
// "(locked)" and its slider is made non-interactable.
void BuildSliders(GameObject& view) {
    GameObject& card = MakeCard(view, "Audio Card", "AUDIO");
    struct Row {
        const char* name;
        float value;
        bool interactable;
    };
    for (const Row& r :
         {Row{"Music", 0.5f, true}, Row{"Effects", 0.8f, true}, Row{"Voice", 0.3f, false}}) {
        GameObject& row = MakeRow(card, std::string(r.name) + " Row", 48);
        Text& label = MakeLabel(row, std::string(r.name) + " Label",
                                r.interactable ? r.name : std::string(r.name) + " (locked)");
        // The label is fixed at 180 and the percentage at 64, while the slider takes the remaining
        // width, so the sliders line up from row to row whatever the length of the names.
        SetPreferredWidth(label.gameObject(), 180);
        Slider& slider = MakeSlider(row, std::string(r.name) + " Slider", r.value);
        SetFlexibleWidth(slider.gameObject());
        slider.SetInteractable(r.interactable);
        // The first text is worked out here because the subscription below is made after the
        // slider already has its value. Adding 0.5 before the cast rounds to the nearest whole
        // number: 0.456 becomes 46.1 and shows 46%, where a bare cast would show 45%. Keep this
        // formula the same as the one in the callback.
        Text& value = MakeLabel(row, std::string(r.name) + " Value",
                                std::to_string(static_cast<int>(r.value * 100 + 0.5f)) + "%");
        value.settings.horizontal = HorizontalAlign::Right;
        SetPreferredWidth(value.gameObject(), 64);
        Text* valueLabel = &value;
        slider.onValueChanged.Subscribe([valueLabel](float v) {
            valueLabel->SetText(std::to_string(static_cast<int>(v * 100 + 0.5f)) + "%");
        });
    }
}

void BuildToggles(GameObject& view) {
    GameObject& card = MakeCard(view, "Settings Card", "SETTINGS");
    MakeToggle(card, "Sound Toggle", "Sound effects", true);
    MakeToggle(card, "Push Toggle", "Push notifications", false);

    GameObject& difficulty = MakeCard(view, "Difficulty Card", "DIFFICULTY (EXACTLY ONE)");
    auto& group = difficulty.AddComponent<ToggleGroup>();
    // With switching off disallowed, pressing the chosen difficulty again cannot leave the group
    // empty. This relies on one toggle starting on, which is Normal below.
    group.allowSwitchOff = false;
    Text& chosen =
        MakeLabel(difficulty, "Difficulty Value", "Difficulty: Normal", 20, colors::MUTED);
    chosen.gameObject().AddComponent<LayoutElement>().preferredHeight = 28;
    Text* chosenLabel = &chosen;
    for (const char* name : {"Easy", "Normal", "Hard"}) {
        // The toggle that starts on must match the "Difficulty: Normal" text given to the label
        // above, since the label is otherwise changed only by the callback.
        Toggle& t = MakeToggle(difficulty, std::string(name) + " Toggle", name,
                               std::string(name) == "Normal");
        t.SetGroup(&group);
        const std::string label = name;
        t.onValueChanged.Subscribe([chosenLabel, label](bool on) {
            // Changing the choice involves one toggle going off and another going on. Ignoring the
            // off report leaves the label to the newly chosen toggle, whichever order the two
            // reports come in.
            if (on) {
                chosenLabel->SetText("Difficulty: " + label);
            }
        });
    }

    GameObject& theme = MakeCard(view, "Theme Card", "THEME (ONE OR NONE)");
    auto& themeGroup = theme.AddComponent<ToggleGroup>();
    // Here the group may be empty, which is also how it starts: both toggles are created off.
    themeGroup.allowSwitchOff = true;
    for (const char* name : {"Light", "Dark"}) {
        MakeToggle(theme, std::string(name) + " Toggle", name, false).SetGroup(&themeGroup);
    }
}

void BuildInput(GameObject& view) {
    GameObject& card = MakeCard(view, "Account Card", "ACCOUNT");
    MakeLabel(card, "Name Caption", "Display name", 20, colors::MUTED)
        .gameObject()
        .AddComponent<LayoutElement>()
        .preferredHeight = 26;
    InputField& name = MakeInputField(card, "Name Field", "Your name");
    name.characterLimit = 24;
    MakeLabel(card, "Password Caption", "Password", 20, colors::MUTED)
        .gameObject()
        .AddComponent<LayoutElement>()
        .preferredHeight = 26;
    GameObject& row = MakeRow(card, "Password Row", 52);
    InputField& password = MakeInputField(row, "Password Field", "At least 8 characters");
    password.contentType = InputField::ContentType::Password;
    SetFlexibleWidth(password.gameObject());
    Toggle& show = MakeToggle(row, "Show Password", "Show", false);
    SetPreferredWidth(show.gameObject(), 120);
    InputField* passwordField = &password;
    // The toggle starts off, in step with a field that starts as a password, and passes each
    // change straight on to it.
    show.onValueChanged.Subscribe([passwordField](bool on) { passwordField->SetShowPassword(on); });
    Text& submitted =
        MakeLabel(card, "Submitted Label", "Submitted: nothing yet", 20, colors::MUTED);
    submitted.gameObject().AddComponent<LayoutElement>().preferredHeight = 28;
    Text* submittedLabel = &submitted;
    // Only the display name is echoed, when its editing ends; the password is not. An empty name
    // reads "Submitted: nothing".
    name.onEndEdit.Subscribe([submittedLabel](const std::string& text) {
        submittedLabel->SetText("Submitted: " + (text.empty() ? std::string("nothing") : text));
    });
}

// The button is created before the area so that it comes first in the page's vertical layout, but
// its handler is attached at the end, once the ScrollArea exists.
void BuildScroll(GameObject& view) {
    Button& top = MakeButton(view, "Scroll To Top", "Scroll to top", colors::SECONDARY);
    GameObject& area = MakeElement(view, "Scroll Area");
    auto& areaLayout = area.AddComponent<LayoutElement>();
    // The viewport's height is fixed and the content is taller. The 30 rows of 52, 29 gaps of 10
    // and 32 of padding come to 1882, which leaves 1282 to scroll.
    areaLayout.preferredHeight = 600;
    Panel& viewport = area.AddComponent<Panel>();
    viewport.color = colors::CARD;
    viewport.cornerRadius = 16;
    area.AddComponent<Clip>();
    ScrollArea& scroll = area.AddComponent<ScrollArea>();
    GameObject& content = MakeElement(area, "Content");
    auto* contentRect = content.GetComponent<RectTransform>();
    // Anchored across the top edge with the pivot at the top, so the content matches the
    // viewport's width and grows downwards from its first row as its height is set.
    contentRect->SetAnchors({0, 0}, {1, 0});
    contentRect->pivot = {0.5f, 0};
    contentRect->sizeDelta = {0, 0};
    auto& list = content.AddComponent<VerticalLayoutGroup>();
    list.padding = {16, 16, 16, 16};
    list.spacing = 10;
    list.childForceExpandWidth = true;
    // Takes the content's height from its rows, so changing the number of rows needs no height to
    // be updated by hand.
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    scroll.content = Handle<RectTransform>(contentRect);
    for (int i = 1; i <= 30; ++i) {
        GameObject& row = MakeElement(content, "Row " + std::to_string(i));
        Panel& rowPanel = row.AddComponent<Panel>();
        rowPanel.color = i % 2 == 0 ? colors::SECONDARY : colors::FIELD;
        rowPanel.cornerRadius = 10;
        rowPanel.raycastTarget = true;
        row.AddComponent<LayoutElement>().preferredHeight = 52;
        // Every fifth row, from 5 to 30, carries the sprite and the word "bonus", which gives six
        // such rows.
        Text& label =
            MakeLabel(row, "Label",
                      "Row " + std::to_string(i) + (i % 5 == 0 ? "  <sprite index=0> bonus" : ""));
        label.rect().Stretch(18, 0, 18, 0);
    }
    ScrollArea* scrollArea = &scroll;
    top.onClick.Subscribe([scrollArea] { scrollArea->ScrollToTop(); });
}

// A star on a stage and a bar below it are animated by a grid of buttons. Each button runs the
// shared reset first and then its own demo, so demos can assume a star that is unmoved, unrotated,
// at full scale and gold.
void BuildTweens(GameObject& view) {
    GameObject& card = MakeCard(view, "Tween Card", "TWEENS");
    GameObject& stage = MakeElement(card, "Stage");
    stage.AddComponent<LayoutElement>().preferredHeight = 150;
    Panel& stagePanel = stage.AddComponent<Panel>();
    stagePanel.color = colors::FIELD;
    stagePanel.cornerRadius = 12;
    stagePanel.raycastTarget = false;
    GameObject& targetObject = MakeElement(stage, "Tween Target");
    targetObject.GetComponent<RectTransform>()->Place({0, 0.5f}, {24, 0}, {84, 84});
    Image& target = targetObject.AddComponent<Image>();
    target.sprite = {"ui", "star"};
    target.color = colors::GOLD;
    target.preserveAspect = true;
    target.raycastTarget = false;
    GameObject& barObject = MakeElement(card, "Fill Bar");
    barObject.AddComponent<LayoutElement>().preferredHeight = 18;
    Image& bar = barObject.AddComponent<Image>();
    bar.color = colors::ACCENT;
    bar.cornerRadius = 9;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.25f;
    bar.raycastTarget = false;

    GameObject& grid = MakeElement(card, "Tween Buttons");
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    cells.cellSize = {218, 52};
    cells.spacing = {16, 12};
    cells.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    cells.constraintCount = 2;
    Image* t = &target;
    Image* fill = &bar;
    Transform* tr = &targetObject.transform();
    // Stops running tweens before restoring values; in the other order a tween still alive could
    // overwrite them on its next update. Two kills are needed because movement, rotation and scale
    // tweens act on the transform while colour and fade tweens act on the image. The manager may
    // be absent, so its pointer is tested.
    auto reset = [t, tr] {
        KillTweens(*tr);
        if (TweenManager* m = TweenManager::Current()) {
            m->Kill(t);
        }
        tr->SetLocalPosition({0, 0, 0});
        tr->SetLocalScale({1, 1, 1});
        tr->SetLocalEulerAngles({0, 0, 0});
        t->color = colors::GOLD;
    };
    struct Demo {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Demo> demos = {
        {"Move",
         [tr] {
             // Two yoyo loops are one trip out and one back, so the star ends where it began after
             // 2 x 0.5 = 1 second.
             LocalMove(*tr, {300, 0, 0}, 0.5)
                 ->SetEase(Ease::InOutCubic)
                 .SetLoops(2, LoopType::Yoyo);
         }},
        {"Rotate",
         [tr] {
             LocalRotate(*tr, {0, 0, 180}, 0.6)->SetEase(Ease::OutBack);
         }},
        {"Scale",
         [tr] {
             // Reset has just put the scale at 1, so the star is shrunk first to give the tween
             // something to grow from.
             tr->SetLocalScale({0.2f, 0.2f, 1});
             Scale(*tr, Vec3{1, 1, 1}, 0.4)->SetEase(Ease::OutBack);
         }},
        {"Colour", [t] { ColorTo(*t, colors::ACCENT, 0.4)->SetLoops(2, LoopType::Yoyo); }},
        {"Fade",
         [t] { Fade(*t, 0.0f, 0.4)->SetEase(Ease::InOutSine).SetLoops(2, LoopType::Yoyo); }},
        {"Fill",
         [fill] {
             // The bar is built at 0.25, so it is emptied first to make the tween cover the whole
             // range from 0 to 1.
             fill->SetFillAmount(0);
             Fill(*fill, 1, 1.0)->SetEase(Ease::OutCubic);
         }},
        {"Sequence",
         [tr] {
             // The steps run one after another: 0.4 + 0.3 + 0.2 + 0.2 + 0.4 = 1.5 seconds.
             // Position and scale come back to their starting values, but the star stays turned by
             // 90 degrees until the next reset.
             auto s = Sequence::Create();
             s->Append(LocalMove(*tr, {300, 0, 0}, 0.4));
             s->Append(LocalRotate(*tr, {0, 0, 90}, 0.3));
             s->Append(Scale(*tr, 1.4f, 0.2));
             s->Append(Scale(*tr, 1.0f, 0.2));
             s->Append(LocalMove(*tr, {0, 0, 0}, 0.4));
             // Puts the whole sequence under the transform, the same target that reset passes to
             // KillTweens, and ties it to the life of the star's object.
             s->SetTarget(tr, tr->gameObject().lifeToken());
         }},
        {"Bounce",
         [tr] {
             // Starts 40 units above the resting height, y growing downwards, and drops to y = 0.
             // The star stays at x = 150 until the next reset.
             tr->SetLocalPosition({150, -40, 0});
             LocalMove(*tr, {150, 0, 0}, 0.8)->SetEase(Ease::OutBounce);
         }},
    };
    for (const Demo& demo : demos) {
        Button& button =
            MakeButton(grid, std::string(demo.name) + " Tween", demo.name, colors::ACCENT_DARK, 52);
        // Copied because the demos vector is local and is destroyed when this function returns,
        // while the click handlers live on.
        auto run = demo.run;
        button.onClick.Subscribe([reset, run] {
            reset();
            run();
        });
    }
}

// Shows the two ways to open a popup: Queue, which lines up two notices from one click, and Show,
// for a single popup. The names passed are those the manager knows the popups by, so they must
// match their registration.
void BuildPopups(GameObject& view, views::PopupManager& popups) {
    GameObject& card = MakeCard(view, "Popups Card", "POPUPS");
    Text& info = MakeLabel(card, "Popup Info",
                           "Queued popups show one at a time, in order; each waits for the one "
                           "before to close.",
                           20, colors::MUTED);
    (void)info;
    // The handlers run after this function has returned, so they copy a pointer to the manager
    // rather than refer to the local parameter.
    views::PopupManager* manager = &popups;
    Button& queue = MakeButton(card, "Queue Two Popups", "Queue two popups");
    queue.onClick.Subscribe([manager] {
        views::SoundPlayer::Play("Effects", "Popup_Open");
        manager->Queue("First Notice");
        manager->Queue("Second Notice");
    });
    Name(queue, "Queue Two Popups");
    Button& tap = MakeButton(card, "Tap Anywhere Popup", "Popup: tap anywhere", colors::SECONDARY);
    tap.onClick.Subscribe([manager] { manager->Show("Tap Anywhere"); });
    Button& back = MakeButton(card, "Back Key Popup", "Popup: back key", colors::SECONDARY);
    back.onClick.Subscribe([manager] { manager->Show("Back Key"); });
}

// Puts a tinted cover over a card with a counting button. While the cover is active presses should
// not raise the count; switching the toggle off lets them through again.
void BuildBlocker(GameObject& view) {
    GameObject& card = MakeCard(view, "Blocker Settings", "INPUT BLOCKER");
    // Starts on because the cover below is created active; the callback runs only on later
    // changes, so the two starting states must agree.
    Toggle& on = MakeToggle(card, "Blocker Toggle", "Block the card below", true);

    GameObject& blocked = MakeCard(view, "Blocked Card", "UNDER THE BLOCKER");
    Text& count = MakeLabel(blocked, "Blocked Count", "Presses: 0");
    count.gameObject().AddComponent<LayoutElement>().preferredHeight = 32;
    Button& button = MakeButton(blocked, "Blocked Button", "Press me");
    auto presses = std::make_shared<int>(0);
    Text* countLabel = &count;
    button.onClick.Subscribe([presses, countLabel] {
        ++*presses;
        countLabel->SetText("Presses: " + std::to_string(*presses));
    });
    // Added after the label and button so that, as the later sibling, it lies on top of them.
    GameObject& cover = MakeElement(blocked, "Blocker");
    // Keeps the cover out of the card's layout, which would otherwise give it a row of its own
    // beneath the button.
    cover.AddComponent<LayoutElement>().ignoreLayout = true;
    InputBlocker& blocker = cover.AddComponent<InputBlocker>();
    blocker.color = {0.05f, 0.06f, 0.1f, 0.72f};
    blocker.cornerRadius = 16;
    Text& caption =
        MakeLabel(cover, "Blocker Caption", "Input blocked", 22, colors::GOLD, FontStyle::Bold);
    // On the card's title line, to the right, clear of what it covers.
    caption.settings.horizontal = HorizontalAlign::Right;
    caption.rect().Place({1, 0}, {-20, 14}, {240, 32});
    GameObject* coverObject = &cover;
    // The caption is a child of the cover, so switching the cover off removes the tint, the
    // caption and the blocking together.
    on.onValueChanged.Subscribe([coverObject](bool block) { coverObject->SetActive(block); });
}

}  // namespace

// The order matters: popups are registered before any button can ask for them, the navigator gets
// its header and back button before the first Push, and the pages are built and hidden before the
// menu is shown.
void BuildGallery(Scene& scene, views::PopupManager& popups) {
    RegisterGalleryPopups(popups);
    GameObject& root = scene.CreateObject("Canvas");
    CreateCanvas(root, 0);
    // The gallery draws no world; the driver's `state` answers its own view stack.
    root.AddComponent<engine::SceneHooks>().state = std::make_shared<GalleryState>(scene.engine());
    Panel& background = root.AddComponent<Panel>();
    background.color = colors::BACKGROUND;
    background.raycastTarget = false;

    GameObject& viewsRoot = MakeElement(root, "Views");
    viewsRoot.GetComponent<RectTransform>()->Stretch(0, TOP_BAR_HEIGHT, 0, 0);
    GameObject& topBar = MakeElement(root, "Top Bar");
    auto* barRect = topBar.GetComponent<RectTransform>();
    barRect->SetAnchors({0, 0}, {1, 0});
    barRect->pivot = {0.5f, 0};
    barRect->sizeDelta = {0, TOP_BAR_HEIGHT};
    auto& barCanvas = topBar.AddComponent<Canvas>();
    // Gives the bar its own sorting order of 100, above the root canvas at 0 and below the popups
    // at 1000, so pages stay under it while they slide or scale in and popups still cover it.
    barCanvas.overrideSorting = true;
    barCanvas.sortingOrder = 100;
    topBar.AddComponent<Panel>().color = colors::BAR;
    Text& header = MakeLabel(topBar, "Header", "UI Gallery", 30, colors::TEXT, FontStyle::Bold);
    header.settings.horizontal = HorizontalAlign::Center;
    header.rect().Stretch(130, 0, 130, 0);
    Button& back = MakeButton(topBar, "Back Button", "Back", colors::SECONDARY, 52);
    back.gameObject().GetComponent<RectTransform>()->Place({0, 0.5f}, {16, 0}, {110, 52});

    auto& navigator = root.AddComponent<GalleryNavigator>();
    navigator.header = Handle<Text>(header);
    navigator.backButton = Handle<Button>(back);
    GalleryNavigator* nav = &navigator;
    // The navigator sits on the root, an ancestor of this button and of the menu buttons below, so
    // the captured pointer lasts as long as they do.
    back.onClick.Subscribe([nav] {
        views::SoundPlayer::Play("Effects", "Button_Back");
        nav->Back();
    });

    View& menu = MakeView(viewsRoot, "Menu", views::Transition::None);
    GameObject& menuCard = MakeCard(menu.gameObject(), "Widgets Card", "WIDGETS");
    GameObject& grid = MakeElement(menuCard, "Menu Grid");
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    cells.cellSize = {214, 64};
    cells.spacing = {16, 16};
    cells.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    cells.constraintCount = 2;
    Text& intro = MakeLabel(menu.gameObject(), "Intro",
                            "Every control of the UI kit, the way the game's settings screens "
                            "use them. Open a page; Back or Escape returns here.",
                            20, colors::MUTED);
    (void)intro;

    std::vector<View*> pages;
    for (const std::string& name : ViewNames()) {
        // Popups fades in, Tweens scales in and the other seven pages slide in from the right.
        const auto transition = name == "Popups"   ? views::Transition::Fade
                                : name == "Tweens" ? views::Transition::Scale
                                                   : views::Transition::SlideFromRight;
        View& page = MakeView(viewsRoot, name, transition);
        GameObject& object = page.gameObject();
        if (name == "Buttons")
            BuildButtons(object);
        if (name == "Text")
            BuildText(object);
        if (name == "Sliders")
            BuildSliders(object);
        if (name == "Toggles")
            BuildToggles(object);
        if (name == "Input")
            BuildInput(object);
        if (name == "Scroll")
            BuildScroll(object);
        if (name == "Tweens")
            BuildTweens(object);
        if (name == "Popups")
            BuildPopups(object, popups);
        if (name == "Blocker")
            BuildBlocker(object);
        pages.push_back(&page);
        Button& open = MakeButton(grid, "Open " + name, name, colors::ACCENT);
        Name(open, name);
        // Capturing page by reference is sound after the loop moves on: it refers to the View
        // component itself, which its object owns, not to a loop variable.
        open.onClick.Subscribe([nav, &page] {
            views::SoundPlayer::Play("Effects", "Button_Click");
            nav->Push(page);
        });
    }
    // The menu is not in this list, so it alone is left active for the Push at the end.
    for (View* page : pages) {
        page->gameObject().SetActive(false);
    }
    // Popups get a canvas outside the gallery's root, so they do not depend on which page is
    // active. The manager must be given this root before a popup is opened.
    GameObject& popupRoot = scene.CreateObject("Popups");
    CreateCanvas(popupRoot, 1000);
    popups.SetRoot(popupRoot);
    // The menu goes in first and so forms the bottom of the navigator's stack, the page that Back
    // returns to.
    navigator.Push(menu);
}

// Pushes the nine pages in ViewNames order, without going back in between, so Blocker ends on top.
// It does nothing if the scene lacks the gallery's canvas, navigator or views parent, and a page
// that cannot be found is skipped.
void ShowAllGalleryViews(Scene& scene) {
    GameObject* root = scene.Find("Canvas");
    if (root == nullptr) {
        return;
    }
    auto* navigator = root->GetComponent<GalleryNavigator>();
    GameObject* viewsRoot = scene.FindByPath("Canvas/Views");
    if (navigator == nullptr || viewsRoot == nullptr) {
        return;
    }
    for (const std::string& name : ViewNames()) {
        if (Transform* child = viewsRoot->transform().Find(name)) {
            if (auto* view = child->gameObject().GetComponent<View>()) {
                navigator->Push(*view);
            }
        }
    }
}

// Nothing is built here; the builder runs when the registry calls it with a scene. It keeps a
// pointer to the manager, which must therefore still exist at that time.
void RegisterGalleryScene(SceneRegistry& scenes, views::PopupManager& popups) {
    views::PopupManager* manager = &popups;
    scenes.Register(SCENE_NAME, [manager](Scene& scene) { BuildGallery(scene, *manager); });
}

}  // namespace gallery
