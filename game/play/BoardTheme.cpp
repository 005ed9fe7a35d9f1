/*
 * Turns theme JSON into BoardTheme values and finds one by board slug. The first ThemeOf call runs
 * LoadBuiltin, which passes the file's text to FromJson; later calls only search the kept result.
 * The readers leave a field alone when its key is absent and throw when its value is malformed.
 * For the built-in file those errors end in LoadBuiltin, as a log line and an empty set.
 */
#include "game/play/BoardTheme.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/AssetFolder.h"

namespace play {
namespace {

engine::Color ParseColour(const nlohmann::json& value, const std::string& field) {
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    const bool alpha = text.size() == 9;
    // Checked in full before std::stoul, which would otherwise accept a sign or stop quietly at a
    // bad character. A value that is not a string has become empty text and fails here too.
    // "#1d3b2f80" has 9 characters, so it gives rgb 0x1d3b2f and alpha 128 / 255, about 0.5; with
    // 7 characters alpha is 1.
    if (text.empty() || text[0] != '#' || (text.size() != 7 && !alpha) ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        throw std::runtime_error("board theme: \"" + field + "\" is not a colour \"#rrggbb\"");
    }
    const unsigned long rgb = std::stoul(text.substr(1, 6), nullptr, 16);
    const float a =
        alpha ? static_cast<float>(std::stoul(text.substr(7, 2), nullptr, 16)) / 255.0f : 1.0f;
    return engine::Color::Hex(static_cast<unsigned>(rgb), a);
}

void ReadColour(const nlohmann::json& theme, const char* field, engine::Color& out) {
    if (const auto it = theme.find(field); it != theme.end()) {
        out = ParseColour(*it, field);
    }
}

void ReadText(const nlohmann::json& theme, const char* field, std::string& out) {
    if (const auto it = theme.find(field); it != theme.end()) {
        if (!it->is_string()) {
            throw std::runtime_error(std::string("board theme: \"") + field + "\" is not text");
        }
        out = it->get<std::string>();
    }
}

BoardThemes LoadBuiltin() {
    const std::filesystem::path file =
        engine::BuiltinAssetFolder() / "content" / "board-themes.json";
    try {
        std::ifstream in(file);
        if (!in) {
            throw std::runtime_error("cannot read " + file.string());
        }
        std::stringstream text;
        text << in.rdbuf();
        return BoardThemes::FromJson(text.str());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("board themes: ") + e.what() + "; every board looks alike");
        return {};
    }
}

}  // namespace

BoardThemes BoardThemes::FromJson(std::string_view text) {
    // With exceptions off, broken JSON comes back as a discarded value, so bad syntax and a wrong
    // shape raise the same error below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("themes") ||
        !doc["themes"].is_array()) {
        throw std::runtime_error("board themes: not a {\"themes\": [...]} document");
    }
    BoardThemes out;
    for (const nlohmann::json& entry : doc["themes"]) {
        if (!entry.is_object() || !entry.contains("board") || !entry["board"].is_string()) {
            throw std::runtime_error("board themes: a theme without its \"board\"");
        }
        // Starts from the default look, and each key present replaces its field. One malformed
        // entry rejects the whole document, including the themes already read.
        BoardTheme theme;
        ReadColour(entry, "background", theme.background);
        ReadColour(entry, "base", theme.base);
        ReadColour(entry, "centre", theme.centre);
        ReadColour(entry, "centreFrame", theme.centreFrame);
        ReadColour(entry, "tile", theme.tile);
        ReadColour(entry, "cornerTile", theme.cornerTile);
        ReadColour(entry, "name", theme.name);
        ReadText(entry, "title", theme.title);
        ReadColour(entry, "titleColour", theme.titleColour);
        ReadText(entry, "subtitle", theme.subtitle);
        ReadColour(entry, "subtitleColour", theme.subtitleColour);
        if (const auto it = entry.find("picture"); it != entry.end()) {
            ReadText(*it, "atlas", theme.picture.atlas);
            ReadText(*it, "name", theme.picture.name);
            ReadColour(*it, "tint", theme.pictureTint);
        }
        out.themes.emplace_back(entry["board"].get<std::string>(), std::move(theme));
    }
    return out;
}

const BoardTheme& BoardThemes::Of(std::string_view board) const {
    for (const auto& [slug, theme] : themes) {
        // An exact match; of two entries with the same slug the first wins. The result refers into
        // this object, so it lives no longer than the set.
        if (slug == board) {
            return theme;
        }
    }
    return fallback;
}

const BoardTheme& ThemeOf(std::string_view board) {
    // Built once and kept until the program ends, so the references handed out stay valid.
    static const BoardThemes themes = LoadBuiltin();
    return themes.Of(board);
}

}  // namespace play
