#include "engine/platform/Clipboard.h"

#include <nlohmann/json.hpp>

#include "engine/driver/EventLog.h"

namespace engine {

bool MemoryClipboard::SetText(std::string_view text) {
    text_ = std::string(text);
    ++copies_;
    if (events_ != nullptr) {
        events_->Record({EVENT_KIND, EVENT_NAME,
                         nlohmann::json{{"text", text_}}.dump(
                             -1, ' ', false, nlohmann::json::error_handler_t::replace)});
    }
    return true;
}

}  // namespace engine
