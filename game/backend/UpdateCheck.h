#pragma once
// The check for a newer app version: the title data "version" against the running app's
// version (dot-separated integers), offering the update through the "Update Game" popup.

#include <map>
#include <string>
#include <string_view>

namespace BackendComms {

// Shows the named popup "Update Game"; its first button opens `storePage` in the system
// browser. The UI's popup toolkit implements it.
class UpdatePrompt {
public:
    virtual ~UpdatePrompt() = default;
    virtual void ShowUpdateGame(const std::string& storePage) = 0;
};

// Whether `version` is dot-separated integers.
bool IsVersionNumber(std::string_view version);

// Whether `titleVersion` is newer than `appVersion`, position by position up to the shorter
// one; false when either is not dot-separated integers.
bool IsNewerVersion(std::string_view titleVersion, std::string_view appVersion);

// What the title data's answer means for the player: offers the update on `prompt` (if there
// is one; a newer version without a popup is logged) when its "version" is newer. A missing
// or unreadable version is logged and offers nothing.
void OfferUpdateIfNewer(const std::map<std::string, std::string>& titleData,
                        const std::string& appVersion, UpdatePrompt* prompt,
                        const std::string& storePage);

}  // namespace BackendComms
