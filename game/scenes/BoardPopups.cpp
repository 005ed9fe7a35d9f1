/*
 * Registers the board's popups as templates, each holding a function that builds the popup's whole
 * object tree under a given root. NoticeTemplate makes the common card from a PopupLook, and the
 * celebration and "No More Dice" popups wrap its build function to add their own component
 * afterwards. The finished Popup lists its labels, images and buttons by position, so the order in
 * which they are added is a contract with the code that fills them. Every button hides its popup,
 * and what else a choice does has to be attached from outside.
 */
#include "game/scenes/BoardPopups.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "engine/views/SoundPlayer.h"
#include "game/content/SoundNames.h"
#include "game/core/AchievementTracker.h"
#include "game/scenes/UiParts.h"
#include "game/screens/Celebration.h"
#include "game/screens/FirstTokenScreenHandler.h"
#include "game/screens/NoDiceUIPopupController.h"
#include "game/tile_events/PopupNames.h"

namespace scenes {

using namespace engine;
using namespace engine::ui;
using engine::views::Popup;

namespace {

// Confetti bursting from behind the popup's card, above its middle: it flies out over the
// dimmed board and falls back behind the card, so it never hides the title or the text.
void AddCelebration(GameObject& root, const std::string& sound) {
    GameObject& layer = MakeElement(root, "Celebration");
    layer.GetComponent<RectTransform>()->Stretch();
    // As the first sibling the layer is drawn before the card, which therefore covers it. This
    // relies on the card already being a child of the root when the layer is added.
    layer.transform().SetSiblingIndex(0);
    auto& celebration = layer.AddComponent<Celebration>();
    celebration.origin = {0, -150};
    celebration.sound = sound;
    const Color colours[] = {colors::GOLD,         Color::Hex(0xff6b6b), Color::Hex(0x4ecdc4),
                             Color::Hex(0x7c83fd), Color::Hex(0xffffff), Color::Hex(0x6bcb77)};
    constexpr int PIECES = 36;
    // The 36 pieces give six of each colour. Every third piece is 14 wide instead of 10, and since
    // 3 divides 6 those twelve are always colours 0 and 3, so changing either count changes which
    // colours get the wide pieces.
    for (int i = 0; i < PIECES; ++i) {
        Image& piece =
            MakePicture(layer, "Piece " + std::to_string(i + 1), {"ui", "white"}, colours[i % 6]);
        piece.raycastTarget = false;
        piece.rect().Place({0.5f, 0.5f}, {0, 0}, {i % 3 == 0 ? 14.0f : 10.0f, 16});
        // Pieces start inactive, so none shows at the burst's origin until it is switched on.
        piece.gameObject().SetActive(false);
        celebration.pieces.emplace_back(piece);
    }
}

views::PopupTemplate NoticeTemplate(PopupLook look, bool hideOnTapAnywhere) {
    views::PopupTemplate t;
    t.hideOnTapAnywhere = hideOnTapAnywhere;
    t.hideOnBackKey = true;
    t.destroyOnHide = true;
    // The look is captured by value because the build function outlives this call and may run
    // again: destroyOnHide discards the shown popup, so a later one needs a fresh tree.
    t.build = [look](GameObject& root) -> Popup& {
        Panel& backdrop = root.AddComponent<Panel>();
        backdrop.color = {0, 0, 0, 0.6f};
        GameObject& panelObject = MakeElement(root, "Panel");
        // Only the width is fixed. The height of 0 is replaced by the size fitter below, which
        // follows the content, and the padding leaves 460 - 28 - 28 = 404 for the labels and
        // buttons.
        panelObject.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {460, 0});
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
        title.settings.keepLastWordsTogether = true;
        Text& body = MakeLabel(panelObject, "Body", look.body, 22, colors::MUTED);
        body.settings.horizontal = HorizontalAlign::Center;
        body.settings.keepLastWordsTogether = true;
        if (look.titleEndsBody) {
            // The title is child 0 and the body child 1, so taking the body's index puts the title
            // second. This has to happen before the detail, picture and buttons are added, which
            // then follow below it.
            title.transform().SetSiblingIndex(body.transform().GetSiblingIndex());
            title.color = colors::GOLD;
            title.settings.fontSize = 34;
        }
        // Position 0 is the title and 1 the body, whatever their order on the card. Both labels
        // are made even for an empty text, so a screen can fill them later, while position 2
        // exists only if the look has a detail.
        popup.labels = {Handle<Text>(title), Handle<Text>(body)};
        if (!look.detail.empty()) {
            Text& detail =
                MakeLabel(panelObject, "Detail", look.detail, 30, colors::GOLD, FontStyle::Bold);
            detail.settings.horizontal = HorizontalAlign::Center;
            popup.labels.emplace_back(detail);
        }
        if (look.image) {
            Image& picture = MakePicture(panelObject, "Picture", {"ui", "star"});
            SetPreferredHeight(picture.gameObject(), 140);
            popup.images.emplace_back(picture);
        }
        // With an empty list there is no row, and the popup can then be closed only by the back
        // key, a tap if hideOnTapAnywhere is set, or code.
        if (!look.buttons.empty()) {
            GameObject& row = MakeRow(panelObject, "Buttons", 56, 16);
            for (const std::string& label : look.buttons) {
                // The way out is quieter than the action beside it.
                const bool wayOut =
                    look.buttons.size() > 1 && (label == "Cancel" || label == "Later");
                // The label doubles as the object's name and decides the colour by exact match. In
                // {"Confirm", "Cancel"} the second is quiet; a lone "OK" keeps the accent, and so
                // does "Back to Board", which is not one of the two words.
                Button& button =
                    MakeButton(row, label, label, wayOut ? colors::SECONDARY : colors::ACCENT);
                SetFlexibleWidth(button.gameObject());
                Popup* owner = &popup;
                button.onClick.Subscribe([owner] {
                    views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
                    owner->Hide();
                });
                // Buttons are stored in label order, so a screen finds them by the index the label
                // has in the look.
                popup.buttons.emplace_back(button);
            }
        }
        return popup;
    };
    return t;
}

}  // namespace

void RegisterNoticePopup(views::PopupManager& popups, const std::string& name, PopupLook look,
                         bool hideOnTapAnywhere) {
    popups.RegisterTemplate(name, NoticeTemplate(std::move(look), hideOnTapAnywhere));
}

void RegisterCelebrationPopup(views::PopupManager& popups, const std::string& name, PopupLook look,
                              bool hideOnTapAnywhere, const std::string& sound) {
    views::PopupTemplate t = NoticeTemplate(std::move(look), hideOnTapAnywhere);
    // The first build function is copied before t.build is replaced. Calling t.build from inside
    // the new function instead would not reach the notice's own builder.
    auto build = t.build;
    t.build = [build, sound](GameObject& root) -> Popup& {
        Popup& popup = build(root);
        AddCelebration(root, sound);
        return popup;
    };
    popups.RegisterTemplate(name, std::move(t));
}

void RegisterBoardPopups(views::PopupManager& popups) {
    // The countdown runs on the popup itself, whoever shows it.
    views::PopupTemplate noDice =
        NoticeTemplate({"No More Dice",
                        "You have no rolls left. Your next free roll comes in",
                        "--:--:--",
                        {"OK"}},
                       false);
    // The same wrapping as for the confetti: the controller is added after the notice is built,
    // when the root already has its Popup with three labels, the countdown's "--:--:--" being
    // labels[2].
    auto build = noDice.build;
    noDice.build = [build](GameObject& root) -> Popup& {
        Popup& popup = build(root);
        root.AddComponent<NoDiceUIPopupController>();
        return popup;
    };
    popups.RegisterTemplate(NoDiceUIPopupController::POPUP_NAME, std::move(noDice));

    RegisterNoticePopup(popups, FirstTokenScreenHandler::CONFIRM_POPUP,
                        {"Use this token?",
                         "It walks the board for you from now on.",
                         "",
                         {"Confirm", "Cancel"},
                         true});
    // Here "Cancel" is buttons[0] and "Buy" is buttons[1], the reverse of the confirm popup above,
    // where the accepting button comes first. Swapping the labels would swap what the handlers
    // attached by index do. The body is empty but still has its label.
    RegisterNoticePopup(popups, FirstTokenScreenHandler::BUY_POPUP,
                        {"Buy this token?", "", "", {"Cancel", "Buy"}, true});
    RegisterNoticePopup(popups, FirstTokenScreenHandler::NEW_TOKEN_POPUP,
                        {"A new token!",
                         "It is yours to use on every board.",
                         "",
                         {"Use Now", "Back to Board"},
                         true});
    RegisterNoticePopup(popups, popup_names::NO_MONEY,
                        {"No Money",
                         "You need more Quorvale$ for that. Pass GO and collect rent "
                         "to earn more.",
                         "",
                         {"OK"}});
    // The achievement tracker fills the title, the body and the title's picture, and gives the
    // grand prize its badge.
    RegisterCelebrationPopup(popups, AchievementTracker::ACHIEVEMENT_POPUP,
                             {"Achievement", "", "", {"Awesome!"}, true, true}, false, "");
    // It has a picture but leaves titleEndsBody off, so unlike the achievement popup its title
    // stays above the body. Tapping anywhere does not close it, which leaves its one button and
    // the back key.
    RegisterCelebrationPopup(popups, AchievementTracker::GRAND_PRIZE_POPUP,
                             {"Weekly Grand Prize",
                              "You hold every title and completed every partner board: you are "
                              "in this week's grand prize draw.",
                              "",
                              {"Find Out More"},
                              true},
                             false, "");
}

}  // namespace scenes
