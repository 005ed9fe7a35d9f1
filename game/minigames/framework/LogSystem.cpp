#include "game/minigames/framework/LogSystem.h"

namespace framework {

void LogSystem::LogByColor(std::string_view text, std::string_view color, engine::LogLevel level) {
    engine::Log::Write(level,
                       "<color=" + std::string(color) + ">" + std::string(text) + "</color>");
}

void LogSystem::LogError(std::string_view text) {
    LogByColor(text, "red", engine::LogLevel::Error);
}

void LogSystem::LogSuccess(std::string_view text) {
    LogByColor(text, "green");
}

void LogSystem::LogWarning(std::string_view text) {
    LogByColor(text, "yellow", engine::LogLevel::Warning);
}

void LogSystem::ShowCallerInfo(std::string_view message, std::string_view memberName,
                               std::string_view sourceFilePath, int sourceLineNumber) {
    engine::Log::Info("message: " + std::string(message));
    engine::Log::Info("member name: " + std::string(memberName));
    engine::Log::Info("source file path: " + std::string(sourceFilePath));
    engine::Log::Info("source line number: " + std::to_string(sourceLineNumber));
}

}  // namespace framework
