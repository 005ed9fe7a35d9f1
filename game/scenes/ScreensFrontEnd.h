#pragma once
// The board's rules meet the drawn screens here: what the tiles, the token and the state
// machine ask of the screens (TileScreens) and of the HUD and camera (BoardControls) is done
// on the board scene's real views, popups, HUD, camera and board drawing. Popups the rules name
// are made from the scene's templates (a plain notice for a name without one).
//
// Owned by whoever builds the scene and kept for the program's life; it holds handles to the
// scene's objects, which read as empty once the scene is gone.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/play/BoardControls.h"
#include "game/tile_events/TileScreens.h"

namespace engine::views {
class PopupManager;
}
class BoardRenderer;
class DashboardViewController;
class FirstTokenScreenHandler;
class MainBoardUIController;
class MovingCamera;
class NavigationManager;
class CollectRentAnimController;
class TileJourneyScreens;

class ScreensFrontEnd final : public TileScreens, public BoardControls {
public:
    engine::views::PopupManager* popups = nullptr;
    engine::Handle<NavigationManager> nav;
    engine::Handle<MainBoardUIController> hud;
    engine::Handle<MovingCamera> camera;
    engine::Handle<BoardRenderer> renderer;
    engine::Handle<FirstTokenScreenHandler> tokens;
    engine::Handle<DashboardViewController> dashboard;
    engine::Handle<CollectRentAnimController> goBanners, plainBanners, houseBanners, hotelBanners;
    // The loading cover over the whole screen; HideFader deactivates it.
    engine::Handle<engine::GameObject> fader;
    // The tile journey, content, goods and chance screens.
    TileJourneyScreens* journey = nullptr;

    // TileScreens.
    void QueuePopup(PopupRequest popup, std::function<void()> onHidden) override;
    void PlaySound(const std::string& group, const std::string& name) override;
    void PlayCollectAnim(CollectAnim kind, int amount, const std::string& tileName,
                         std::function<void()> onEnd) override;
    void ShowView(const std::string& group, const std::string& name) override;
    void HideView(const std::string& group, const std::string& name) override;
    void ShowOtherView(const std::string& viewName) override;
    void GoToPreviousScreen() override;
    std::string GetTopStackViewName() const override;
    void SetTopBarContentType(Enumerations::NavHeaderType type, const std::string& text) override;
    bool ButtonHasListener(const std::string& category, const std::string& name) const override;
    void AddButtonListener(const std::string& category, const std::string& name,
                           std::function<void()> onClick) override;
    void RemoveButtonListeners(const std::string& category, const std::string& name) override;
    void InitFromTileInfo(CategoryTile& tile) override;
    void ShowTileL1Content() override;
    bool JourneyHasQuiz(int level) const override;
    void ShowL3AsGenericReward(const Reward& reward) override;
    void InitGoodsContent(GoodTile& tile) override;
    void SpinChanceWheel(double seconds, const std::string& prize,
                         std::function<void()> onStopped) override;
    void LoadDataIntoTiles(const std::vector<Tile*>& tiles, const std::string& boardSlug) override;
    void AcceptZoneReward(int tabNumber, const Reward& reward) override;
    void OpenMyRewards() override;
    void OpenSelectTokenView(bool firstChoice) override;

    // BoardControls.
    void ShowRollDiceButton() override;
    void HideRollDiceButton() override;
    void BlockHudInput(bool blocked) override;
    void BlockNavigationInput(bool blocked) override;
    void SetTopBarMainGame() override;
    void SetCameraTouchInput(bool enabled) override;
    void SetFollowingToken(bool following) override;
    void SetDiceCamActive(bool active) override;
    void TweenToTokenCam(std::function<void()> onArrived) override;
    void UpdateCameraClampArea() override;
    void UpdateHudView(const PlayerInventory& inventory) override;
    void HideFader() override;
};
