#pragma once
// Opens web addresses in the system browser: the game's site, partner links and the like.
// Addresses come from content, title data or the backend, so only http:// and https://
// addresses with a host are opened; any other scheme (file:, javascript:, an app's own
// scheme) or a bare path could make the platform open a local file or start a handler, and is
// refused with a logged error.
//
// `UrlOpener` is what the game calls. `Open` checks the address and hands an accepted one to
// the platform's `Launch`: in a window the system browser (engine/sdl's SdlUrlOpener); headless,
// driven and in tests nothing is opened and the request is kept (RecordingUrlOpener). Main
// thread only.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace driver {
class EventLog;
}

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Opens `url` when IsOpenable allows it; true when the platform took it.
    bool Open(std::string_view url);
    // "http://" or "https://" (in any case) followed by a host, with no blank or control
    // character anywhere.
    static bool IsOpenable(std::string_view url);

protected:
    // Hands a checked address to the platform; false, with the reason logged, when it failed.
    virtual bool Launch(const std::string& url) = 0;
};

// Opens nothing: keeps every accepted address in order and, given the driver's event log (not
// owned; it must outlive the opener), records each there as {"kind": "url", "name":
// "open_url", "data": {"url": ...}}.
class RecordingUrlOpener final : public UrlOpener {
public:
    static constexpr const char* EVENT_KIND = "url";
    static constexpr const char* EVENT_NAME = "open_url";

    explicit RecordingUrlOpener(driver::EventLog* events = nullptr) : events_(events) {}

    const std::vector<std::string>& opened() const { return opened_; }

protected:
    bool Launch(const std::string& url) override;

private:
    driver::EventLog* events_;
    std::vector<std::string> opened_;
};

}  // namespace engine
