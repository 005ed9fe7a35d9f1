#pragma once
// The tile journey view ("Tile Journey" of the group "Tile Events"): one screen per category
// or zone tile showing its partner, the ladder of its levels and the steps between them. The
// player buys the tile, opens each level's content, answers the level quizzes and pays for
// upgrades from here. The ladder is a fixed column of eight items (0 acquire, 1 level 1, 2
// level-1 quiz, 3 upgrade from 1, 4 level 2, 5 level-2 quiz, 6 upgrade from 2, 7 level 3)
// joined by the journey line.
//
// It lives on the view's object and owns nothing: the items, the content views and the
// popups are the scene's; the tile is the board's (watched through a handle).

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/content/QuizData.h"
#include "game/content/TileData.h"
#include "game/player/Reward.h"
#include "game/screens/ViewNames.h"
#include "game/tile_events/TileEventView.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace engine::views {
class Popup;
class PopupManager;
class View;
}  // namespace engine::views
class CategoryTile;
class TileContentView;
class TileTierItem;
class PartnerContentLayoutController;

class UpgradeTileEventView : public TileEventView {
public:
    static constexpr const char* VIEW_GROUP = view_names::TILE_EVENTS;
    static constexpr const char* VIEW_NAME = view_names::TILE_JOURNEY;
    static constexpr const char* UIPOPUP_NAME_ACQUIREPAY = "Pay Acquisition Fee";
    static constexpr const char* UIBUTTON_NAME_ACQUIRE = "Acquire";
    static constexpr const char* UIPOPUP_NAME_UPGRADE = "Pay Upgrade Fee";
    static constexpr const char* UIBUTTON_NAME_UPGRADE = "Upgrade";
    static constexpr const char* UIPOPUP_NAME_QUIZ2 = "Quiz_Size2";
    static constexpr const char* UIPOPUP_NAME_QUIZ3 = "Quiz_Size3";
    static constexpr const char* UIPOPUP_NAME_QUIZ4 = "Quiz_Size4";

    engine::Handle<engine::ui::Text> headerText;
    engine::Handle<engine::ui::Image> headerImg;
    // Fits the header picture's frame to the picture.
    engine::Handle<PartnerContentLayoutController> layoutCtrller;
    engine::Handle<engine::ui::Image> journeyLine;
    engine::Handle<engine::ui::Button> cancelButton;
    std::array<engine::Handle<TileTierItem>, 8> journeyItems;
    engine::Handle<TileContentView> l1_content;
    engine::Handle<TileContentView> l2_content;
    engine::Handle<TileContentView> l2a_content, l2b_content, l2c_content;
    engine::Handle<TileContentView> l3_content;
    engine::views::PopupManager* popups = nullptr;

    engine::Handle<CategoryTile> currentTile;
    PartnerData currentPD;
    bool hasL1Quiz = false;
    bool hasL2Quiz = false;
    QuizData currQuizData;
    engine::views::Popup* activeQuizPopup = nullptr;

    void InitFromTileInfo(CategoryTile& tile);
    void ShowTileL1Content();
    void ShowTileL2Content();
    void ShowTileL3Content();
    void ShowL3AsGenericReward(const Reward& r);
    void ShowTileL1Quiz();
    void ShowTileL2Quiz();
    void PromptQuiz(const QuizData& qData);
    void CheckQuizAnswer(int picked);
    void ClearAndCloseQuiz();
    void PromptPayAcquireFee();
    void AcquireAndContinue();
    void PromptPayUpgradeFee();
    void UpgradeAndContinue();
    void CancelAndContinue();
    void UpdateView();
    void ShowSubTiers();
    void HideAllSubTiers();
    // A tap on a level not reached: its row says what opens it.
    void ShowLockedHint(int item, std::int32_t level);
    void UpdateTierCompletion();
    void UpdateJourneyProgress();
    void SetJourneyTierAssets();
    void UpdateJourneyLine();
    // Also make the continue prompt's button and the close button tappable, or not.
    void EnableContinue() override;
    void DisableContinue() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    TileTierItem* Item(int i) const;
    bool IsZoneOrInHouse() const;
    std::int32_t Level() const;
    void SetItemVisible(int i, bool visible);
    void OpenContent(TileContentView* view, const char* header, bool watch);
    void Unwatch();
    void SetContinueButtons(bool interactable);
    // A level tier's picture: the level's own, the film's thumbnail, or the reward's.
    void SetTierPicture(TileTierItem& item);

    engine::ScopedSubscription<> levelToken_;
    engine::ScopedSubscription<> hideToken_;
    engine::ScopedSubscription<> showToken_;
    engine::ScopedSubscription<> contentToken_;
    engine::Handle<TileContentView> watched_;
    engine::TweenRef lineTween_;
    bool zone_ = false;
};
