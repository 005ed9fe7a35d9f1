#pragma once
// The account page's controls (on the board's "Account Settings" page): the identity line, the
// effects, music, notification and social-link switches, the terms, privacy and support
// buttons, sign-out and the version line; and the document page "Account Settings/Document"
// (group "UIDump") the privacy button opens. The page's AccountUIController sits on an object
// of its own that stays active, so the stored levels apply when the board starts.

namespace engine {
class PreferenceStore;
class UrlOpener;
}  // namespace engine
namespace BackendComms {
class FrontBackInterface;
}
class AccountUIController;

namespace scenes {

struct BoardUi;

AccountUIController& BuildAccountPage(BoardUi& ui, BackendComms::FrontBackInterface& backend,
                                      engine::PreferenceStore* prefs, engine::UrlOpener* urlOpener);

}  // namespace scenes
