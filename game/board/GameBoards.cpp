/*
 * Holds the board scene's shared references and moves play between boards. Two records of the
 * current board are kept in step by SetActiveBoard: the slug in the player record, and which root
 * object is active. Some getters read the slug and others the active roots, so a switch should go
 * through that method. GoToNewBoard builds on it by placing the token and announcing the zone, and
 * both ride methods end up there. The static accessors throw when what they need is absent, while
 * the reporting calls quietly do nothing.
 */
#include "game/board/GameBoards.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/QuorvaleBoard.h"
#include "game/content/BoardInfo.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/play/DiceController.h"
#include "game/play/PlayerController.h"
#include "game/player/PlayerData.h"
#include "game/tile_events/PopupNames.h"
#include "game/tile_events/TileEventsViewController.h"
#include "game/tile_events/TileScreens.h"

using Enumerations::CustomEventEnum;
using Enumerations::ResourceType;

namespace {

// Each board's root field, in the table's order.
constexpr std::array<engine::Handle<engine::GameObject> GameBoards::*, BOARD_COUNT> ROOT_FIELDS{
    &GameBoards::mBrd, &GameBoards::fBrd, &GameBoards::hBrd, &GameBoards::pBrd, &GameBoards::aBrd};
// ROOT_FIELDS is indexed by position in BOARDS, so "diviruz" at index 3 must find pBrd. Reordering
// the table without this list would switch the wrong roots, and this stops the build instead.
static_assert(BOARDS[1].slug == "flavour" && BOARDS[2].slug == "heritage" &&
                  BOARDS[3].slug == "diviruz" && BOARDS[4].slug == "art",
              "ROOT_FIELDS follows the board table");

// The partner boards a random ride picks from, in the order the seeded pick relies on.
constexpr std::array<std::string_view, 4> RANDOM_RIDE_ORDER{"diviruz", "flavour", "heritage",
                                                            "art"};

}  // namespace

engine::Handle<GameBoards> GameBoards::instance;

// The wiring is read once here, so mBrd and geCanvas must be set before this runs. The player is
// looked up under the main root and kept by handle, which stays good after the token moves under
// another board. A second instance returns early and leaves its cached handles empty.
void GameBoards::Awake() {
    if (instance) {
        return;
    }
    instance = this;
    if (mBrd) {
        mainBoard_ = mBrd->GetComponent<QuorvaleBoard>();
        playerctl_ = mBrd->GetComponentInChildren<PlayerController>(true);
    }
    if (geCanvas) {
        gameEventsCanvas_ = geCanvas->GetComponent<TileEventsViewController>();
    }
}

void GameBoards::OnDestroy() {
    // A duplicate being destroyed must not clear the registration of the live instance.
    if (instance.Get() == this) {
        instance.Reset();
    }
}

GameBoards& GameBoards::Get() {
    GameBoards* boards = instance.Get();
    if (boards == nullptr) {
        throw std::logic_error("the board scene is not built");
    }
    return *boards;
}

GameManager& GameBoards::Manager() {
    GameManager* manager = GameManager::instance.Get();
    if (manager == nullptr) {
        throw std::logic_error("there is no game manager");
    }
    return *manager;
}

PlayerData& GameBoards::Record() {
    GameManager& manager = Manager();
    if (!manager.currentPD) {
        throw std::logic_error("no player record is loaded");
    }
    return *manager.currentPD;
}

const GameVariables& GameBoards::Vars() {
    const BackendComms::FrontBackInterface* backend = Manager().frntBkInterface();
    if (backend == nullptr) {
        throw std::logic_error("there is no backend interface");
    }
    return backend->gameVars();
}

// Reads the handle directly instead of calling Get, so reporting without a scene or a report
// service drops the event and doesn't throw.
void GameBoards::Track(CustomEventEnum ev, const EventData& data) {
    GameBoards* boards = instance.Get();
    if (boards != nullptr && boards->reports != nullptr) {
        boards->reports->TrackCustomEvent(ev, data);
    }
}

void GameBoards::TrackPF(CustomEventEnum ev, const EventData& data) {
    GameBoards* boards = instance.Get();
    if (boards != nullptr && boards->reports != nullptr) {
        boards->reports->TrackCustomPFEvent(ev, data);
    }
}

void GameBoards::UseRide() {
    GameManager& manager = Manager();
    if (!manager.CheckResources(ResourceType::RIDES, 1)) {
        engine::Log::Error("No ride!! Prompt user to buy?");
        return;
    }
    Track(CustomEventEnum::USE_RIDE);
    manager.UseRide();
}

void GameBoards::AddRide() {
    Manager().AddRide();
    Track(CustomEventEnum::GAINS_RIDE, {{"zone_slug", "main"}});
}

// Without a ride nothing happens, not even a log line. The ride is taken only after the move, and
// UseRide checks the balance again before spending.
void GameBoards::GoToNewBoardUsingRide(const std::string& boardSlug) {
    if (!Manager().CheckResources(ResourceType::RIDES, 1)) {
        return;
    }
    Track(CustomEventEnum::USE_RIDE, {{"zone_slug", boardSlug}});
    if (screens != nullptr) {
        screens->PlaySound(sound_names::EFFECTS, sound_names::RIDE_ON_USE);
    }
    GoToNewBoard(boardSlug, false);
    UseRide();
}

// Leaves out the board in play, so a random ride always goes somewhere else. From "flavour" the
// candidates are diviruz, heritage and art, and a pick of 1 gives heritage; from the main board
// all four stay in and the pick runs from 0 to 3. This relies on the partner roots being wired.
void GameBoards::GoToRandBoard() {
    std::vector<std::string> candidates;
    const engine::GameObject* active = GetActiveBoard();
    for (std::string_view slug : RANDOM_RIDE_ORDER) {
        if (RootOf(slug) != active) {
            candidates.emplace_back(slug);
        }
    }
    const int pick =
        engine::Random::Shared().RangeExclusive(0, static_cast<int>(candidates.size()));
    GoToNewBoard(candidates[static_cast<std::size_t>(pick)], true);
}

void GameBoards::GoToNewBoard(const std::string& boardSlug, bool viaRandom) {
    engine::Log::Info(std::string("GoToNewBoard ") + (viaRandom ? "True" : "False"));
    // Comes first because the steps below ask for the active root and the current board's name,
    // and both must already describe the destination.
    SetActiveBoard(boardSlug);
    PlayerController* player = playerctl();
    if (player == nullptr) {
        return;
    }
    // Travelling ends a stay in jail, whichever way the board was chosen.
    player->SetInJail(false);
    if (engine::GameObject* root = GetActiveBoard()) {
        player->transform().SetParent(&root->transform(), true);
    }
    player->SetTokenPosOnNewBoard(viaRandom);
    if (screens != nullptr) {
        screens->QueuePopup({popup_names::TO_ZONE,
                             PopupLabels({.title = "You are now in " + GetCurrentBoardFullName() +
                                                   " <sprite index=0>"}),
                             {},
                             {}},
                            {});
    }
}

void GameBoards::SetRoot(std::string_view slug, engine::GameObject& root) {
    const int index = BoardIndex(slug);
    if (index < 0) {
        engine::Log::Error("no board \"" + std::string(slug) + "\" to set the root of");
        return;
    }
    this->*ROOT_FIELDS[static_cast<std::size_t>(index)] = &root;
}

// Null means either an unknown slug or a root that isn't wired; callers can't tell the two apart.
engine::GameObject* GameBoards::RootOf(std::string_view slug) const {
    const int index = BoardIndex(slug);
    return index < 0 ? nullptr : (this->*ROOT_FIELDS[static_cast<std::size_t>(index)]).Get();
}

// The slug is saved and the dice heights are set before the root is looked up. If there is no root
// for the slug, the method stops there and the roots and centre piece stay as they were.
void GameBoards::SetActiveBoard(const std::string& boardSlug) {
    engine::Log::Info("setActiveBoard" + boardSlug);
    if (GameManager* manager = GameManager::instance.Get(); manager && manager->currentPD) {
        manager->currentPD->cBrd = boardSlug;
    }
    const BoardInfo* info = FindBoard(boardSlug);
    const bool isMain = info != nullptr && info->isMain();
    if (diceCam) {
        engine::Vec3 p = diceCam->transform().position();
        // Only the height differs between boards; x and z are kept. A slug missing from the table
        // gets the partner height.
        p.y = info != nullptr ? info->diceCameraHeight : PARTNER_DICE_CAMERA_HEIGHT;
        diceCam->transform().SetPosition(p);
    }
    if (dice) {
        engine::Vec3 p = dice->transform().position();
        p.y = info != nullptr ? info->diceHeight : PARTNER_DICE_HEIGHT;
        dice->transform().SetPosition(p);
    }
    engine::GameObject* target = RootOf(boardSlug);
    if (target == nullptr) {
        return;
    }
    // The token moves to the new root before the old one goes dark, so its components (and
    // their routines) are not stopped by the switch.
    PlayerController* player = playerctl();
    target->SetActive(true);
    if (player != nullptr && player->transform().parent() != &target->transform()) {
        player->transform().SetParent(&target->transform(), true);
    }
    // Switches off every other wired root, not just the previous one, so one board stays active
    // whatever state the scene was in.
    for (const BoardInfo& board : BOARDS) {
        if (engine::GameObject* root = RootOf(board.slug); root != nullptr && root != target) {
            root->SetActive(false);
        }
    }
    if (centerPiece) {
        centerPiece->SetActive(isMain);
    }
}

// Heritage is the answer when no other root is active (and for a slug the table lacks).
engine::GameObject* GameBoards::GetActiveBoard() const {
    // The first active root in this order wins. While SetActiveBoard is switching, two can be on
    // at once; with main and art both active the answer is main.
    for (const auto* root : {&mBrd, &aBrd, &fBrd, &pBrd}) {
        if (*root && (*root)->activeSelf()) {
            return root->Get();
        }
    }
    return hBrd.Get();
}

// Goes by the saved slug, not by which root is active. An unknown slug falls back to hBrd, but a
// known board whose root isn't wired gives null.
engine::GameObject* GameBoards::GetCurrentBoardObject() const {
    const std::string slug = GetCurrentBoardSlug();
    return FindBoard(slug) != nullptr ? RootOf(slug) : hBrd.Get();
}

QuorvaleBoard* GameBoards::GetBoardBySlug(std::string_view slug) const {
    // The main board comes from the handle cached in Awake; partner boards are looked up on their
    // root at each call, and null means no root or no board component.
    if (slug == BoardInfo::MAIN_SLUG) {
        return mainBoard();
    }
    engine::GameObject* root = RootOf(slug);
    return root != nullptr ? root->GetComponent<QuorvaleBoard>() : nullptr;
}

// Gives an empty string while there is no manager or record, where Record would throw, so it can
// be called before a player is loaded.
std::string GameBoards::GetCurrentBoardSlug() const {
    const GameManager* manager = GameManager::instance.Get();
    return manager && manager->currentPD ? manager->currentPD->cBrd : std::string();
}

const char* GameBoards::BoardFullName(std::string_view slug) {
    const BoardInfo* info = FindBoard(slug);
    // The table's names are literals, so their views end in a terminator.
    return info != nullptr ? info->fullName.data() : "";
}

std::string GameBoards::GetCurrentBoardFullName() const {
    return BoardFullName(GetCurrentBoardSlug());
}

void GameBoards::DisplayInJailOption() {
    if (diceBtn) {
        diceBtn->SetActive(false);
    }
    if (jailUI) {
        jailUI->SetActive(true);
    }
}

void GameBoards::RollDiceButtonPressed() {
    // Only checks that a roll is available; nothing is deducted here. With none left the turn
    // doesn't start, and the popup is skipped if there are no screens.
    if (!Manager().CheckResources(ResourceType::ROLL, 1)) {
        if (screens != nullptr) {
            screens->QueuePopup({popup_names::NO_MORE_DICE, {}, {}, {}}, {});
        }
        return;
    }
    if (PlayerController* player = playerctl()) {
        player->RollDiceAndTakeTurn();
    }
}
