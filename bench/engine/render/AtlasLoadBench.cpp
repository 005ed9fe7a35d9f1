// Loading the whole partner art at once, as a start-up that loaded every atlas eagerly would:
// every atlas folder of assets/sprites/ read and decoded into a fresh sprite library. Against
// loading the two atlases the board's first frame draws from files ("TileSprites" and
// "PH1_Placeholders"). The start-up itself is BM_StartupBoardReturningPlayer (bench/driver),
// run in the same program: the atlases are loaded by name on first use, so none of this is in
// today's start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/SoftwareBackend.h"
#include "engine/render/SpriteLibrary.h"

namespace {

std::filesystem::path SpritesFolder() {
    return std::filesystem::path(QUORVALE_ASSETS_DIR) / "sprites";
}

std::vector<std::string> EveryAtlas() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SpritesFolder())) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

void LoadAtlases(benchmark::State& state, const std::vector<std::string>& names) {
    auto& backend = benchsupport::SoftwareBackend::Shared();
    std::size_t sprites = 0;
    for (auto _ : state) {
        engine::SpriteLibrary library(SpritesFolder(), &backend.decoder, &backend.fonts);
        sprites = 0;
        for (const std::string& name : names) {
            sprites += library.Atlas(name).size();
        }
        benchmark::DoNotOptimize(sprites);
    }
    state.counters["atlases"] = static_cast<double>(names.size());
    state.counters["sprites"] = static_cast<double>(sprites);
}

void BM_AtlasLoadEveryAtlas(benchmark::State& state) {
    LoadAtlases(state, EveryAtlas());
}
BENCHMARK(BM_AtlasLoadEveryAtlas)->Unit(benchmark::kMillisecond);

void BM_AtlasLoadFirstFrameAtlases(benchmark::State& state) {
    LoadAtlases(state, {"TileSprites", "PH1_Placeholders"});
}
BENCHMARK(BM_AtlasLoadFirstFrameAtlases)->Unit(benchmark::kMillisecond);

}  // namespace
