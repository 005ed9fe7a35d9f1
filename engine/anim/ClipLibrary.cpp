/*
 * Reads animation clips from JSON and keeps them by name as shared, read-only objects. LoadFolder
 * feeds LoadFile, which feeds LoadText; from there ParseClip, ParseTrack and ParseKey descend the
 * document, each extending a path string so that an error names the exact element. A text's clips
 * are stored after all of them have parsed and passed validation. Find and Get hand out shared
 * pointers, so a clip replaced by a later load lives on for those still playing it.
 */
#include "engine/anim/ClipLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/json/Record.h"

namespace engine {
namespace {

using common::json::Node;

// Position and colour letters share the indices, so "localPosition.y" and "color.g" both drive
// component 1. Other letters give -1, which ParseTrack refuses.
int ComponentIndex(char letter) {
    switch (letter) {
        case 'x':
        case 'r':
            return 0;
        case 'y':
        case 'g':
            return 1;
        case 'z':
        case 'b':
            return 2;
        case 'w':
        case 'a':
            return 3;
        default:
            return -1;
    }
}

float AsFloat(const Node& node, const std::string& path) {
    return static_cast<float>(node.AsDouble(path));
}

// The track's property and component must already be set, because they decide which form "v"
// takes: text for a sprite, a boolean for the active flag, otherwise numbers.
AnimKey ParseKey(const Node& node, const AnimTrack& track, const std::string& path) {
    AnimKey key;
    key.time = node.Member("t").AsDouble(path + ".t");
    const Node v = node.Member("v");
    const std::string vPath = path + ".v";
    if (track.property == AnimProperty::Sprite) {
        const std::string text = v.AsString(vPath);
        const auto slash = text.find('/');
        // Splits at the first slash and needs text on both sides: "ui/coin" gives "ui" and "coin",
        // while "/coin" and "ui/" are refused.
        if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) {
            throw std::invalid_argument(vPath + ": a sprite is \"atlas/name\", not \"" + text +
                                        "\"");
        }
        key.sprite = {text.substr(0, slash), text.substr(slash + 1)};
    } else if (track.property == AnimProperty::Active) {
        // Stored as a number on either side of the 0.5 threshold at which the animator switches
        // the flag.
        key.value[0] = v.AsBool(vPath) ? 1.0f : 0.0f;
    } else if (v.kind() == Node::Kind::Array) {
        // The exact size check also keeps the loop inside the four floats of a key, since a track
        // is at most 4 wide.
        if (static_cast<int>(v.Size()) != track.Width()) {
            throw std::invalid_argument(vPath + ": " + std::to_string(track.Width()) +
                                        " values expected, " + std::to_string(v.Size()) + " given");
        }
        for (std::size_t i = 0; i < v.Size(); ++i) {
            key.value[i] = AsFloat(v.At(i), vPath + "[" + std::to_string(i) + "]");
        }
    } else {
        // A bare number fits tracks of one value, such as "alpha" or "localPosition.y"; an array
        // of one is accepted for them too.
        if (track.Width() != 1) {
            throw std::invalid_argument(vPath + ": " + std::to_string(track.Width()) +
                                        " values expected, one given");
        }
        key.value[0] = AsFloat(v, vPath);
    }
    // Without "ease" the key keeps its default, linear.
    if (node.HasMember("ease")) {
        const std::string name = node.Member("ease").AsString(path + ".ease");
        const auto ease = ParseEase(name);
        if (!ease) {
            throw std::invalid_argument(path + ".ease: no ease \"" + name + "\"");
        }
        key.ease = *ease;
    }
    return key;
}

AnimTrack ParseTrack(const Node& node, const std::string& path) {
    AnimTrack track;
    if (node.HasMember("path")) {
        track.path = node.Member("path").AsString(path + ".path");
    }
    std::string property = node.Member("property").AsString(path + ".property");
    // "localPosition.y" becomes component 1 of "localPosition". "localPosition.w" fails because
    // index 3 is outside its width of 3, "localPosition.xy" because the suffix is not one letter,
    // and "active.x" because stepped properties have no components.
    if (const auto dot = property.find('.'); dot != std::string::npos) {
        const std::string letter = property.substr(dot + 1);
        track.component = letter.size() == 1 ? ComponentIndex(letter[0]) : -1;
        property.resize(dot);
        const auto parsed = ParseAnimProperty(property);
        if (track.component < 0 || !parsed || track.component >= AnimPropertyWidth(*parsed) ||
            AnimPropertyIsStepped(*parsed)) {
            throw std::invalid_argument(path + ".property: no component \"" + letter + "\" of \"" +
                                        property + "\"");
        }
    }
    const auto parsed = ParseAnimProperty(property);
    if (!parsed) {
        throw std::invalid_argument(path + ".property: no property \"" + property + "\"");
    }
    // Set before the keys are read, as ParseKey depends on it.
    track.property = *parsed;
    const Node keys = node.Member("keys");
    for (std::size_t i = 0; i < keys.Size(); ++i) {
        track.keys.push_back(
            ParseKey(keys.At(i), track, path + ".keys[" + std::to_string(i) + "]"));
    }
    return track;
}

AnimationClip ParseClip(const Node& node, const std::string& path) {
    AnimationClip clip;
    clip.name = node.Member("name").AsString(path + ".name");
    if (node.HasMember("loop")) {
        clip.loop = node.Member("loop").AsBool(path + ".loop");
    }
    const Node tracks = node.Member("tracks");
    for (std::size_t i = 0; i < tracks.Size(); ++i) {
        clip.tracks.push_back(
            ParseTrack(tracks.At(i), path + ".tracks[" + std::to_string(i) + "]"));
    }
    const Node events = node.Member("events");
    for (std::size_t i = 0; i < events.Size(); ++i) {
        const std::string at = path + ".events[" + std::to_string(i) + "]";
        clip.events.push_back({events.At(i).Member("t").AsDouble(at + ".t"),
                               events.At(i).Member("name").AsString(at + ".name")});
    }
    // The default length is the latest key or event: tracks ending at 0.35 and an event at 0.5
    // give 0.5. Taking each track's last key is enough, since Validate refuses keys out of order.
    double last = 0;
    for (const AnimTrack& track : clip.tracks) {
        if (!track.keys.empty()) {
            last = std::max(last, track.keys.back().time);
        }
    }
    for (const AnimEvent& event : clip.events) {
        last = std::max(last, event.time);
    }
    clip.length =
        node.HasMember("length") ? node.Member("length").AsDouble(path + ".length") : last;
    // Comes last because it checks times against the length: an explicit length of 0.3 with a key
    // at 0.35 is refused.
    clip.Validate();
    return clip;
}

}  // namespace

void ClipLibrary::LoadText(std::string_view text, const std::string& source) {
    std::vector<AnimationClip> parsed;
    try {
        const common::json::Document document = common::json::Document::Parse(text);
        const Node clips = document.Root().Member("clips");
        if (clips.kind() != Node::Kind::Array) {
            throw std::invalid_argument("no array \"clips\"");
        }
        for (std::size_t i = 0; i < clips.Size(); ++i) {
            parsed.push_back(ParseClip(clips.At(i), "clips[" + std::to_string(i) + "]"));
        }
    } catch (const std::exception& e) {
        // Whatever standard exception was thrown, callers get one type, with the source put before
        // the element's path.
        throw std::invalid_argument(source + ": " + e.what());
    }
    // All or nothing: a file with one bad clip adds none.
    for (AnimationClip& clip : parsed) {
        // The name is copied out before the clip is moved from. A clip already stored under that
        // name is replaced.
        std::string name = clip.name;
        clips_[std::move(name)] = std::make_shared<const AnimationClip>(std::move(clip));
    }
}

void ClipLibrary::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::invalid_argument(file.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    LoadText(text.str(), file.string());
}

// Looks at the folder itself, not its subfolders. The first file that fails ends the load with its
// exception, and clips of earlier files remain.
void ClipLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified. Sorting fixes which clip wins when two files use one name:
    // the one from the later path.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        LoadFile(file);
    }
}

std::shared_ptr<const AnimationClip> ClipLibrary::Find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it != clips_.end() ? it->second : nullptr;
}

// For callers that cannot go on without the clip; Find answers null instead of throwing.
std::shared_ptr<const AnimationClip> ClipLibrary::Get(std::string_view name) const {
    auto clip = Find(name);
    if (!clip) {
        throw std::out_of_range("no animation clip \"" + std::string(name) + "\"");
    }
    return clip;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
