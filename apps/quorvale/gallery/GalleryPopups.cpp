/*
 * Builds popups from a short description: title, body, an optional coin and button labels.
 * MakeTemplate wraps such a description in a build callback and creates no objects itself; they
 * are made when the callback runs on a root object. RegisterGalleryPopups gives the popup manager
 * four of these templates.
 */
#include "apps/quorvale/gallery/GalleryPopups.h"

#include <string>
#include <vector>

#include "apps/quorvale/gallery/GalleryWidgets.h"
#include "engine/render/art/BuiltinArt.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "engine/views/SoundPlayer.h"

namespace gallery {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;
using engine::views::Popup;

namespace {

// The templates below fill this by position, so a new or moved field changes what their values
// mean. An empty button list is allowed.
struct PopupLook {
    std::string title;
    std::string body;
    bool currencyImage = false;
    std::vector<std::string> buttons;
};

views::PopupTemplate MakeTemplate(PopupLook look, bool tapAnywhere, bool backKey) {
    views::PopupTemplate t;
    t.hideOnTapAnywhere = tapAnywhere;
    t.hideOnBackKey = backKey;
    t.destroyOnHide = true;
    // The look is captured by value because the callback is kept in the template and runs after
    // this function has returned.
    t.build = [look](GameObject& root) -> Popup& {
        Panel& backdrop = root.AddComponent<Panel>();
        backdrop.color = {0, 0, 0, 0.6f};
        GameObject& panelObject = MakeElement(root, "Panel");
        auto* rect = panelObject.GetComponent<RectTransform>();
        // The width is fixed at 440, which less the padding of 28 on both sides leaves 384 for the
        // content. The height of 0 is only a start: the size fitter below sets it from the stacked
        // rows.
        rect->Place({0.5f, 0.5f}, {0, 0}, {440, 0});
        Panel& panel = panelObject.AddComponent<Panel>();
        panel.color = colors::CARD;
        panel.cornerRadius = 20;
        auto& layout = panelObject.AddComponent<VerticalLayoutGroup>();
        layout.padding = {28, 28, 28, 28};
        layout.spacing = 18;
        layout.childForceExpandWidth = true;
        panelObject.AddComponent<ContentSizeFitter>().verticalFit =
            ContentSizeFitter::Fit::PreferredSize;
        Popup& popup = root.AddComponent<Popup>();
        Text& title =
            MakeLabel(panelObject, "Title", look.title, 28, colors::TEXT, FontStyle::Bold);
        title.settings.horizontal = HorizontalAlign::Center;
        Text& body = MakeLabel(panelObject, "Body", look.body, 22, colors::MUTED);
        body.settings.horizontal = HorizontalAlign::Center;
        popup.labels = {Handle<Text>(title), Handle<Text>(body)};
        if (look.currencyImage) {
            GameObject& imageObject = MakeElement(panelObject, "Coin");
            Image& coin = imageObject.AddComponent<Image>();
            coin.sprite = {art::CURRENCY_ATLAS, art::CURRENCY_SPRITE};
            // The layout stretches its children to the full width, so without this the coin would
            // be drawn out sideways.
            coin.preserveAspect = true;
            coin.raycastTarget = false;
            imageObject.AddComponent<LayoutElement>().preferredHeight = 72;
            popup.images = {Handle<Image>(coin)};
        }
        // With no labels the row is left out altogether, or an empty band 56 high would remain
        // under the text.
        if (!look.buttons.empty()) {
            GameObject& row = MakeRow(panelObject, "Buttons", 56, 16);
            for (const std::string& label : look.buttons) {
                // The object name comes from the label, so "OK" makes "OK Button"; changing a
                // label also changes the name a lookup needs.
                Button& button = MakeButton(row, label + " Button", label);
                SetFlexibleWidth(button.gameObject());
                Popup* owner = &popup;
                button.onClick.Subscribe([owner] {
                    views::SoundPlayer::Play("Effects", "Button_Click");
                    owner->Hide();
                });
                popup.buttons.push_back(Handle<Button>(button));
            }
        }
        return popup;
    };
    return t;
}

}  // namespace

void RegisterGalleryPopups(views::PopupManager& popups) {
    popups.RegisterTemplate(
        "First Notice",
        MakeTemplate({"First notice",
                      "This popup was queued first. The second one waits until this one has "
                      "closed.",
                      false,
                      {"OK"}},
                     false, true));
    // Sprite index 0 in the body is the first entry of the inline sprites that MakeLabel sets, the
    // currency sprite. The flag after the body adds the separate large coin.
    popups.RegisterTemplate(
        "Second Notice",
        MakeTemplate({"Second notice",
                      "Shown once the first had closed. You have 250 <sprite index=0> to spend.",
                      true,
                      {"Great"}},
                     false, true));
    popups.RegisterTemplate(
        "Tap Anywhere",
        MakeTemplate({"Tap anywhere", "A tap anywhere on the screen closes this popup.", false, {}},
                     true, true));
    // There are no buttons and the tap flag is false, so the back key flag must stay true or the
    // player could not close this popup.
    popups.RegisterTemplate(
        "Back Key",
        MakeTemplate({"Back key",
                      "Press Escape, the back key, to close this popup. Tapping does nothing.",
                      false,
                      {}},
                     false, true));
}

}  // namespace gallery
