#pragma once
// Bounds on JSON read from outside (request bodies, backend answers, stored records). The
// JSON library copies and writes nested values recursively, so a text nested a hundred
// thousand deep would overflow the stack of whoever copies or dumps it; a text is checked
// here before it is parsed. Real payloads of the game and the service nest fewer than ten
// levels and stay far below a megabyte, so the limits leave plenty of room.

#include <cstddef>
#include <string>
#include <string_view>

namespace common::json {

inline constexpr std::size_t MAX_NESTING = 64;

// The depth of the deepest array or object in `text` (0 for a scalar), brackets inside
// strings not counted. Counting stops at `stopAt`, so a hostile text costs one pass at most.
// Only the brackets are looked at: a malformed text answers a depth too, and the parser
// refuses it afterwards.
std::size_t NestingDepth(std::string_view text, std::size_t stopAt = MAX_NESTING + 1);

struct JsonLimits {
    std::size_t maxBytes = 4 * 1024 * 1024;
    std::size_t maxNesting = MAX_NESTING;
};

// Empty when `text` is within the limits; otherwise why not, for an error message.
std::string ExceedsLimits(std::string_view text, const JsonLimits& limits = {});

}  // namespace common::json
