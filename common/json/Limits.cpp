/*
 * Measures a JSON text's size and bracket depth in a single loop without recursion, so even a
 * deeply nested text costs the check itself no stack.
 */
#include "common/json/Limits.h"

namespace common::json {

std::size_t NestingDepth(std::string_view text, std::size_t stopAt) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char ch : text) {
        if (inString) {
            if (escaped) {
                // The character after a backslash is passed over whatever it is, so in "a\"[" the
                // bracket still counts as string content and the depth stays 0.
                escaped = false;
            } else if (ch == '\\') {
                escaped = true;
            } else if (ch == '"') {
                inString = false;
            }
            continue;
        }
        switch (ch) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest >= stopAt) {
                        return deepest;
                    }
                }
                break;
            case ']':
            case '}':
                // A stray closing bracket leaves the depth at 0, where the unsigned count would
                // otherwise wrap round to a huge number.
                if (depth > 0) {
                    --depth;
                }
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::string ExceedsLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        return "the JSON text is larger than " + std::to_string(limits.maxBytes) + " bytes";
    }
    // One level past the limit settles the question: with a limit of 64 the scan stops at 65,
    // while exactly 64 passes.
    if (NestingDepth(text, limits.maxNesting + 1) > limits.maxNesting) {
        return "the JSON text nests deeper than " + std::to_string(limits.maxNesting) + " levels";
    }
    return {};
}

}  // namespace common::json
