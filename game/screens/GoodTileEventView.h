#pragma once
// The goods tile's page ("Good Tile Content", known to the goods tile as "Goods Tile"): the
// goods partner's picture (atlas "TGT1_FoodBank"), brand name and write-up, its links
// (Instagram, Facebook, web site; the donation link shows the store address), and the donation
// panel. The panel steps the amount by 100 either way with no bound, takes a typed whole
// number (anything else puts the previous amount back and logs "Invalid value entered!"),
// resets to 0, and sends: "Donation sent!" is logged and the page closes; no amount is sent
// or charged. The amount lives only here; unless `isNewImplementation` is set it goes back to
// 0 when the page is switched off. The "Please Donate" button asks the tile events controller
// for its donation prompt.
//
// Lives on the page's object and owns nothing.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "game/content/TileData.h"
#include "game/screens/PartnerLinkButtons.h"
#include "game/tile_events/TileEventView.h"

namespace engine::ui {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine::ui
class GoodTile;
class PartnerContentLayoutController;

class GoodTileEventView : public TileEventView {
public:
    static constexpr int AMT_PER_INCREMENT = 100;
    static constexpr const char* ATLAS = "TGT1_FoodBank";

    engine::Handle<engine::ui::InputField> donationInput;
    int currentValue = 0;
    bool isNewImplementation = false;
    engine::Handle<engine::ui::Image> headerImg;
    // Fits the picture's frame to the picture.
    engine::Handle<PartnerContentLayoutController> layoutCtrller;
    engine::Handle<engine::ui::Text> headerText;
    engine::Handle<engine::ui::Text> bodyText;
    PartnerLinkButtons links;
    engine::Handle<engine::ui::Button> plusButton, minusButton, resetButton, sendButton;
    engine::Handle<engine::ui::Button> closeButton, pleaseDonateButton;
    // What the "Please Donate" button does (the tile events controller's prompt).
    std::function<void()> showDonationPrompt;

    PartnerData currentPD;
    engine::Handle<GoodTile> currentTile;

    void InitContent(GoodTile& tile);
    void InitContent(GoodTile& tile, const PartnerData& pd);
    void InitializeWithPartnerData(const PartnerData& pd);
    void SetSocialLinkButtons(const PartnerData& pd) { links.Set(pd); }
    void ClearSocialLinkButtons() { links.Clear(); }

    void IncrementDonation();
    void DecrementDonation();
    void ValidateAndApplyUserInput();
    void ResetInputField();
    void UpdateInputFieldText();
    void SendDonation();

    // Only `canContinue` changes: the page has no continue prompt.
    void EnableContinue() override { canContinue = true; }
    void DisableContinue() override { canContinue = false; }

protected:
    void Awake() override;
    void OnDisable() override;
};
