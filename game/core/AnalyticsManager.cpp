/*
 * Turns an event kind and its key-value data into two sorts of report. One table gives both names
 * of a kind; the data is converted to the engine's own list and, for the backend, from there to
 * JSON text. The custom-event path logs first and then hands the event to the engine service. The
 * player-event path records the event, then writes it through the client, whose outcome is logged
 * in a callback. Nothing is remembered between calls; the wired pointers are read at the time of
 * use.
 */
#include "game/core/AnalyticsManager.h"

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/driver/EventLog.h"
#include "engine/platform/Analytics.h"
#include "game/backend/BackendClient.h"

using Enumerations::CustomEventEnum;

namespace {

// A row is found by its position, so a new enumerator needs its row at the same index. Raising the
// array size without adding the row would leave null pointers at the end, and building a
// std::string from a null pointer is undefined.
struct EventNames {
    const char* name;
    const char* backendName;
};

// Indexed by the enumeration's value.
constexpr std::array<EventNames, 27> EVENT_NAMES{{
    {"ROLL_DICE", "Roll_Dice_Event"},
    {"USE_RIDE", ""},
    {"LAND_TILE", ""},
    {"PASS_TILE", ""},
    {"PAY_RENT", ""},
    {"PASS_FRIENDS_TILE", ""},
    {"GAIN_RENT", ""},
    {"PASS_GO", ""},
    {"CHANCE_REWARD", ""},
    {"CHEST_REWARD", ""},
    {"LAND_ON_ACQUIRABLE_TILE", ""},
    {"ACQUIRE_TILE", "Tile_Upgrade_Event"},
    {"UPGRADE_TILE", "Tile_Upgrade_Event"},
    {"GAINS_RIDE", ""},
    {"GOES_JAIL", ""},
    {"EXIT_JAIL", ""},
    {"VIDEO_START", "View_Video_Event"},
    {"VIDEO_ENDS", ""},
    {"QUIZ_START", ""},
    {"QUIZ_ENDS", "Complete_Quiz_Event"},
    {"MINIGAME_START", "Start_MiniGame_Event"},
    {"MINIGAME_ENDS", "Complete_MiniGame_Event"},
    {"REWARD_ADDED", "Get_Rewards_Event"},
    {"REWARD_CLAIMED", "Claim_Rewards_Event"},
    {"LOGIN", "Login_Event"},
    {"READ_TILE_INFO", "Read_Tile_Info_Event"},
    {"VISIT_WEBSITE", "Visit_Website_Event"},
}};

// Gives null outside the table, which the callers turn into their own fallback. With 27 rows,
// value 26 finds VISIT_WEBSITE, while 27 and -1 give null.
const EventNames* NamesOf(CustomEventEnum ev) {
    const auto index = static_cast<std::int32_t>(ev);
    if (index < 0 || static_cast<std::size_t>(index) >= EVENT_NAMES.size()) {
        return nullptr;
    }
    return &EVENT_NAMES[static_cast<std::size_t>(index)];
}

// A value that is neither text nor flag has to be a std::int64_t; std::get would throw
// std::bad_variant_access for another type.
std::string ValueText(const EventValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag ? "True" : "False";
    }
    return std::to_string(std::get<std::int64_t>(value));
}

engine::AnalyticsData ToAnalyticsData(const EventData& eventData) {
    engine::AnalyticsData data;
    data.reserve(eventData.size());
    for (const auto& entry : eventData) {
        // The generic visitor passes the value on with the type it holds, so a number is not
        // turned into text on the way.
        std::visit([&data, &entry](const auto& v) { data.emplace_back(entry.first, v); },
                   entry.second);
    }
    return data;
}

}  // namespace

std::string AnalyticsManager::EventToString(CustomEventEnum ev) {
    const EventNames* names = NamesOf(ev);
    if (names == nullptr) {
        return std::to_string(static_cast<std::int32_t>(ev));
    }
    std::string lower = names->name;
    for (char& c : lower) {
        // std::tolower is undefined for a negative char other than EOF, hence the step through
        // unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

std::string AnalyticsManager::EventToPFEventName(CustomEventEnum ev) {
    const EventNames* names = NamesOf(ev);
    return names == nullptr ? std::string() : std::string(names->backendName);
}

std::string AnalyticsManager::DataLines(const EventData& eventData) {
    std::string lines;
    for (const auto& [key, value] : eventData) {
        lines += "Key = " + key + ", Value = " + ValueText(value) + "\n";
    }
    return lines;
}

std::string AnalyticsManager::DataJson(const EventData& eventData) {
    return engine::Analytics::DataJson(ToAnalyticsData(eventData));
}

void AnalyticsManager::TrackCustomEvent(CustomEventEnum ev, const EventData& eventData) {
    const std::string name = EventToString(ev);
    engine::Log::Info("tracking custom event " + name);
    if (!eventData.empty()) {
        engine::Log::Info("additional event data:\n" + DataLines(eventData));
    }
    if (analytics == nullptr) {
        return;
    }
    // The data conversion is inside the try too. An exception not derived from std::runtime_error
    // still reaches the caller.
    try {
        analytics->CustomEvent(name, ToAnalyticsData(eventData));
    } catch (const std::runtime_error& error) {
        // Analytics never stops the game.
        engine::Log::Error(std::string("analytics event ") + name +
                           " not recorded: " + error.what());
    }
}

void AnalyticsManager::TrackCustomEvent(CustomEventEnum ev) {
    TrackCustomEvent(ev, {});
}

void AnalyticsManager::TrackCustomPFEvent(CustomEventEnum ev, const EventData& eventData) {
    const std::string name = EventToPFEventName(ev);
    const std::string body = DataJson(eventData);
    // Recorded before the client is checked, so the event log gets the event even without a
    // backend client.
    if (events != nullptr) {
        events->Record({"player", name, body});
    }
    if (client == nullptr) {
        return;
    }
    // Built now and captured by copy, so the callback does not depend on eventData still existing.
    // LOGIN without data gives "Successfully logged Login_Event".
    std::string success = "Successfully logged " + name;
    if (!eventData.empty()) {
        success += ": " + DataLines(eventData);
    }
    client->WritePlayerEvent(
        name, body, [success](const BackendComms::Empty&) { engine::Log::Info(success); },
        [](const BackendComms::BackendError& error) {
            engine::Log::Error(error.GenerateErrorReport());
        });
}

void AnalyticsManager::TrackCustomPFEvent(CustomEventEnum ev) {
    TrackCustomPFEvent(ev, {});
}
