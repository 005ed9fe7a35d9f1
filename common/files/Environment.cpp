/*
 * Looks up an environment variable with getenv and copies its value out.
 */
#include "common/files/Environment.h"

#include <cstdlib>

namespace common {

std::optional<std::string> ProcessEnvironment(std::string_view name) {
    // getenv needs a NUL-terminated name, which a string_view does not promise.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace common
