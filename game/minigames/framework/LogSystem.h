#pragma once
// The framework's log lines, coloured with the rich-text colour tag the way its console shows
// them: "<color=red>...</color>" for errors (at the error level), green for successes, yellow
// for warnings (at the warning level). Everything goes through the engine's log facade.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace framework {

class LogSystem {
public:
    static void LogByColor(std::string_view text, std::string_view color,
                           engine::LogLevel level = engine::LogLevel::Info);
    static void LogError(std::string_view text);
    static void LogSuccess(std::string_view text);
    static void LogWarning(std::string_view text);

    // "[ a, b, c ]" of the items' texts.
    template <typename T>
    static void LogList(const std::vector<T>& list) {
        engine::Log::Info(JoinItems(list));
    }
    template <typename T, std::size_t N>
    static void LogArray(const T (&arr)[N]) {
        engine::Log::Info(JoinItems(std::vector<T>(arr, arr + N)));
    }
    template <typename T>
    static std::string JoinItems(const std::vector<T>& items) {
        std::ostringstream text;
        text << "[ ";
        for (std::size_t i = 0; i < items.size(); ++i) {
            text << (i > 0 ? ", " : "") << items[i];
        }
        text << " ]";
        return text.str();
    }

    static void ShowCallerInfo(std::string_view message, std::string_view memberName,
                               std::string_view sourceFilePath, int sourceLineNumber);
};

}  // namespace framework
