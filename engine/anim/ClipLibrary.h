#pragma once
// Animation clips by name, read from JSON files (the built-in ones are assets/anim/*.json).
// A file holds an object with an array "clips"; each clip:
//
//     {"name": "PlayerTokenJump", "length": 0.35, "loop": false,
//      "tracks": [{"path": "", "property": "localPosition.y",
//                  "keys": [{"t": 0, "v": 0, "ease": "OutQuad"}, {"t": 0.35, "v": 0}]}],
//      "events": [{"t": 0.35, "name": "land"}]}
//
// `property` is a property name (AnimationClip.h: "localPosition", "localEulerAngles",
// "localScale", "color", "alpha", "fillAmount", "anchoredPosition", "sizeDelta", "sprite",
// "active"), optionally with one component ("localScale.y", "color.a"). A key's "v" is a
// number (one value), an array (the property's values), "atlas/name" for sprites, or a bool
// for "active"; "ease" is the curve to the next key (default "Linear"). "length" defaults to
// the last key or event.
//
// The library owns its clips and hands them out shared; a clip stays alive while an animator
// plays it even if the library goes.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class ClipLibrary {
public:
    // Parses one file's text; `source` names it in errors. Throws std::invalid_argument with
    // the source, the clip and what is wrong (bad JSON included). A clip named like one
    // already held replaces it.
    void LoadText(std::string_view text, const std::string& source);
    void LoadFile(const std::filesystem::path& file);
    // Every *.json file of the folder, in name order.
    void LoadFolder(const std::filesystem::path& folder);

    // The clip, or null.
    std::shared_ptr<const AnimationClip> Find(std::string_view name) const;
    // Throws std::out_of_range naming the clip when there is none.
    std::shared_ptr<const AnimationClip> Get(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

}  // namespace engine
