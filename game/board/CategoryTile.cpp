/*
 * Runs a category tile of the board through its life: unowned, acquired at level 1, then upgraded
 * up to its maximum. Landing and paying set the first level directly, while the step from level 2
 * to 3 waits for a reward from the server. The methods that change the level write `currentLevel`
 * and the inventory first and raise onTileLevelChanged afterwards, since its listeners redraw,
 * report and save from that state. Loading a tile from the inventory raises nothing.
 */
#include "game/board/CategoryTile.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "common/api/ServerFunctionCalls.h"
#include "common/json/Record.h"
#include "engine/core/Log.h"
#include "game/board/GameBoards.h"
#include "game/content/GameVariables.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/player/PlayerData.h"
#include "game/screens/ViewNames.h"
#include "game/tile_events/PopupNames.h"
#include "game/tile_events/TileEventsViewController.h"
#include "game/tile_events/TileScreens.h"

using Enumerations::CustomEventEnum;
using Enumerations::GameState;
using Enumerations::ResourceType;

namespace {

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    // Sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
    // casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

TileScreens* Screens() {
    return GameBoards::Get().screens;
}

// Unlike Screens(), whose callers test for null, this throws when the controller is not there, so
// callers can use the reference directly.
TileEventsViewController& Events() {
    TileEventsViewController* events = GameBoards::Get().gameEventsCanvas();
    if (events == nullptr) {
        throw std::logic_error("the board has no tile events controller");
    }
    return *events;
}

void ShowNoMoney() {
    if (TileScreens* screens = Screens()) {
        screens->QueuePopup({popup_names::NO_MONEY, {}, {}, {}}, {});
    }
}

}  // namespace

const char* CategoryTile::CategoryName(Category category) {
    switch (category) {
        case Category::SPACES:
            return "SPACES";
        case Category::FACES:
            return "FACES";
        case Category::FOOD:
            return "FOOD";
        case Category::GOODS:
            return "GOODS";
    }
    return "";
}

// These are display words and differ from CategoryName's: ParseCategory matches the other set, so
// "Foods" would not be read back as FOOD.
std::string CategoryTile::CategoryToString(Category category) {
    switch (category) {
        case Category::SPACES:
            return "Spaces";
        case Category::FACES:
            return "Faces";
        case Category::FOOD:
            return "Foods";
        case Category::GOODS:
            return "Goods";
    }
    return "";
}

std::string CategoryTile::CategoryToString() const {
    return CategoryToString(tileCategory);
}

// Case does not matter. Unknown or empty text falls back to SPACES without an error.
CategoryTile::Category CategoryTile::ParseCategory(const std::string& text) {
    for (Category c : {Category::SPACES, Category::FACES, Category::FOOD, Category::GOODS}) {
        if (EqualsIgnoreCase(text, CategoryName(c))) {
            return c;
        }
    }
    return Category::SPACES;
}

engine::Color CategoryTile::GetTileColor() const {
    switch (tileCategory) {
        case Category::SPACES:
            return catTilePresets.spacesColor;
        case Category::FACES:
            return catTilePresets.facesColor;
        case Category::FOOD:
            return catTilePresets.foodColor;
        case Category::GOODS:
            return catTilePresets.goodsColor;
    }
    return {0, 0, 0, 0};
}

// The base version is named explicitly: this class's InitWithTileData calls this method, so an
// unqualified call would recurse without end.
void CategoryTile::ParseCategoryAndMaxLevel(const TileData& td) {
    Tile::InitWithTileData(td);
    tileCategory = ParseCategory(td.category);
    // The in-house limit is tested first and so wins over the one for FA2. The maximum decides in
    // ResolveLanding whether an upgrade is still offered.
    if (isInHouse) {
        maxTileLevel = MAX_INHOUSE_TILE_LEVEL;
    } else if (td.code == "FA2") {
        maxTileLevel = 2;
    } else {
        maxTileLevel = MAX_TILE_LEVEL;
    }
    tileImageSprite = td.imgSrc + "_0";
}

void CategoryTile::InitWithTileData(const TileData& td) {
    ParseCategoryAndMaxLevel(td);
}

void CategoryTile::InitWithTileAndPlayerData(const TileData& td, const PlayerInventory& inv) {
    InitWithTileData(td);
    // The inventory is the source of truth, and a missing entry means the tile is not owned. The
    // quiz flags follow from the level: level 2 means the first quiz is done, level 3 both.
    if (const std::int32_t* level = inv.tilesOwned().Find(tileId)) {
        isAcquired = true;
        currentLevel = *level;
        isL1QuizDone = currentLevel > 1;
        isL2QuizDone = currentLevel > 2;
    } else {
        isAcquired = false;
        currentLevel = 0;
    }
    // Called directly instead of raising the event, which would also send a report and save the
    // game for a mere load.
    UpdateTileAppearance();
}

void CategoryTile::Start() {
    WatchLevelChanges();
}

void CategoryTile::WatchLevelChanges() {
    // An active token means the listeners are already in place; subscribing again would report and
    // save each change twice.
    if (pfEventToken_.active()) {
        return;
    }
    appearanceToken_ = onTileLevelChanged.SubscribeScoped([this] { UpdateTileAppearance(); });
    pfEventToken_ = onTileLevelChanged.SubscribeScoped([this] { SendTileUpgradePFEvent(); });
    saveToken_ = onTileLevelChanged.SubscribeScoped([] {
        if (GameManager* manager = GameManager::instance.Get()) {
            manager->WriteAndSaveToPP();
        }
    });
}

// Two of the listeners capture this tile, so the subscriptions must end with it.
void CategoryTile::OnDestroy() {
    appearanceToken_.Reset();
    pfEventToken_.Reset();
    saveToken_.Reset();
}

void CategoryTile::UpdateTileAppearance() {
    tileBarColor = GetTileColor();
    SetMarkActive("acquired", isAcquired);
    // The acquired mark stays on at higher levels, while house and hotel exclude each other.
    SetMarkActive("house", currentLevel == 2);
    SetMarkActive("hotel", currentLevel == 3);
}

void CategoryTile::ResolvePassby() {
    if (isAcquired) {
        const std::int32_t rent = GameBoards::Vars().GetTileRentAmount(currentLevel);
        const CollectAnim kind = currentLevel == 3   ? CollectAnim::HOTEL
                                 : currentLevel == 2 ? CollectAnim::HOUSE
                                                     : CollectAnim::PLAIN;
        if (TileScreens* screens = Screens()) {
            // The money is added in the callback handed to the animation, not here. `rent` is
            // captured by value, so the amount paid is the one shown, even if the level changes
            // meanwhile.
            screens->PlayCollectAnim(kind, rent, tileData.name, [rent] {
                GameBoards::Record().inventory().Increment(ResourceType::MONEY, rent);
                GameBoards::Track(CustomEventEnum::GAIN_RENT);
            });
            screens->PlaySound(sound_names::EFFECTS, sound_names::COLLECTING_RENT);
        }
    }
    // Reached for owned and unowned tiles alike, without waiting for the animation's callback.
    RaiseFeedbackFinished();
}

void CategoryTile::ResolveLanding() {
    Tile::ResolveLanding();
    GameBoards::Track(CustomEventEnum::LAND_TILE,
                      {{"tile_category", std::string("CATEGORY_") + CategoryName(tileCategory)},
                       {"tile_slug", tileName},
                       {"zone_slug", zone_slug}});
    // An unowned tile is taken for free, an owned one below its maximum opens the upgrade prompt,
    // and a finished one goes back to idle. FA2, for example, stops prompting at level 2. This
    // method raises the feedback signal itself just in the last case.
    if (!isAcquired) {
        AcquireTile();
    } else if (currentLevel < maxTileLevel) {
        Events().ShowTileUpgradePrompt("land", *this);
        GameStateManager::GoToState(GameState::CONTENT);
    } else {
        RaiseFeedbackFinished();
        GameStateManager::GoToState(GameState::IDLE);
    }
}

void CategoryTile::ShowAcquisition(const std::string& acqMethod) {
    Events().ShowTileBeingAcquired(acqMethod, *this);
}

// Takes no money, unlike AcquireTileByPaying. It has no ownership test of its own and sets the
// level back to 1, so the caller must make sure the tile is unowned.
void CategoryTile::AcquireTile() {
    isAcquired = true;
    currentLevel = 1;
    GameBoards::Record().inventory().SetTileOwned(tileId, currentLevel);
    ShowAcquisition("land");
    onTileLevelChanged.Raise();
    GameBoards::Track(CustomEventEnum::ACQUIRE_TILE, {{"tile_category", CategoryName(tileCategory)},
                                                      {"zone_slug", zone_slug},
                                                      {"source", "board_ui"}});
}

void CategoryTile::AcquireTileByPaying() {
    if (isAcquired) {
        // Buying an owned tile again would take the price and reset its level to 1.
        engine::Log::Warning("AcquireTileByPaying: " + tileId + " is already owned");
        return;
    }
    // An unowned tile has level 0 after loading, so the purchase price is the upgrade cost for
    // level 0. It must be read before the level is set to 1.
    const std::int32_t cost = GameBoards::Vars().GetUpgradeCost(currentLevel);
    if (!GameBoards::Manager().CheckResources(ResourceType::MONEY, cost)) {
        ShowNoMoney();
        return;
    }
    PlayerInventory& inv = GameBoards::Record().inventory();
    inv.Decrement(ResourceType::MONEY, cost);
    isAcquired = true;
    currentLevel = 1;
    inv.SetTileOwned(tileId, currentLevel);
    ShowAcquisition("paid");
    onTileLevelChanged.Raise();
    GameBoards::Track(CustomEventEnum::ACQUIRE_TILE, {{"tile_category", CategoryName(tileCategory)},
                                                      {"zone_slug", zone_slug},
                                                      {"source", "exp_board"}});
}

// Reports a passed quiz for the level being left, and nothing when no screens are wired or the
// journey has no quiz there.
void CategoryTile::SendQuizEnds(int level) {
    TileScreens* screens = Screens();
    if (screens != nullptr && screens->JourneyHasQuiz(level)) {
        GameBoards::TrackPF(
            CustomEventEnum::QUIZ_ENDS,
            {{"TileID", tileData.code}, {"Level", std::int64_t{level}}, {"Pass/Fail", true}});
    }
}

bool CategoryTile::OwnsReward(const std::string& key) const {
    const auto& rewards = GameBoards::Record().inventory().rewardsOwned();
    return std::any_of(rewards.begin(), rewards.end(),
                       [&](const Reward& r) { return r.RewardKey() == key; });
}

// Sends a reward request and routes the answer to the given member function. The flag goes up
// before the call so that UpgradeTile refuses a second request meanwhile. A failure lowers it
// here; after a success the handler must do so, because the two-part handlers depend on when it
// drops.
void CategoryTile::RunRewardServer(const std::string& argumentJson,
                                   void (CategoryTile::*onResult)(const std::string&),
                                   bool* waitFlag) {
    *waitFlag = true;
    TileBackend* backend = GameBoards::Get().backend;
    if (backend == nullptr) {
        *waitFlag = false;
        OnL3RewardError("the board has no backend wired");
        return;
    }
    // The answer may come after the tile is destroyed. `waitFlag` points into the tile as well, so
    // it must not be touched before the handle has been tested.
    engine::Handle<CategoryTile> self(this);
    backend->ExecuteFunction(
        common::api::functions::TileReward::NAME, argumentJson,
        [self, onResult](const std::string& result) {
            if (self) {
                ((*self).*onResult)(result);
            }
        },
        [self, waitFlag](const std::string& error) {
            if (self) {
                // A failed part may be asked for again.
                *waitFlag = false;
                self->OnL3RewardError(error);
            }
        });
}

namespace {

// The argument of a tile's level-3 reward: the tile's code, and for the two-part tiles which
// part is asked for.
std::string TileRewardArgument(const std::string& code, const bool* newPlayer) {
    using Argument = common::api::functions::TileReward::Argument;
    common::json::Builder argument;
    argument.BeginObject({});
    argument.String(Argument::REWARD_TILE_CODE, code);
    // Null leaves the key out altogether, which is different from sending false: false asks a
    // two-part tile for its main part.
    if (newPlayer != nullptr) {
        argument.Bool(Argument::NEW_PLAYER, *newPlayer);
    }
    argument.EndObject();
    return argument.Finish();
}

}  // namespace

// Asks separately for the promo part (A) and the main part (B), skipping a part whose reward the
// player already has; one of the three B keys is enough. If A arrives and B then fails, the next
// attempt requests B alone. As answers come later and not inside the call, the first one finds the
// other's flag still raised.
void CategoryTile::RequestTwoPartReward(const std::string& promoKey,
                                        const char* const (&bKeys)[3]) {
    const std::string code = tileData.code;
    if (!OwnsReward(promoKey)) {
        constexpr bool NEW_PLAYER_PART = true;
        RunRewardServer(TileRewardArgument(code, &NEW_PLAYER_PART),
                        &CategoryTile::OnL3ARewardSuccess, &waitingForA);
    }
    if (!OwnsReward(bKeys[0]) && !OwnsReward(bKeys[1]) && !OwnsReward(bKeys[2])) {
        constexpr bool MAIN_PART = false;
        RunRewardServer(TileRewardArgument(code, &MAIN_PART), &CategoryTile::OnL3BRewardSuccess,
                        &waitingForB);
    }
}

void CategoryTile::UpgradeTile() {
    if (!isAcquired || IsMaxLevel()) {
        engine::Log::Warning("UpgradeTile: " + tileId + " cannot rise from level " +
                             std::to_string(currentLevel));
        return;
    }
    if (waitingForA || waitingForB || waitingForL3_) {
        // The level-3 answer is still on its way; a second request would complete it twice.
        return;
    }
    const std::int32_t cost = GameBoards::Vars().GetUpgradeCost(currentLevel);
    if (!GameBoards::Manager().CheckResources(ResourceType::MONEY, cost)) {
        ShowNoMoney();
        return;
    }
    // The quiz is reported once the price is known to be affordable, so a refused upgrade sends no
    // event.
    if (currentLevel == 1) {
        SendQuizEnds(1);
    }
    // From level 2 nothing is charged or raised yet. The handlers of the server's answer finish
    // the step through CompleteL3Upgrade, and until then the tile stays at level 2.
    if (currentLevel == 2) {
        SendQuizEnds(2);
        const std::string& code = tileData.code;
        if (code == "F5") {
            static constexpr const char* B_KEYS[3] = {"RaredaverFoodB1", "RaredaverFoodB2",
                                                      "RaredaverFoodUniversal"};
            RequestTwoPartReward("RaredaverFood_Promo", B_KEYS);
        } else if (code == "G6") {
            static constexpr const char* B_KEYS[3] = {"RaredaverGoodB1", "RaredaverGoodB2",
                                                      "RaredaverGoodUniversal"};
            RequestTwoPartReward("RaredaverGood_Promo", B_KEYS);
        } else {
            RunRewardServer(TileRewardArgument(code, nullptr), &CategoryTile::OnL3RewardSuccess,
                            &waitingForL3_);
        }
        return;
    }
    // Other levels rise at once. `cost` was read for the old level, so going from 1 to 2 charges
    // GetUpgradeCost(1).
    PlayerInventory& inv = GameBoards::Record().inventory();
    inv.Decrement(ResourceType::MONEY, cost);
    ++currentLevel;
    inv.SetTileOwned(tileId, currentLevel);
    Events().ShowTileBeingUpgraded(currentLevel, *this);
    onTileLevelChanged.Raise();
    GameBoards::Track(CustomEventEnum::UPGRADE_TILE, {{"tile_category", CategoryName(tileCategory)},
                                                      {"tile_level", std::int64_t{currentLevel}},
                                                      {"source", "exp_board"}});
}

namespace {

// The answer as a reward; an unreadable answer is logged as a failed request.
bool ParseReward(const std::string& result, Reward* out) {
    // `out` is assigned after the parse succeeds, so unreadable text leaves the caller's reward as
    // it was.
    try {
        *out = Reward(common::json::FromJson<common::records::Reward>(result));
        return true;
    } catch (const common::json::JsonError& error) {
        engine::Log::Error(std::string("L3 Reward Error: ") + error.what());
        return false;
    }
}

}  // namespace

void CategoryTile::OnL3ARewardSuccess(const std::string& result) {
    Reward reward;
    // An unreadable part lowers its flag so that it can be requested again, and does not complete
    // the upgrade.
    if (!ParseReward(result, &reward)) {
        waitingForA = false;
        return;
    }
    // An answer without a key adds no reward but still counts as received.
    if (!reward.rewardKey.empty()) {
        AddL3Reward(reward);
    }
    waitingForA = false;
    // Whichever answer comes second completes the upgrade. If A is first, it sees waitingForB and
    // returns; B then finds waitingForA lowered and goes on, so the price is taken once.
    if (waitingForB) {
        return;
    }
    CompleteL3Upgrade();
}

void CategoryTile::OnL3BRewardSuccess(const std::string& result) {
    Reward reward;
    if (!ParseReward(result, &reward)) {
        waitingForB = false;
        return;
    }
    AddL3Reward(reward);
    // Lowered before the other flag is tested, mirroring the A handler; otherwise an A answer
    // arriving second would still see B as pending.
    waitingForB = false;
    if (waitingForA) {
        return;
    }
    CompleteL3Upgrade();
}

void CategoryTile::OnL3RewardSuccess(const std::string& result) {
    engine::Log::Info(result);
    // Lowered before parsing, so the early return for an unreadable answer also leaves the tile
    // open to another attempt.
    waitingForL3_ = false;
    const GameData& content = GameBoards::Manager().gameData();
    Reward reward;
    // For S8, an answer containing "messageValue" is not parsed as a reward. The universal reward
    // is built from the game's content data instead.
    if (tileData.code == "S8" && result.find("messageValue") != std::string::npos) {
        const RewardData rd = content.FindRewardDataByKey("DevizozL3RUniversal");
        reward.rewardKey = "DevizozL3RUniversal";
        reward.rewardName = rd.rewardName;
        reward.rewardDesc = rd.rewardDesc;
        reward.brandName = rd.brandName;
    } else {
        if (!ParseReward(result, &reward)) {
            // Leaves the tile at level 2 with nothing charged.
            return;
        }
        // For this reward the description comes from the content data and replaces the one the
        // server sent.
        if (tileData.code == "FA7" && reward.rewardKey == "ZeroDeruzL3R_Universal") {
            reward.rewardDesc = content.FindRewardDataByKey("ZeroDeruzL3R_Universal").rewardDesc;
        }
    }
    engine::Log::Info(reward.rewardName);
    AddL3Reward(reward);
    CompleteL3Upgrade();
}

// Changes no state: RunRewardServer has already lowered the flag, and level and money stay as they
// were.
void CategoryTile::OnL3RewardError(const std::string& error) {
    engine::Log::Error("L3 Reward Error: " + error);
}

// Takes the reward by value, so the tile's details are stamped on a copy. A FOOD tile gives the
// tag "Foods Level 3 Reward".
void CategoryTile::AddL3Reward(Reward reward) {
    reward.tileCode = tileData.code;
    reward.source = "L3";
    reward.rwdTag = CategoryToString() + " Level 3 Reward";
    GameBoards::Record().inventory().AddRewardToInventory(reward, "L3");
}

void CategoryTile::CompleteL3Upgrade() {
    PlayerInventory& inv = GameBoards::Record().inventory();
    // The price checked in UpgradeTile is taken here, after a reward answer was accepted, so a
    // failed request costs nothing. The argument is 2 because this step starts from level 2.
    inv.Decrement(ResourceType::MONEY, GameBoards::Vars().GetUpgradeCost(2));
    currentLevel = 3;
    inv.SetTileOwned(tileId, currentLevel);
    Events().ShowTileBeingUpgraded(3, *this);
    onTileLevelChanged.Raise();
    GameBoards::Track(CustomEventEnum::UPGRADE_TILE, {{"tile_category", CategoryName(tileCategory)},
                                                      {"tile_level", std::int64_t{3}},
                                                      {"source", "board_ui"}});
}

// Runs as a listener of onTileLevelChanged, so one event name covers acquisitions (NewLevel 1) and
// upgrades alike. The total is read from the inventory, which is why SetTileOwned has to come
// before Raise.
void CategoryTile::SendTileUpgradePFEvent() {
    const PlayerInventory& inv = GameBoards::Record().inventory();
    GameBoards::TrackPF(CustomEventEnum::ACQUIRE_TILE,
                        {{"TileID", tileData.code},
                         {"NewLevel", std::int64_t{currentLevel}},
                         {"accumUpgradesQty", std::int64_t{inv.AccumulatedUpgrades()}}});
}

void CategoryTile::HandleClickOnTile() {
    engine::Log::Info(tileData.name);
    // With no screens wired, a click is logged and does nothing more.
    if (TileScreens* screens = Screens()) {
        screens->ShowOtherView(view_names::TILE_JOURNEY);
        screens->InitFromTileInfo(*this);
    }
}
