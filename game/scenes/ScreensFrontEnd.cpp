/*
 * Carries each request of the board's rules to the scene object that does the work: the popup
 * manager, the navigation manager, the tile journey, the dashboard, the HUD, the camera or the
 * board drawing. Apart from playing sounds, each method first checks that its target exists and
 * carries on without it if not, so the rules can run while parts of the scene are absent. Money
 * banners, the wheel and the camera move run their callback at once when nothing can play them, so
 * a turn waiting on one goes on. Requests the journey knows how to serve go to it first, and the
 * general view lookup comes second.
 */
#include "game/scenes/ScreensFrontEnd.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "engine/views/SoundPlayer.h"
#include "engine/views/ViewDirectory.h"
#include "game/board/GameBoards.h"
#include "game/content/SoundNames.h"
#include "game/play/BoardRenderer.h"
#include "game/play/CollectRentAnimController.h"
#include "game/play/MainBoardUIController.h"
#include "game/play/MovingCamera.h"
#include "game/scenes/BoardPopups.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/screens/DashboardViewController.h"
#include "game/screens/FirstTokenScreenHandler.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/ZoneExpDashUIController.h"

namespace {

// Searches all views by view name alone, without a group, so the first match wins if two views
// share a name. It goes through the shared navigation manager because it is a free function with
// no handle of its own. Without a manager it returns null silently; an unknown name is logged.
engine::views::View* FindByName(const std::string& name) {
    const NavigationManager* nav = NavigationManager::instance.Get();
    if (nav == nullptr) {
        return nullptr;
    }
    for (engine::views::View* view : engine::views::AllViews(nav->engine())) {
        if (view->viewName == name) {
            return view;
        }
    }
    engine::Log::Error("No view named \"" + name + "\"");
    return nullptr;
}

}  // namespace

// Fills the named popup by position, then queues it: each label, image and button action goes to
// the popup part with the same index. Entries past the end of either list are skipped, so a
// request can be shorter than the template and the remaining parts stay as they are.
void ScreensFrontEnd::QueuePopup(PopupRequest request, std::function<void()> onHidden) {
    if (popups == nullptr) {
        return;
    }
    if (!popups->HasTemplate(request.name)) {
        // Every popup the game asks for has a template; a name without one is a fault in the
        // game, logged by name. The player still reads it as a plain notice.
        engine::Log::Error("QueuePopup: no popup template named \"" + request.name + "\"");
        // Registering here lets the lookup below succeed for this name, now and on later requests.
        // The name doubles as the title, and the OK button gives the player something to press.
        scenes::RegisterNoticePopup(*popups, request.name, {request.name, "", "", {"OK"}});
    }
    engine::views::Popup* popup = popups->Get(request.name);
    if (popup == nullptr) {
        return;
    }
    // An empty label means "leave this one alone": {"", "Cafe"} changes the second label and keeps
    // the first.
    for (std::size_t i = 0; i < request.labels.size(); ++i) {
        if (!request.labels[i].empty() && i < popup->labels.size()) {
            popup->SetLabel(i, request.labels[i]);
        }
    }
    // Images have no such neutral value. Each entry in range switches its image, so {false, true}
    // hides the first and shows the second.
    for (std::size_t i = 0; i < request.images.size() && i < popup->images.size(); ++i) {
        if (engine::ui::Image* image = popup->images[i].Get()) {
            image->gameObject().SetActive(request.images[i]);
        }
    }
    engine::views::Popup* p = popup;
    for (std::size_t i = 0; i < request.buttons.size() && i < popup->buttons.size(); ++i) {
        // An unset action leaves that button with the listeners it already has.
        if (!request.buttons[i]) {
            continue;
        }
        if (engine::ui::Button* b = popup->buttons[i].Get()) {
            auto action = request.buttons[i];
            // The popup may have been used before, so old listeners go first; otherwise one click
            // would also run an earlier request's action.
            b->onClick.Clear();
            // The popup is told to hide before the action runs, so an action that asks for another
            // popup does not find this one still untouched. The action is captured by value
            // because the request is gone by the time of the click.
            b->onClick.Subscribe([p, action] {
                engine::views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
                p->Hide(true);
                action();
            });
        }
    }
    if (onHidden) {
        // Runs once, when this showing has hidden.
        popup->onHideFinished.SubscribeOnce(std::move(onHidden));
    }
    // Queued last, so texts, images and listeners are in place even if the popup is shown at once.
    popups->Queue(*popup);
}

void ScreensFrontEnd::PlaySound(const std::string& group, const std::string& name) {
    engine::views::SoundPlayer::Play(group, name);
}

// The kind picks one of four banner pools, with hotel as the fallback for whatever is not GO,
// PLAIN or HOUSE. The callback is passed on without being moved, because it must still be callable
// here when the pool turns the request down.
void ScreensFrontEnd::PlayCollectAnim(CollectAnim kind, int amount, const std::string& tileName,
                                      std::function<void()> onEnd) {
    CollectRentAnimController* pool = kind == CollectAnim::GO      ? goBanners.Get()
                                      : kind == CollectAnim::PLAIN ? plainBanners.Get()
                                      : kind == CollectAnim::HOUSE ? houseBanners.Get()
                                                                   : hotelBanners.Get();
    // With no banner free the money is still credited: it is the player's either way.
    if (pool == nullptr || !pool->PlayAnim(onEnd, amount, tileName)) {
        if (onEnd) {
            onEnd();
        }
    }
}

// The journey is asked first, since some of its names are not plain views: one is a popup and has
// to go through the popup manager. Both routes need the navigation manager.
void ScreensFrontEnd::ShowView(const std::string& group, const std::string& name) {
    if (nav && journey != nullptr && journey->Handles(group, name)) {
        journey->ShowView(name);
        return;
    }
    if (nav) {
        if (engine::views::View* view = engine::views::FindView(nav->engine(), group, name)) {
            view->Show(true);
        }
    }
}

void ScreensFrontEnd::HideView(const std::string& group, const std::string& name) {
    if (nav) {
        if (engine::views::View* view = engine::views::FindView(nav->engine(), group, name)) {
            view->Hide(true);
        }
    }
}

// The journey can translate a name the rules use into a view registered under another name. Only
// when it has no answer does the search over all view names run.
void ScreensFrontEnd::ShowOtherView(const std::string& viewName) {
    NavigationManager* n = nav.Get();
    if (n == nullptr) {
        return;
    }
    engine::views::View* view = journey != nullptr ? journey->ViewFor(viewName) : nullptr;
    if (view == nullptr) {
        view = FindByName(viewName);
    }
    if (view != nullptr) {
        n->ShowOtherView(*view);
    }
}

void ScreensFrontEnd::GoToPreviousScreen() {
    if (NavigationManager* n = nav.Get()) {
        n->GoToPreviousScreen();
    }
}

std::string ScreensFrontEnd::GetTopStackViewName() const {
    const NavigationManager* n = nav.Get();
    return n != nullptr ? n->GetTopStackViewName() : "";
}

void ScreensFrontEnd::SetTopBarContentType(Enumerations::NavHeaderType type,
                                           const std::string& text) {
    if (NavigationManager* n = nav.Get()) {
        n->SetTopBarContentType(type, text);
    }
}

// False also when the button or the navigation manager is absent, so a false answer does not prove
// that a listener can be added.
bool ScreensFrontEnd::ButtonHasListener(const std::string& category,
                                        const std::string& name) const {
    const NavigationManager* n = nav.Get();
    const engine::ui::Button* b =
        n != nullptr ? engine::views::FindButton(n->engine(), category, name) : nullptr;
    return b != nullptr && b->onClick.HasSubscribers();
}

// Adds to the listeners already there; calling it twice makes one click run both. Callers can ask
// ButtonHasListener first.
void ScreensFrontEnd::AddButtonListener(const std::string& category, const std::string& name,
                                        std::function<void()> onClick) {
    if (NavigationManager* n = nav.Get()) {
        if (engine::ui::Button* b = engine::views::FindButton(n->engine(), category, name)) {
            b->onClick.Subscribe(std::move(onClick));
        }
    }
}

// Clears the whole list of the button, including listeners that did not come through
// AddButtonListener.
void ScreensFrontEnd::RemoveButtonListeners(const std::string& category, const std::string& name) {
    if (NavigationManager* n = nav.Get()) {
        if (engine::ui::Button* b = engine::views::FindButton(n->engine(), category, name)) {
            b->onClick.Clear();
        }
    }
}

void ScreensFrontEnd::InitFromTileInfo(CategoryTile& tile) {
    if (journey != nullptr) {
        journey->InitFromTileInfo(tile);
    }
}

void ScreensFrontEnd::ShowTileL1Content() {
    if (journey != nullptr) {
        journey->ShowTileL1Content();
    }
}

bool ScreensFrontEnd::JourneyHasQuiz(int level) const {
    return journey != nullptr && journey->HasQuiz(level);
}

void ScreensFrontEnd::ShowL3AsGenericReward(const Reward& reward) {
    if (journey != nullptr) {
        journey->ShowL3AsGenericReward(reward);
    }
}

void ScreensFrontEnd::InitGoodsContent(GoodTile& tile) {
    if (journey != nullptr) {
        journey->InitGoodsContent(tile);
    }
}

// With no journey the wheel counts as stopped at once. The callback then runs before this call
// returns, so callers must be ready for that.
void ScreensFrontEnd::SpinChanceWheel(double seconds, const std::string& prize,
                                      std::function<void()> onStopped) {
    if (journey != nullptr) {
        journey->SpinChanceWheel(seconds, prize, std::move(onStopped));
    } else if (onStopped) {
        onStopped();
    }
}

void ScreensFrontEnd::LoadDataIntoTiles(const std::vector<Tile*>& tiles,
                                        const std::string& boardSlug) {
    if (DashboardViewController* d = dashboard.Get()) {
        d->LoadDataIntoTiles(tiles, boardSlug);
    }
}

// Two cases end in the same warning: no dashboard at all, or a dashboard without a page for this
// tab. The reward is then not loaded into any page.
void ScreensFrontEnd::AcceptZoneReward(int tabNumber, const Reward& reward) {
    DashboardViewController* d = dashboard.Get();
    ZoneExpDashUIController* zone = d != nullptr ? d->ZonePage(tabNumber) : nullptr;
    if (zone == nullptr) {
        engine::Log::Warning("no dashboard zone page " + std::to_string(tabNumber) +
                             " for the reward " + reward.rewardName);
        return;
    }
    zone->AcceptAndLoadReward(reward);
}

void ScreensFrontEnd::OpenMyRewards() {
    if (NavigationManager* n = nav.Get()) {
        n->OpenMyRewards();
    }
}

void ScreensFrontEnd::OpenSelectTokenView(bool firstChoice) {
    if (FirstTokenScreenHandler* t = tokens.Get()) {
        t->OpenSelectTokenView(firstChoice);
    }
}

void ScreensFrontEnd::ShowRollDiceButton() {
    if (MainBoardUIController* h = hud.Get()) {
        h->ShowRollDiceButton();
    }
}

void ScreensFrontEnd::HideRollDiceButton() {
    if (MainBoardUIController* h = hud.Get()) {
        h->HideRollDiceButton();
    }
}

void ScreensFrontEnd::BlockHudInput(bool blocked) {
    if (MainBoardUIController* h = hud.Get()) {
        h->BlockInput(blocked);
    }
}

void ScreensFrontEnd::BlockNavigationInput(bool blocked) {
    if (NavigationManager* n = nav.Get()) {
        n->BlockInput(blocked);
    }
}

void ScreensFrontEnd::SetTopBarMainGame() {
    if (NavigationManager* n = nav.Get()) {
        n->SetTopBarContentType(Enumerations::NavHeaderType::MAINGAME);
    }
}

void ScreensFrontEnd::SetCameraTouchInput(bool enabled) {
    if (MovingCamera* c = camera.Get()) {
        if (enabled) {
            c->EnableCameraTouchInput();
        } else {
            c->DisableCameraTouchInput();
        }
    }
}

void ScreensFrontEnd::SetFollowingToken(bool following) {
    if (MovingCamera* c = camera.Get()) {
        c->isFollowingTokenCamPos = following;
    }
}

// Moves no camera: it sets the flag on the board drawing that says whether the dice are shown.
void ScreensFrontEnd::SetDiceCamActive(bool active) {
    if (BoardRenderer* r = renderer.Get()) {
        r->showDice = active;
    }
}

// Without a camera there is no way to travel, so arrival is reported immediately, inside this
// call.
void ScreensFrontEnd::TweenToTokenCam(std::function<void()> onArrived) {
    if (MovingCamera* c = camera.Get()) {
        c->TweenToTokenCam(std::move(onArrived));
    } else if (onArrived) {
        onArrived();
    }
}

void ScreensFrontEnd::UpdateCameraClampArea() {
    if (MovingCamera* c = camera.Get()) {
        c->UpdateClampArea();
    }
}

void ScreensFrontEnd::UpdateHudView(const PlayerInventory& inventory) {
    if (MainBoardUIController* h = hud.Get()) {
        h->UpdateView(inventory);
    }
}

// Deactivates the cover and does not destroy it, so the handle stays usable afterwards.
void ScreensFrontEnd::HideFader() {
    if (engine::GameObject* cover = fader.Get()) {
        cover->SetActive(false);
    }
}
