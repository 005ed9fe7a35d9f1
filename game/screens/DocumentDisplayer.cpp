/*
 * Shows one of two stored texts, picked by comparing the requested title with the two title
 * constants, and hands that same title to the navigation top bar. The label is filled from the
 * component's own string members, which start out empty, so they have to be set before a document
 * is displayed. The two free functions at the end only return wording; they store nothing in a
 * component.
 */
#include "game/screens/DocumentDisplayer.h"

#include "engine/ui/Text.h"
#include "game/content/Enumerations.h"
#include "game/screens/NavigationManager.h"

void DocumentDisplayer::DisplayDoc(std::string_view title) {
    // A navigation manager set on the component wins over the global instance. With neither, the
    // bar is skipped and the label is still filled.
    NavigationManager* n = nav ? nav.Get() : NavigationManager::instance.Get();
    if (n != nullptr) {
        n->SetTopBarContentType(Enumerations::NavHeaderType::CONTENT, title);
    }
    engine::ui::Text* label = Document.Get();
    if (label == nullptr) {
        return;
    }
    // The comparison is exact, case included: "terms of service" matches neither branch, so the
    // bar takes that title while the label keeps its former text.
    if (title == TERMS_TITLE) {
        label->SetText(TermsOfService);
    } else if (title == PRIVACY_TITLE) {
        label->SetText(PrivacyPolicy);
    }
}

std::string QuorvaleTermsOfService() {
    return "Quorvale is a game of chance and city building played for fun. Rolls, rides and "
           "Quorvale$ have no cash value and cannot be exchanged for money.\n\n"
           "Partner rewards are offered by our partners on their own terms; each reward shows "
           "its terms before you use it.\n\n"
           "Play fair: one account per player, no automated play, no attempts to tamper with "
           "the game's service. We may close accounts that break these terms.\n\n"
           "The game is offered as it is. We keep improving it and may change boards, prizes "
           "and these terms; the version in the game is the one that applies.";
}

std::string QuorvalePrivacyPolicy() {
    return "What we keep: the e-mail address and user name of your account, your game record "
           "(boards, tiles, rewards, balances) and the events of your play, so that your "
           "progress follows you and the game can be improved.\n\n"
           "Your password is stored only as a salted hash on our service, and on this device "
           "sealed under a key of the device.\n\n"
           "We do not sell your data. Partners see only that a reward was used, never who you "
           "are.\n\n"
           "Signing out removes your account from this device. To have your account deleted, "
           "write to our support through the game's web site.";
}
