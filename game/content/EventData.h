#pragma once
// The fields of a reported game event (the engine's analytics, the backend's player events):
// keys with their values, in the order sent.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using EventValue = std::variant<std::int64_t, bool, std::string>;
using EventData = std::vector<std::pair<std::string, EventValue>>;
