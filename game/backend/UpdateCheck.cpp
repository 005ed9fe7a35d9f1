/*
 * Compares the version in the title data with the running app's and asks the prompt to offer an
 * update when the former is newer. Both go through VersionNumbers, which turns text into a list of
 * integers or rejects it whole.
 */
#include "game/backend/UpdateCheck.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

namespace BackendComms {
namespace {

// Splits at the dots and needs each part to be a complete number. "1.2" gives {1, 2}; "", "1..2"
// and "1.2." fail on an empty part, "1.2b" on the leftover letter, and a number too large for long
// on the parse error.
std::optional<std::vector<long>> VersionNumbers(std::string_view version) {
    std::vector<long> numbers;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = version.find('.', begin);
        const std::string_view part = version.substr(
            begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin);
        long number = 0;
        auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // from_chars accepts a leading minus, hence the separate test for negatives.
        if (part.empty() || error != std::errc() || stop != part.data() + part.size() ||
            number < 0) {
            return std::nullopt;
        }
        numbers.push_back(number);
        if (dot == std::string_view::npos) {
            return numbers;
        }
        begin = dot + 1;
    }
}

}  // namespace

bool IsVersionNumber(std::string_view version) {
    return VersionNumbers(version).has_value();
}

bool IsNewerVersion(std::string_view titleVersion, std::string_view appVersion) {
    const auto title = VersionNumbers(titleVersion);
    const auto app = VersionNumbers(appVersion);
    if (!title || !app) {
        return false;
    }
    const std::size_t shorter = std::min(title->size(), app->size());
    // The first differing position decides, by number and not by text, so 1.10 is newer than 1.9.
    // Positions beyond the shorter version do not count: 1.2.1 is not newer than 1.2.
    for (std::size_t i = 0; i < shorter; ++i) {
        if ((*app)[i] > (*title)[i]) {
            return false;
        }
        if ((*title)[i] > (*app)[i]) {
            return true;
        }
    }
    return false;
}

void OfferUpdateIfNewer(const std::map<std::string, std::string>& titleData,
                        const std::string& appVersion, UpdatePrompt* prompt,
                        const std::string& storePage) {
    auto version = titleData.find("version");
    // Checked apart from the comparison because IsNewerVersion answers false for unreadable text
    // too, which would hide the problem from the log.
    if (version == titleData.end() || !IsVersionNumber(version->second)) {
        engine::Log::Error("Cannot retrieve target version number.");
        return;
    }
    if (!IsNewerVersion(version->second, appVersion)) {
        return;
    }
    if (prompt == nullptr) {
        engine::Log::Warning("A newer version " + version->second +
                             " is out, and there is no popup to offer it");
        return;
    }
    prompt->ShowUpdateGame(storePage);
}

}  // namespace BackendComms
