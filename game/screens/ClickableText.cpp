/*
 * Rewrites a label's text once at Start so that each web address in it becomes a link, then
 * listens for taps on them. The link tag carries the full address while the label shows a
 * shortened one, so a tap hands OpenLink the whole address.
 */
#include "game/screens/ClickableText.h"

#include <regex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/LinkClick.h"
#include "engine/ui/Text.h"

// The shortened form is 9 + 3 + 16 = 28 characters, so 29 is the first length at which it saves
// anything.
std::string ClickableText::ShortenAddress(const std::string& address) {
    if (address.size() < 29) {
        return address;
    }
    return address.substr(0, 9) + "..." + address.substr(address.size() - 16);
}

// Expects plain text: run on its own output, it would match the addresses inside the tags again.
std::string ClickableText::LinkAddresses(const std::string& text) {
    // Static, so the pattern is compiled only on the first call.
    static const std::regex pattern(R"((https?://|www\.)[a-z0-9.-:]+\.[a-z0-9?;~&#=\-_./]{2,})",
                                    std::regex::icase);
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), pattern);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const std::string address = m.str();
        // `last` is the end of the previous match, so the text between matches is copied
        // unchanged.
        out += text.substr(last, static_cast<std::size_t>(m.position()) - last);
        out += "<u><link=\"" + address + "\">" + ShortenAddress(address) + "</link></u>";
        last = static_cast<std::size_t>(m.position() + m.length());
    }
    out += text.substr(last);
    return out;
}

void ClickableText::OpenLink(const std::string& address) {
    if (address.empty()) {
        return;
    }
    engine::Log::Info("Open link " + address);
    if (opener != nullptr) {
        opener->Open(address);
    }
}

void ClickableText::Start() {
    engine::ui::Text* label = textMessage.Get();
    if (label == nullptr) {
        label = gameObject().GetComponent<engine::ui::Text>();
        textMessage = label;
    }
    if (label == nullptr) {
        return;
    }
    label->SetText(LinkAddresses(label->text()));
    // The label has to take part in hit testing for taps to reach the links.
    label->raycastTarget = true;
    auto* clicks = gameObject().GetComponent<engine::ui::LinkClick>();
    if (clicks == nullptr) {
        clicks = &gameObject().AddComponent<engine::ui::LinkClick>();
    }
    clicks->onLinkClicked.Subscribe([this](const std::string& link) { OpenLink(link); });
}
