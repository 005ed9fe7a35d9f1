#pragma once
// Turns the web addresses in a label's text into tappable links, and opens a tapped one in the
// system browser through the platform's opener (which opens only http and https addresses).
//
// An address is a web scheme ("http://", "https://") or "www." prefix, then letters, digits or
// characters from "." to ":", a dot, and at least two of letters, digits and "?;~&#=-_./",
// matched without regard to case. Every occurrence becomes
// <u><link="address">shown</link></u>, shown whole when shorter than 29 characters, otherwise
// as its first 9 characters, "..." and its last 16.
//
// Lives on the label's object beside a LinkClick; owns nothing.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class UrlOpener;
}
namespace engine::ui {
class Text;
}

class ClickableText : public engine::Component {
public:
    engine::Handle<engine::ui::Text> textMessage;
    engine::UrlOpener* opener = nullptr;

    static std::string ShortenAddress(const std::string& address);
    static std::string LinkAddresses(const std::string& text);
    // "Open link {0}" in the log, then the browser; an empty address does nothing.
    void OpenLink(const std::string& address);

protected:
    void Start() override;
};
