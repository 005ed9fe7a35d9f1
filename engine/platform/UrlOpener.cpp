/*
 * Filters web addresses before they reach a platform launcher. Open runs the static check first,
 * logs and refuses a failing address, and passes an accepted one to the virtual Launch, whose
 * result it returns.
 */
#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/driver/EventLog.h"

namespace engine {

namespace {

// Lowercases only `text`, so `prefix` must already be lowercase.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (StartsWithIgnoringCase(url, scheme)) {
            rest = url.substr(scheme.size());
            break;
        }
    }
    const std::size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Unsigned, so UTF-8 bytes from 0x80 up cannot turn negative and pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        // Quoted and escaped: the text may hold anything, line breaks included.
        const std::string quoted =
            nlohmann::json(std::string(url))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        Log::Error("Refused to open " + quoted + ": only http and https web addresses open");
        return false;
    }
    // Logged unquoted: an accepted address holds no line break.
    Log::Info("Opening " + std::string(url));
    return Launch(std::string(url));
}

bool RecordingUrlOpener::Launch(const std::string& url) {
    opened_.push_back(url);
    if (events_ != nullptr) {
        events_->Record({EVENT_KIND, EVENT_NAME, nlohmann::json{{"url", url}}.dump()});
    }
    return true;
}

}  // namespace engine
