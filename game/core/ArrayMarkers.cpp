// The array-marker conversion lives apart from the rest of the game manager, so that content
// tools and tests can use it without the manager's other dependencies.
#include <string>
#include <string_view>

#include "game/core/GameManager.h"

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

}  // namespace

std::string GameManager::PutArraysInStupidJson(char marker, std::string_view json) {
    std::string text(json);
    const std::string quoteMarker{'"', marker};
    const std::string markerQuote{marker, '"'};
    ReplaceAll(text, quoteMarker, "[");
    ReplaceAll(text, markerQuote, "]");
    ReplaceAll(text, "','", "\",\"");
    ReplaceAll(text, "['", "[\"");
    ReplaceAll(text, "']", "\"]");
    return text;
}
