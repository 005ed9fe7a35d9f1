#pragma once
// The account screen's document page: shows the terms of service or the privacy policy (the
// game's own texts) in its label under a top bar that names the document.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Text;
}
class NavigationManager;

class DocumentDisplayer : public engine::Component {
public:
    static constexpr const char* TERMS_TITLE = "Terms of Service";
    static constexpr const char* PRIVACY_TITLE = "Privacy Policy";

    engine::Handle<engine::ui::Text> Document;
    std::string TermsOfService;
    std::string PrivacyPolicy;
    // Null: NavigationManager::instance.
    engine::Handle<NavigationManager> nav;

    // Sets the top bar to the content look with `title`; the label shows the document of that
    // title, and stays as it is for any other title.
    void DisplayDoc(std::string_view title);
};

// The game's own texts of the two documents.
std::string QuorvaleTermsOfService();
std::string QuorvalePrivacyPolicy();
