// The rewards list, the store and the level-3 reward screen of the board scene through the
// software renderer at 540x960. The baseline is the empty frame (clear and present) on the same
// canvas.
//
// BM_RewardsListRebuild: the list built again from a record holding 30 rewards of every source
// (a third of them used), as on each show, and the next frame drawn.
// BM_StoreCatalogueRebuild: the shipped catalogue listed again, as on each show, and the next
// frame drawn.
// BM_StoreOpenFrame, BM_RewardsListOpenFrame: a frame of the open store or rewards list at
// rest, what a rebuild's frame costs without the rebuild.
// BM_RewardsStoreJourneyFrame: the frames of a player's visit, drawn and timed one by one: the
// store opens with its catalogue, both tabs are opened, an item's details open, the rewards list
// opens, a reward opens on the level-3 screen with its code panel, a two-reward tile's rewards
// open with both panels, and the player goes back to the board. The time is per visit;
// `worstMs_<step>` is the slowest frame seen after that step over the whole run (a step's first
// frame includes the step itself, as a tap's frame does); `worstMs_board` is the board's first
// frames after the scene loads, before the first visit.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/support/BoardSceneBench.h"
#include "bench/support/JourneySteps.h"
#include "bench/support/SoftwareBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneHooks.h"
#include "engine/render/AssetFolder.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/DrawListRenderer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/views/UiPlatform.h"
#include "engine/views/View.h"
#include "engine/views/ViewDirectory.h"
#include "game/content/GameData.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/screens/MyRewardsViewController.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/StoreViews.h"
#include "game/screens/TabGroup.h"

namespace {

using namespace engine;
using Canvas = benchsupport::SoftwareBackend;

// Rewards of every source and kind of panel: level-3 codes and swipes, the two parts of a
// two-reward tile, store goods and a partner's reward sold in the store.
struct SampleReward {
    const char* key;
    const char* tile;
    const char* source;
};
constexpr SampleReward SAMPLES[] = {
    {"F1_L3R", "F1", "L3"},
    {"F2_L3R", "F2", "L3"},
    {"RaredaverFood_Promo", "F5", "L3"},
    {"RaredaverFoodB1", "F5", "L3"},
    {"DevizozL3RUniversal", "S8", "L3"},
    {"ZeroDeruzL3R_Universal", "FA7", "L3"},
    {"DiviruzL3R_FA6_Universal_Desc", "FA6", "L3"},
    {"ZavadIradezL3R5ff", "", "STORE"},
    {"QrvStoreTote", "", "STORE"},
    {"QrvStoreKopiSet", "", "STORE"},
};
constexpr int REWARDS = 30;

class RewardsStoreVisit : public benchsupport::BoardSceneBench {
public:
    explicit RewardsStoreVisit(Canvas& canvas) : BoardSceneBench(canvas, 0x5eed) {
        CloseStartViews();
        FillRewards();
        ReadCatalogue();
    }

    bool ready() const { return GameManager::instance && GameManager::instance->currentPD; }
    NavigationManager& Nav() { return *NavigationManager::instance.Get(); }
    template <typename T>
    T& Controller(const char* view) {
        return *views::FindView(engine_, NavigationManager::NAV_VIEW_GROUP, view)
                    ->gameObject()
                    .GetComponent<T>();
    }
    StoreMainViewController& Store() {
        return Controller<StoreMainViewController>(NavigationManager::STORE_VIEW);
    }
    MyRewardsViewController& Rewards() {
        return Controller<MyRewardsViewController>(NavigationManager::REWARDS_VIEW);
    }
    const std::vector<StoreRewardItem>& catalogue() const { return catalogue_; }
    ScreensFrontEnd& front() { return front_; }
    const Reward& twoRewardTile() const { return twoRewards_; }

private:
    void FillRewards() {
        if (!ready()) {
            return;
        }
        auto& owned = GameManager::instance->currentPD->inventory().rewardsOwned();
        owned.clear();
        const GameData& content = GameManager::instance->gameData();
        for (int i = 0; i < REWARDS; ++i) {
            const SampleReward& s = SAMPLES[static_cast<std::size_t>(i) % std::size(SAMPLES)];
            const RewardData d = content.FindRewardDataByKey(s.key);
            Reward r;
            r.rewardKey = s.key;
            r.tileCode = s.tile;
            r.source = s.source;
            r.rwdTag = std::string(s.source) == "STORE" ? "Reward Store" : "Level 3 Reward";
            r.brandName = d.brandName;
            r.rewardName = d.rewardName;
            r.rewardDesc = d.rewardDesc;
            r.platform = d.platform;
            r.mechanic = d.mechanic;
            r.Coupon = "CODE" + std::to_string(i);
            r.isUsed = i % 3 == 2;
            owned.push_back(r);
            if (std::string(s.tile) == "F5") {
                twoRewards_ = r;
            }
        }
    }
    // The shipped catalogue, as the server lists it.
    void ReadCatalogue() {
        std::ifstream in(BuiltinAssetFolder() / "title" / "server" / "StoreCatalogue.json");
        const nlohmann::json items = nlohmann::json::parse(in, nullptr, false);
        if (!items.is_object()) {
            return;
        }
        for (const auto& [field, item] : items.items()) {
            StoreRewardItem s;
            s.Keys = item.value("Keys", "");
            s.Desc = item.value("Desc", "");
            s.TnC = item.value("TnC", "");
            s.Price = item.value("Price", 0);
            s.Quantity = "20";
            catalogue_.push_back(s);
        }
    }

    std::vector<StoreRewardItem> catalogue_;
    Reward twoRewards_;
};

void BM_RewardsStoreEmptyFrame(benchmark::State& state) {
    Canvas& canvas = Canvas::Shared();
    for (auto _ : state) {
        canvas.canvas.RenderEmpty();
    }
}
BENCHMARK(BM_RewardsStoreEmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_RewardsListRebuild(benchmark::State& state) {
    RewardsStoreVisit visit(Canvas::Shared());
    if (!visit.ready()) {
        state.SkipWithError("no player record");
        return;
    }
    visit.Nav().OpenMyRewards();
    visit.Step(1.0);
    for (auto _ : state) {
        visit.Rewards().ReloadFromPlayerData();
        visit.Frame();
    }
    state.counters["entries"] = static_cast<double>(visit.Rewards().activeEntries().size() +
                                                    visit.Rewards().inactiveEntries().size());
}
BENCHMARK(BM_RewardsListRebuild)->Unit(benchmark::kMicrosecond);

void BM_StoreCatalogueRebuild(benchmark::State& state) {
    RewardsStoreVisit visit(Canvas::Shared());
    visit.Nav().GoToStore();
    visit.Step(1.0);
    for (auto _ : state) {
        visit.Store().LoadFromRewardCatalog(visit.catalogue());
        visit.Frame();
    }
    state.counters["entries"] = static_cast<double>(visit.Store().entries().size());
}
BENCHMARK(BM_StoreCatalogueRebuild)->Unit(benchmark::kMicrosecond);

void BM_StoreOpenFrame(benchmark::State& state) {
    RewardsStoreVisit visit(Canvas::Shared());
    visit.Nav().GoToStore();
    visit.Store().LoadFromRewardCatalog(visit.catalogue());
    visit.Step(1.0);
    for (auto _ : state) {
        visit.Frame();
    }
}
BENCHMARK(BM_StoreOpenFrame)->Unit(benchmark::kMicrosecond);

void BM_RewardsListOpenFrame(benchmark::State& state) {
    RewardsStoreVisit visit(Canvas::Shared());
    visit.Nav().OpenMyRewards();
    visit.Step(1.0);
    for (auto _ : state) {
        visit.Frame();
    }
}
BENCHMARK(BM_RewardsListOpenFrame)->Unit(benchmark::kMicrosecond);

void BM_RewardsStoreJourneyFrame(benchmark::State& state) {
    RewardsStoreVisit visit(Canvas::Shared());
    if (!visit.ready()) {
        state.SkipWithError("no player record");
        return;
    }
    benchsupport::JourneySteps steps(Canvas::Shared(), [&] { visit.Frame(); });
    auto play = [&](const std::string& step, const std::function<void()>& act, int frameCount) {
        steps.Play(step, act, frameCount);
    };
    auto visitOnce = [&] {
        play(
            "store",
            [&] {
                visit.Nav().GoToStore();
                visit.Store().LoadFromRewardCatalog(visit.catalogue());
            },
            45);
        play(
            "tab", [&] { visit.Store().tabs->SwitchToTab(1); }, 30);
        play(
            "tab", [&] { visit.Store().tabs->SwitchToTab(0); }, 30);
        play(
            "details",
            [&] {
                if (!visit.Store().entries().empty()) {
                    visit.Store().entries().front()->button->Press();
                }
            },
            30);
        play(
            "rewardsList", [&] { visit.Nav().OpenMyRewards(); }, 45);
        play(
            "reward",
            [&] {
                if (!visit.Rewards().activeEntries().empty()) {
                    visit.Rewards().activeEntries().front()->button->Press();
                }
            },
            30);
        play(
            "back", [&] { visit.Nav().GoToPreviousScreen(); }, 30);
        play(
            "twoRewards", [&] { visit.front().ShowL3AsGenericReward(visit.twoRewardTile()); }, 30);
        play(
            "close", [&] { visit.Nav().GoToMainGame(); }, 30);
    };
    // The board as the player arrives on it, its first picture drawn, while the art is read
    // ahead: timed apart.
    play(
        "board", [] {}, 30);
    visit.WaitForArt();
    steps.StartCounting();
    for (auto _ : state) {
        visitOnce();
    }
    steps.Report(state);
}
// A fixed count, so the run reported is the process's first: the first visit shows what a
// player's first visit costs (pictures, fonts and textures made on first use).
BENCHMARK(BM_RewardsStoreJourneyFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
