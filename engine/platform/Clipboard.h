#pragma once
// The system clipboard: the game puts text on it (a reward's redemption code, so the player can
// paste it into a partner's page). In a window it is the desktop's clipboard (engine/sdl's
// SdlClipboard); headless, driven and in tests the text is kept in memory (MemoryClipboard),
// which the driver's `events` reports. What goes on the clipboard is often a secret of the
// player's (a voucher code): neither kind writes it to the log. Main thread only.

#include <string>
#include <string_view>

namespace engine {

namespace driver {
class EventLog;
}

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // True when the platform took the text.
    virtual bool SetText(std::string_view text) = 0;
    // What the clipboard holds ("" when empty or unreadable).
    virtual std::string GetText() const = 0;
};

// Keeps the text in memory and, given the driver's event log (not owned; it must outlive the
// clipboard), records each copy there as {"kind": "clipboard", "name": "set_text", "data":
// {"text": ...}} so a driven run can check what a player would paste.
class MemoryClipboard final : public Clipboard {
public:
    static constexpr const char* EVENT_KIND = "clipboard";
    static constexpr const char* EVENT_NAME = "set_text";

    explicit MemoryClipboard(driver::EventLog* events = nullptr) : events_(events) {}

    bool SetText(std::string_view text) override;
    std::string GetText() const override { return text_; }
    int copies() const { return copies_; }

private:
    driver::EventLog* events_;
    std::string text_;
    int copies_ = 0;
};

}  // namespace engine
