#pragma once
// Our sound effects and music, synthesised from named recipes: no recorded audio anywhere.
// Every recipe is deterministic (its noise comes from a fixed seed), so the same build always
// makes the same clips.
//
// Effects: "click", "click_soft", "pop", "dice_roll", "coin", "coins", "whoosh", "success",
// "fail", "step", "thud", "sparkle", "spin", "pour", "scoop", "stir", "horn", "chime", "bell";
// loops "bike_ride", "engine_hum", "ticking", "rustle".
// Music loops: "music_main" (bright, 120 bpm), "music_calm" (slower, softer), "music_delivery"
// (brisk, 132 bpm).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// nullopt for an unknown recipe.
std::optional<AudioClip> Synthesize(std::string_view recipe, int sampleRate = 22050);
std::vector<std::string> SynthRecipes();

}  // namespace engine
