#pragma once
// Awards the achievement titles and enters the player for the weekly grand prize. After a level
// change of a main board category tile (CheckAndRegisterAchievements) every category title that
// has become due is stored in the inventory and announced with the popup "Achievement Title";
// once all four are held, CRAZY_RICH is stored, the backend is told and the grand prize is
// tried. TrySubmitWeeklyGrandPrize, also run when a partner board completes, sends the entry
// and shows "Weekly Grand Prize" when CRAZY_RICH is due and all four partner boards are
// complete.
//
// Sits on the game manager's object. The record is read from the game manager at every check,
// so a record replaced by a load or a new game is never held stale. Wiring, filled by the scene
// builder before the object is activated (none of it owned): `popups`, `openUrl` (opens an
// address in the system browser) and `updateMainDashTitles` (the dashboard's title display);
// each may stay empty, and what it serves is then skipped. Main thread only.

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/content/Enumerations.h"

namespace engine::views {
class Popup;
class PopupManager;
}  // namespace engine::views

class AchievementTracker : public engine::Component {
public:
    static constexpr const char* ACHIEVEMENT_POPUP = "Achievement Title";
    static constexpr const char* GRAND_PRIZE_POPUP = "Weekly Grand Prize";

    // The atlas of the titles' badges and the sprite names the art tool draws them under.
    static constexpr const char* TITLES_ATLAS = "Titles";
    static constexpr const char* GRAND_PRIZE_SPRITE = "crazyrich";
    // The badge of a category title; "" for CRAZY_RICH.
    static const char* DefaultSpriteNameOf(Enumerations::AchievementTitle title);

    // Wiring.
    std::string titlesAtlas = TITLES_ATLAS;
    std::string foodSprName = DefaultSpriteNameOf(Enumerations::AchievementTitle::FOODIE_KING);
    std::string spacesSprName = DefaultSpriteNameOf(Enumerations::AchievementTitle::ISLAND_HOPPER);
    std::string goodsSprName = DefaultSpriteNameOf(Enumerations::AchievementTitle::KIASU_HOARDER);
    std::string facesSprName = DefaultSpriteNameOf(Enumerations::AchievementTitle::INFLUENCER);
    // The grand prize popup's picture, in the titles atlas.
    std::string grandPrizeSprName = GRAND_PRIZE_SPRITE;
    engine::views::PopupManager* popups = nullptr;
    std::function<void(const std::string& url)> openUrl;
    std::string webSite = "https://www.quorvale.com";
    std::function<void()> updateMainDashTitles;

    // The popups as taken from the popup manager (empty until the first frame).
    engine::Handle<engine::views::Popup> achPopup;
    engine::Handle<engine::views::Popup> wgrandPopup;

    void CheckAndRegisterAchievements();
    void TrySubmitWeeklyGrandPrize();

    // The sprite of a category title in the titles atlas; "" for CRAZY_RICH.
    const std::string& SpriteNameOf(Enumerations::AchievementTitle title) const;

protected:
    void Start() override;
    void Update() override;

private:
    void TakePopups();
    void Announce(Enumerations::AchievementTitle title);
    void ShowNextAnnouncement();

    // Titles earned but not yet shown: one popup object serves them one after another.
    std::deque<Enumerations::AchievementTitle> pending_;
    bool announcing_ = false;
};
