#pragma once
// The partner's four link buttons of a content page: Instagram, Facebook, the web site and the
// online store. Each shows only when the partner has that link; a tap opens it in the system
// browser through the platform's opener (which opens only http and https addresses) and, on
// the level pages, reports VISIT_WEBSITE with its "Type" ("Instagram", "Facebook", "Website",
// "E-store"). `Clear` removes the taps. Not a component: a page keeps one and owns nothing
// through it.

#include <array>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/content/TileData.h"

namespace engine {
class UrlOpener;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PartnerLinkButtons {
public:
    enum Which { INSTAGRAM, FACEBOOK, WEBSITE, ESTORE, COUNT };

    std::array<engine::Handle<engine::ui::Button>, COUNT> buttons;
    // The label that shows the store link itself (the goods page's donation link); optional.
    engine::Handle<engine::ui::Text> estoreLinkText;
    engine::UrlOpener* opener = nullptr;
    // Whether a tap reports VISIT_WEBSITE (the level pages do, the goods page does not).
    bool reportVisits = true;

    void Set(const PartnerData& pd);
    void Clear();

    static const char* TypeName(Which which);
    static const std::string& LinkOf(const PartnerData& pd, Which which);

private:
    std::array<engine::ScopedSubscription<>, COUNT> taps_;
};
