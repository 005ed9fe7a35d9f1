#pragma once
// The sound bank: sounds by group and name ("Effects" / "Dice_Roll", "BGM" / "MainGameBoard"),
// each a synthesised clip with the bus it plays on, whether it loops and its volume. The
// bank's table is assets/sounds/bank.json:
//
//   { "groups": { "Effects": { "Dice_Roll": { "recipe": "dice_roll" }, ... },
//                 "BGM": { "MainGameBoard": { "recipe": "music_main", "bus": "bgm",
//                                             "loop": true } } } }
//
// "bus" defaults to "sfx1", "loop" to false, "volume" (linear, 0..1) to 1. Sounds that share
// a recipe share one clip. The bank owns its clips. Read-only after loading.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct SoundDefinition {
    std::shared_ptr<const AudioClip> clip;
    std::string bus = "sfx1";
    bool loop = false;
    float volume = 1.0f;
};

class SoundBank {
public:
    // Parses the bank's JSON text and synthesises every recipe it names. Throws
    // std::runtime_error on malformed text; an unknown recipe or bus is logged and that sound
    // is left out.
    static SoundBank FromJson(std::string_view text, int sampleRate = 22050);
    // Reads the file; throws std::runtime_error naming it when it cannot be read.
    static SoundBank FromFile(const std::filesystem::path& file, int sampleRate = 22050);

    void Add(std::string group, std::string name, SoundDefinition sound);
    // nullptr when the group has no such sound.
    const SoundDefinition* Find(std::string_view group, std::string_view name) const;
    std::vector<std::string> Groups() const;
    std::vector<std::string> Names(std::string_view group) const;

private:
    std::map<std::string, std::map<std::string, SoundDefinition, std::less<>>, std::less<>> groups_;
};

}  // namespace engine
