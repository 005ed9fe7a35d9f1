/*
 * Grants achievement titles from the state of the boards, stores them in the player's inventory
 * and announces them one popup at a time. CheckAndRegisterAchievements passes each new category
 * title to Announce, which puts it in pending_; Update shows the next one once announcing_ has
 * been cleared by the last popup hiding. Holding all four category titles brings CRAZY_RICH, which
 * is not announced but submitted to the backend, and leads on to the grand prize check.
 */
#include "game/core/AchievementTracker.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/content/BoardInfo.h"
#include "game/core/AchievementCheck.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"

using Enumerations::AchievementTitle;

namespace {

// CRAZY_RICH is left out because it follows from these four. Titles earned in the same pass are
// announced in this order.
constexpr AchievementTitle CATEGORY_TITLES[] = {
    AchievementTitle::FOODIE_KING, AchievementTitle::ISLAND_HOPPER, AchievementTitle::KIASU_HOARDER,
    AchievementTitle::INFLUENCER};

// The record stays owned by the game manager; the result is null without a manager or a loaded
// record.
PlayerData* CurrentRecord() {
    GameManager* manager = GameManager::instance.Get();
    return manager != nullptr ? manager->currentPD.get() : nullptr;
}

BackendComms::FrontBackInterface* Backend() {
    GameManager* manager = GameManager::instance.Get();
    return manager != nullptr ? manager->frntBkInterface() : nullptr;
}

// Makes the popup's first button run `action` (after hiding it) and nothing else.
void SetFirstButton(engine::views::Popup& popup, std::function<void()> action) {
    engine::ui::Button* button = popup.ButtonAt(0);
    if (button == nullptr) {
        return;
    }
    engine::Handle<engine::views::Popup> self(&popup);
    // A popup can be filled more than once, so handlers from an earlier call go first; otherwise
    // one click would run them all.
    button->onClick.Clear();
    button->onClick.Subscribe([self, action] {
        if (self) {
            self->Hide();
        }
        if (action) {
            action();
        }
    });
}

}  // namespace

const char* AchievementTracker::DefaultSpriteNameOf(AchievementTitle title) {
    switch (title) {
        case AchievementTitle::FOODIE_KING:
            return "foodieking";
        case AchievementTitle::ISLAND_HOPPER:
            return "Islandhopper";
        case AchievementTitle::KIASU_HOARDER:
            return "Kiasuhoarder";
        case AchievementTitle::INFLUENCER:
            return "influencer";
        case AchievementTitle::CRAZY_RICH:
            break;
    }
    return "";
}

const std::string& AchievementTracker::SpriteNameOf(AchievementTitle title) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    switch (title) {
        case AchievementTitle::FOODIE_KING:
            return foodSprName;
        case AchievementTitle::ISLAND_HOPPER:
            return spacesSprName;
        case AchievementTitle::KIASU_HOARDER:
            return goodsSprName;
        case AchievementTitle::INFLUENCER:
            return facesSprName;
        case AchievementTitle::CRAZY_RICH:
            break;
    }
    return none;
}

void AchievementTracker::Start() {
    TakePopups();
    if (popups != nullptr && !wgrandPopup && popups->HasTemplate(GRAND_PRIZE_POPUP)) {
        wgrandPopup = engine::Handle<engine::views::Popup>(popups->Get(GRAND_PRIZE_POPUP));
    }
}

// Retries each frame, so a popup whose template arrives late, or one destroyed on hiding, is
// replaced before the next title needs it.
void AchievementTracker::Update() {
    TakePopups();
    if (!announcing_ && !pending_.empty()) {
        ShowNextAnnouncement();
    }
}

void AchievementTracker::TakePopups() {
    // Without the template every frame would log the unknown name; an announcement logs it.
    if (popups != nullptr && !achPopup && popups->HasTemplate(ACHIEVEMENT_POPUP)) {
        achPopup = engine::Handle<engine::views::Popup>(popups->Get(ACHIEVEMENT_POPUP));
    }
}

void AchievementTracker::CheckAndRegisterAchievements() {
    PlayerData* record = CurrentRecord();
    if (record == nullptr) {
        engine::Log::Warning("achievements not checked: no player record loaded");
        return;
    }
    PlayerInventory& inventory = record->inventory();
    bool allFour = true;
    for (AchievementTitle title : CATEGORY_TITLES) {
        // A title already held is not tested again, so it is announced once and stays held even if
        // the board no longer meets its rule.
        if (!inventory.HasAchievement(title) && AchievementCheck::HasAchievedTitle(title)) {
            inventory.SetAchievementYes(title);
            Announce(title);
        }
        // Read after the grant above, so a title earned in this pass counts: with three held and
        // the fourth earned now, CRAZY_RICH follows in the same call.
        allFour = allFour && inventory.HasAchievement(title);
    }
    // The inventory flag keeps the submission below to the first time all four are held.
    if (allFour && !inventory.HasAchievement(AchievementTitle::CRAZY_RICH)) {
        inventory.SetAchievementYes(AchievementTitle::CRAZY_RICH);
        if (BackendComms::FrontBackInterface* backend = Backend()) {
            backend->SubmitForCrazyRich();
        }
        TrySubmitWeeklyGrandPrize();
    }
    // Runs whether or not a title was granted, as long as a record is loaded.
    if (updateMainDashTitles) {
        updateMainDashTitles();
    }
}

void AchievementTracker::TrySubmitWeeklyGrandPrize() {
    // Tests the main board's tiles as they are now, not the title stored in the inventory.
    if (!AchievementCheck::HasAchievedTitle(AchievementTitle::CRAZY_RICH)) {
        return;
    }
    const GameBoards* boards = GameBoards::instance.Get();
    if (boards == nullptr) {
        return;
    }
    for (std::string_view slug : PARTNER_BOARD_SLUGS) {
        const QuorvaleBoard* board = boards->GetBoardBySlug(slug);
        // A partner board that cannot be found counts as incomplete, so all four must exist and be
        // complete.
        if (board == nullptr || !board->isBoardComplete) {
            return;
        }
    }
    // Submitted before the popup is looked for, so an entry does not depend on being able to show
    // it.
    if (BackendComms::FrontBackInterface* backend = Backend()) {
        backend->SubmitForGrandPrize();
    }
    if (popups == nullptr) {
        return;
    }
    if (!wgrandPopup) {
        wgrandPopup = engine::Handle<engine::views::Popup>(popups->Get(GRAND_PRIZE_POPUP));
    }
    if (engine::views::Popup* popup = wgrandPopup.Get()) {
        if (engine::ui::Image* image = popup->ImageAt(0)) {
            image->sprite = {titlesAtlas, grandPrizeSprName};
            image->color = engine::Color{1, 1, 1, 1};
        }
        // The link and the opener are copied into the click handler, which therefore needs nothing
        // from this tracker when it runs later.
        const std::string site = webSite;
        auto open = openUrl;
        SetFirstButton(*popup, [open, site] {
            if (open) {
                open(site);
            }
        });
        popups->Queue(*popup);
    }
}

void AchievementTracker::Announce(AchievementTitle title) {
    pending_.push_back(title);
    // With two titles earned in one pass, the first is shown at once and the second waits in
    // pending_ until the first popup has hidden.
    if (!announcing_) {
        ShowNextAnnouncement();
    }
}

// Needs at least one pending title; both callers make sure of that.
void AchievementTracker::ShowNextAnnouncement() {
    TakePopups();
    engine::views::Popup* popup = achPopup.Get();
    if (popup == nullptr) {
        // No popup to show it in: the title is stored all the same.
        engine::Log::Warning(std::string("no popup \"") + ACHIEVEMENT_POPUP + "\" to announce " +
                             AchievementCheck::AchievementTitleToString(pending_.front()));
        // Drops every waiting title, not just the one logged; otherwise Update would try again and
        // log the warning on each frame.
        pending_.clear();
        return;
    }
    const AchievementTitle title = pending_.front();
    pending_.pop_front();
    // Set before the popup is queued, so titles announced from here on only join pending_ and
    // cannot overwrite the labels of this one.
    announcing_ = true;

    popup->SetLabel(0, AchievementCheck::AchievementTitleToString(title));
    popup->SetLabel(
        1, std::string("You've unlocked all the <b>") +
               CategoryTile::CategoryName(AchievementCheck::AchievementTitleToCategory(title)) +
               "</b> tiles and earned the title of");
    if (engine::ui::Image* image = popup->ImageAt(0)) {
        image->sprite = {titlesAtlas, SpriteNameOf(title)};
        image->color = engine::Color{1, 1, 1, 1};  // the badge in its own colours
    }
    // With an empty action the button only hides the popup, and that hiding is what lets the next
    // title through.
    SetFirstButton(*popup, {});
    // The next title waits until this one has hidden; Update shows it on a later frame, once
    // a popup destroyed on hiding has gone and a fresh one can be taken.
    engine::Handle<AchievementTracker> self(this);
    // Subscribed for one hiding only, since each announcement adds its own handler and the same
    // popup may serve several. The handle covers a tracker destroyed while the popup is still up.
    popup->onHideFinished.SubscribeOnce([self] {
        if (self) {
            self->announcing_ = false;
        }
    });
    popups->Queue(*popup);
}
