/*
 * Turns the bank's JSON table into sounds ready to play and looks them up by group and name.
 * FromFile only loads the text; FromJson parses it, has Synthesize render each recipe the first
 * time it comes up, and hands the accepted sounds to Add. Broken structure ends the load with an
 * exception, while an unknown bus or recipe costs just that one sound.
 */
#include "engine/audio/SoundBank.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/json/Record.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine {

SoundBank SoundBank::FromJson(std::string_view text, int sampleRate) {
    using common::json::Node;
    SoundBank bank;
    // Clips made so far, by recipe, for this call only. Two sounds naming "coin" get the same
    // shared_ptr, so its samples are rendered and held once.
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    try {
        const auto document = common::json::Document::Parse(text);
        const Node groups = document.Root().Member("groups");
        if (groups.kind() != Node::Kind::Object) {
            throw std::runtime_error("sound bank: \"groups\" must be an object");
        }
        for (const std::string& group : groups.Keys()) {
            const Node sounds = groups.Member(group);
            for (const std::string& name : sounds.Keys()) {
                const Node entry = sounds.Member(name);
                const std::string path = "groups." + group + "." + name;
                // Read without a HasMember test, unlike the three fields below, which keep
                // SoundDefinition's defaults when absent.
                const std::string recipe = entry.Member("recipe").AsString(path + ".recipe");
                SoundDefinition sound;
                if (entry.HasMember("bus")) {
                    sound.bus = entry.Member("bus").AsString(path + ".bus");
                }
                if (entry.HasMember("loop")) {
                    sound.loop = entry.Member("loop").AsBool(path + ".loop");
                }
                if (entry.HasMember("volume")) {
                    sound.volume =
                        static_cast<float>(entry.Member("volume").AsDouble(path + ".volume"));
                }
                // Checked before the clip is made, so a sound with an unknown bus costs no
                // synthesis.
                if (AudioMixer::ParameterOf(sound.bus).empty()) {
                    Log::Warning("Sound " + group + "/" + name + ": unknown bus \"" + sound.bus +
                                 "\"");
                    continue;
                }
                // operator[] adds a null entry for a new recipe. If Synthesize does not know it,
                // the entry stays null, so another sound with that recipe tries again and logs its
                // own warning.
                auto& clip = clips[recipe];
                if (!clip) {
                    auto made = Synthesize(recipe, sampleRate);
                    if (!made) {
                        Log::Warning("Sound " + group + "/" + name + ": unknown recipe \"" +
                                     recipe + "\"");
                        continue;
                    }
                    clip = std::make_shared<const AudioClip>(std::move(*made));
                }
                sound.clip = clip;
                bank.Add(group, name, std::move(sound));
            }
        }
    } catch (const common::json::JsonError& e) {
        throw std::runtime_error(std::string("sound bank: ") + e.what());
    }
    return bank;
}

SoundBank SoundBank::FromFile(const std::filesystem::path& file, int sampleRate) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the sound bank " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), sampleRate);
}

void SoundBank::Add(std::string group, std::string name, SoundDefinition sound) {
    groups_[std::move(group)].insert_or_assign(std::move(name), std::move(sound));
}

// The pointer leads into the map, whose nodes stay put while other sounds are added. It is good
// only as long as this bank lives, and a later Add under the same names changes what it points to.
const SoundDefinition* SoundBank::Find(std::string_view group, std::string_view name) const {
    const auto g = groups_.find(group);
    if (g == groups_.end()) {
        return nullptr;
    }
    const auto s = g->second.find(name);
    return s == g->second.end() ? nullptr : &s->second;
}

std::vector<std::string> SoundBank::Groups() const {
    std::vector<std::string> names;
    for (const auto& entry : groups_) {
        names.push_back(entry.first);
    }
    return names;
}

std::vector<std::string> SoundBank::Names(std::string_view group) const {
    std::vector<std::string> names;
    if (const auto g = groups_.find(group); g != groups_.end()) {
        for (const auto& entry : g->second) {
            names.push_back(entry.first);
        }
    }
    return names;
}

}  // namespace engine
