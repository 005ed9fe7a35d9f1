/*
 * Builds the how-to-play overlay as a tree of UI objects under the board's canvas and hands back
 * the controller that runs it. A static table supplies each page's title, picture and text; one
 * loop turns its rows into pages laid over each other in the same area, and the controller
 * collects them in table order. Page markers, a close button and a large button are then made and
 * stored in the controller's fields. The object stays inactive throughout, so the order of these
 * steps is not visible on screen.
 */
#include "game/scenes/TutorialBuilder.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/SoundPlayer.h"
#include "game/content/SoundNames.h"
#include "game/scenes/UiParts.h"
#include "game/screens/TutorialController.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;

namespace {

struct PageText {
    const char* title;
    SpriteRef picture;
    const char* body;
};

// Row order is page order. The number of rows must stay at three unless the marker loop and the
// controller's button fields change too, since neither is derived from this table.
const PageText PAGES[] = {
    {"Roll and move",
     {"dice", "dice_6"},
     "Press Roll Dice to throw the dice and walk your token around the board. Rolls are "
     "limited: a free roll comes back each time the countdown under the button runs out."},
    {"Own the city",
     {"icons", "category_food"},
     "Land on a tile to make it yours, then upgrade it level by level with your "
     "<sprite index=0> Quorvale$. Each level opens partner content: a write-up, a video or a "
     "minigame, a quiz, and at the top a reward. Your tiles pay you rent every time you pass."},
    {"Chance, jail and rides",
     {"icons", "chance"},
     "A chance tile spins the prize wheel. The corner sends you to jail: ride out, visit the "
     "store or escape. Transport tiles give you rides to the four partner boards: Flavour "
     "District, Heritage Explorer, DiviRuz and Arts House."},
};

}  // namespace

// Needs ui.canvas to be set, as it is dereferenced unchecked. The returned reference points at a
// component of the new object and is valid only while that object lives.
TutorialController& BuildTutorial(BoardUi& ui) {
    GameObject& root = *ui.canvas;
    GameObject& object = MakeElement(root, "Tutorial View");
    // Wired before it first wakes (at its first showing).
    object.SetActive(false);
    object.GetComponent<RectTransform>()->Stretch();
    object.AddComponent<Panel>().color = {0.03f, 0.04f, 0.07f, 0.85f};
    views::View& view = object.AddComponent<views::View>();
    view.category = TutorialController::VIEW_GROUP;
    view.viewName = TutorialController::VIEW_NAME;
    view.transition = views::Transition::Scale;
    // Over the bars and the navigation's blocker: the tutorial has the screen to itself.
    view.SetSortingOverride(250);

    GameObject& card = MakeCard(object, "Card");
    // The height of 0 is only a placeholder: the fitter on the next line sets it from the card's
    // contents, while the width stays 492.
    card.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {492, 0});
    card.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    GameObject& header = MakeRow(card, "Header", 48);
    Text& heading = MakeLabel(header, "Heading", "How to play", 26, colors::MUTED, FontStyle::Bold);
    SetFlexibleWidth(heading.gameObject());
    Button& close = MakeButton(header, "Close Tutorial", "Close", colors::SECONDARY, 48);
    SetPreferredWidth(close.gameObject(), 110);

    GameObject& pagesRoot = MakeElement(card, "Pages");
    // Pages stretch to fill this element, which has no layout group to measure them, so its height
    // is fixed by hand. A page needs 44 + 150 + 280 plus two gaps of 18, which is 510, and so fits
    // in 520; larger parts need a larger value here.
    SetPreferredHeight(pagesRoot, 520);
    TutorialController& tutorial = object.AddComponent<TutorialController>();
    int index = 0;
    for (const PageText& text : PAGES) {
        GameObject& page = MakeElement(pagesRoot, "Page " + std::to_string(++index));
        page.GetComponent<RectTransform>()->Stretch();
        auto& layout = page.AddComponent<VerticalLayoutGroup>();
        layout.spacing = 18;
        layout.childForceExpandWidth = true;
        Text& title = MakeLabel(page, "Title", text.title, 32, colors::TEXT, FontStyle::Bold);
        title.settings.horizontal = HorizontalAlign::Center;
        SetPreferredHeight(title.gameObject(), 44);
        Image& picture = MakePicture(page, "Picture", text.picture, colors::GOLD);
        SetPreferredHeight(picture.gameObject(), 150);
        Text& body = MakeLabel(page, "Body", text.body, 22, colors::TEXT);
        body.settings.horizontal = HorizontalAlign::Center;
        body.settings.vertical = VerticalAlign::Top;
        SetPreferredHeight(body.gameObject(), 280);
        tutorial.pages.emplace_back(page);
    }

    GameObject& markers = MakeRow(card, "Markers", 44, 16);
    // Relies on MakeRow having added the layout group, as the pointer is used without a check.
    auto* markerLayout = markers.GetComponent<HorizontalLayoutGroup>();
    markerLayout->childAlignment = {0.5f, 0.5f};
    Button* markerButtons[3] = {};
    for (int i = 0; i < 3; ++i) {
        Button& marker = MakeButton(markers, "Page Marker " + std::to_string(i + 1),
                                    std::to_string(i + 1), colors::ACCENT, 44);
        SetPreferredWidth(marker.gameObject(), 64);
        markerButtons[i] = &marker;
    }
    Button& big = MakeButton(card, "Next", "Next", colors::GOOD, 64);
    // Pointers, because a braced list cannot hold references.
    for (Button* b : {&close, &big, markerButtons[0], markerButtons[1], markerButtons[2]}) {
        b->onClick.Subscribe(
            [] { views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK); });
    }

    tutorial.btn_close = close;
    tutorial.btn_1 = markerButtons[0];
    tutorial.btn_2 = markerButtons[1];
    tutorial.btn_3 = markerButtons[2];
    tutorial.btn_big = big;
    tutorial.spr_next = {};
    tutorial.spr_done = {"ui", "pill"};
    return tutorial;
}

}  // namespace scenes
