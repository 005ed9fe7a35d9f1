/*
 * Fills the partner page and runs its donation panel. InitContent settles which partner record to
 * use, and InitializeWithPartnerData writes it into whichever widgets are wired. On the panel
 * `currentValue` is the amount that counts: buttons change it and rewrite the field, while typed
 * text must pass ValidateAndApplyUserInput before it replaces the amount. Awake connects the
 * buttons, the field and the view's hide event to these methods.
 */
#include "game/screens/GoodTileEventView.h"

#include "game/screens/PartnerContentLayoutController.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/views/SoundPlayer.h"
#include "engine/views/View.h"
#include "game/board/GoodTile.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/ViewNames.h"

namespace {

// A button that is not wired is skipped, so a page may leave some of them out.
void Tap(const engine::Handle<engine::ui::Button>& button, std::function<void()> action) {
    if (engine::ui::Button* b = button.Get()) {
        b->onClick.Subscribe(std::move(action));
    }
}

}  // namespace

void GoodTileEventView::Awake() {
    links.reportVisits = false;
    Tap(plusButton, [this] { IncrementDonation(); });
    Tap(minusButton, [this] { DecrementDonation(); });
    Tap(resetButton, [this] { ResetInputField(); });
    Tap(sendButton, [this] {
        // The sound belongs to the button press; calling SendDonation directly does not play it
        // here.
        engine::views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::SUCCESS);
        SendDonation();
    });
    Tap(closeButton, [] {
        engine::views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_BACK);
        if (NavigationManager* nav = NavigationManager::instance.Get()) {
            nav->GoToPreviousScreen();
        }
    });
    Tap(pleaseDonateButton, [this] {
        // Checked at the press and not in Awake, so the prompt can be set after the page wakes.
        if (showDonationPrompt) {
            showDonationPrompt();
        }
    });
    if (engine::ui::InputField* field = donationInput.Get()) {
        field->onEndEdit.Subscribe([this](const std::string&) { ValidateAndApplyUserInput(); });
    }
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        view->onHideStart.Subscribe([this] { ClearSocialLinkButtons(); });
    }
    UpdateInputFieldText();
}

void GoodTileEventView::OnDisable() {
    if (!isNewImplementation) {
        currentValue = 0;
        UpdateInputFieldText();
    }
}

// Looks the partner up by the tile's code. Without a game manager the record starts out empty;
// whenever the brand name is empty the tile's own name stands in, so the header still has a title.
void GoodTileEventView::InitContent(GoodTile& tile) {
    const GameManager* gm = GameManager::instance.Get();
    currentPD =
        gm != nullptr ? gm->gameData().FindPartnerDataByCode(tile.tileData.code) : PartnerData{};
    currentTile = tile;
    if (currentPD.brandName.empty()) {
        currentPD.brandName = tile.tileData.name;
    }
    InitializeWithPartnerData(currentPD);
}

// Uses the given record as it is, without the lookup or the fallback to the tile's name.
void GoodTileEventView::InitContent(GoodTile& tile, const PartnerData& pd) {
    currentPD = pd;
    currentTile = tile;
    InitializeWithPartnerData(pd);
}

void GoodTileEventView::InitializeWithPartnerData(const PartnerData& pd) {
    if (engine::ui::Text* header = headerText.Get()) {
        header->SetText(pd.brandName);
    }
    if (engine::ui::Image* picture = headerImg.Get()) {
        picture->sprite = pd.lvl1_ImgSrc.empty()
                              ? engine::SpriteRef{"PH1_Placeholders", "placeholder_L1"}
                              : engine::SpriteRef{ATLAS, pd.lvl1_ImgSrc};
        // Runs after the sprite is set, because the frame is fitted to the picture it now holds.
        if (const PartnerContentLayoutController* layout = layoutCtrller.Get()) {
            layout->AdjustImageAspectFitter(*picture);
        }
    }
    if (engine::ui::Text* body = bodyText.Get()) {
        body->SetText(pd.lvl1_WriteUp.empty() ? pd.brandDesc : pd.lvl1_WriteUp);
    }
    SetSocialLinkButtons(pd);
}

void GoodTileEventView::IncrementDonation() {
    currentValue += AMT_PER_INCREMENT;
    UpdateInputFieldText();
}

void GoodTileEventView::DecrementDonation() {
    // Amounts below zero are kept: from 0 one press gives -100, and the typed text "-100" is
    // accepted as well.
    currentValue -= AMT_PER_INCREMENT;
    UpdateInputFieldText();
}

void GoodTileEventView::ValidateAndApplyUserInput() {
    engine::ui::InputField* field = donationInput.Get();
    if (field == nullptr) {
        return;
    }
    const std::string& typed = field->text();
    int value = 0;
    const char* first = typed.data();
    const char* last = first + typed.size();
    // from_chars takes no leading space or plus sign and reports a number too large for int as an
    // error. "12a" parses as 12 but stops before the "a", so `end` differs from `last`; with 300
    // as the amount, the field goes back to 300.
    const auto [end, error] = std::from_chars(first, last, value);
    if (typed.empty() || error != std::errc() || end != last) {
        engine::Log::Warning("Invalid value entered!");
        UpdateInputFieldText();
        return;
    }
    currentValue = value;
}

void GoodTileEventView::ResetInputField() {
    currentValue = 0;
    UpdateInputFieldText();
}

void GoodTileEventView::UpdateInputFieldText() {
    if (engine::ui::InputField* field = donationInput.Get()) {
        field->SetText(std::to_string(currentValue), false);
    }
}

void GoodTileEventView::SendDonation() {
    engine::Log::Info("Donation sent!");
    // When this page is on top of the navigation stack, going back closes it and keeps the stack
    // in step. Otherwise the page was not opened as the top screen, and its own view is hidden
    // instead.
    if (NavigationManager* nav = NavigationManager::instance.Get();
        nav != nullptr && nav->GetTopStackViewName() == view_names::GOOD_TILE_CONTENT) {
        nav->GoToPreviousScreen();
    } else if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        view->Hide(true);
    }
}
