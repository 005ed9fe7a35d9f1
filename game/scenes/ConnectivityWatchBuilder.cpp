/*
 * Builds the overlay that tells the player the game's service does not answer, and the
 * NoInternetPopup component that drives it. With an empty probe address nothing is created and the
 * caller gets null. Otherwise the overlay has its own canvas at order 2000, above the popups'
 * 1000, and the component gets its references before its object is activated.
 */
#include "game/scenes/ConnectivityWatchBuilder.h"

#include "engine/core/Scene.h"
#include "engine/render/art/BuiltinArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/backend/NoInternetPopup.h"
#include "game/scenes/UiParts.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;

namespace {

// Both panels fill the same card, so only one should be active at a time. Callers append further
// rows, such as a spinner or a button, to the returned panel.
GameObject& MakePanel(GameObject& card, const std::string& name, const std::string& title,
                      const std::string& body) {
    GameObject& panel = MakeElement(card, name);
    panel.GetComponent<RectTransform>()->Stretch();
    auto& layout = panel.AddComponent<VerticalLayoutGroup>();
    layout.padding = {28, 28, 28, 28};
    layout.spacing = 14;
    layout.childForceExpandWidth = true;
    // The panels are shorter than the card (the fail panel has no spinner): centred, not
    // hung from the top with the spare height below the button.
    layout.childAlignment = {0.5f, 0.5f};
    Text& heading = MakeLabel(panel, "Title", title, 28, colors::TEXT, FontStyle::Bold);
    heading.settings.horizontal = HorizontalAlign::Center;
    SetPreferredHeight(heading.gameObject(), 40);
    Text& line = MakeLabel(panel, "Body", body, 20, colors::MUTED);
    line.settings.horizontal = HorizontalAlign::Center;
    SetPreferredHeight(line.gameObject(), 56);
    return panel;
}

}  // namespace

BackendComms::NoInternetPopup* BuildConnectivityWatch(Scene& scene, const std::string& probeUrl) {
    if (probeUrl.empty()) {
        return nullptr;
    }
    GameObject& root = scene.CreateObject(CONNECTIVITY_ROOT);
    root.SetActive(false);
    CreateCanvas(root, 2000);

    GameObject& popup = MakeElement(root, "PopUp");
    popup.GetComponent<RectTransform>()->Stretch();
    // Darkens the whole screen behind the card to 65 percent black and keeps input from what lies
    // beneath.
    popup.AddComponent<InputBlocker>().color = {0, 0, 0, 0.65f};
    GameObject& card = MakeElement(popup, "Card");
    card.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {460, 300});
    Panel& cardPanel = card.AddComponent<Panel>();
    cardPanel.color = colors::CARD;
    cardPanel.cornerRadius = 20;

    GameObject& reconnecting = MakePanel(card, "Reconnecting", "Reconnecting...",
                                         "The game's service does not answer. Trying again.");
    // The layout sizes the slot, not the icon, which stays 64 by 64 in its middle instead of being
    // stretched to the panel's width. The rows take 40 + 56 + 90, two gaps 28 and the padding 56:
    // 270 of the card's 300.
    GameObject& spinnerSlot = MakeElement(reconnecting, "Spinner Slot");
    SetPreferredHeight(spinnerSlot, 90);
    GameObject& icon = MakeElement(spinnerSlot, "LoadIcon");
    icon.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {64, 64});
    Image& spinner = icon.AddComponent<Image>();
    spinner.sprite = {"ui", "star"};
    spinner.color = colors::GOLD;
    spinner.raycastTarget = false;

    GameObject& fail =
        MakePanel(card, "NetworkFail", "No connection", "Check your network, then try again.");
    Button& retry = MakeButton(fail, "Try Again", "Try Again");
    fail.SetActive(false);
    popup.SetActive(false);

    // The component sits on the root, not on PopUp, so hiding the popup does not deactivate the
    // watch itself.
    auto& watch = root.AddComponent<BackendComms::NoInternetPopup>();
    watch.PopUp = popup;
    watch.ReconnectingPanel = reconnecting;
    watch.NetworkFailPanel = fail;
    watch.LoadIcon = icon;
    watch.probeUrl = probeUrl;
    // The button holds a handle, not a bare pointer, so a click after the watch is destroyed does
    // nothing.
    Handle<BackendComms::NoInternetPopup> handle(&watch);
    retry.onClick.Subscribe([handle] {
        if (BackendComms::NoInternetPopup* w = handle.Get()) {
            w->OnBtnToExitClicked();
        }
    });
    root.SetActive(true);
    return &watch;
}

}  // namespace scenes
