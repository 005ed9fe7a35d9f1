#pragma once
// How code that locates folders reads environment variables. Locating folders takes a lookup
// function instead of calling getenv directly, so callers (and tests) can say exactly which
// variables are set without touching the process environment.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Returns the variable's value, or nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Reads the process environment.
std::optional<std::string> ProcessEnvironment(std::string_view name);

}  // namespace common
