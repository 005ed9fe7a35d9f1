#pragma once
// Reads a request's JSON text into the JSON library's document. It accepts exactly what the
// library's own parser accepts and builds the same document (the same types, numbers, key
// order, the last of two equal keys winning in the first one's place, a leading byte-order
// mark skipped, a NUL byte after the value read as the end of the text), but scans strings a run at
// a time instead of a character at a time: a save carries a record of several kilobytes in one
// string, and reading it was a large part of the request's cost.
//
// Included by the service's sources only: it brings in the JSON library's header.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace server {

// The document of `text`, or nothing when `text` is not one JSON value (malformed, invalid
// UTF-8, a number out of range, something after the value) or nests deeper than `maxDepth`.
std::optional<nlohmann::ordered_json> ReadJson(std::string_view text, std::size_t maxDepth);

}  // namespace server
