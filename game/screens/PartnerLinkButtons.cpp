/*
 * Binds one partner's links to a fixed row of buttons. Set walks the buttons by index, and the
 * same index picks the link, the button and the slot in taps_ that holds its subscription. A tap
 * plays the click, opens the link and then reports the visit if reporting is on.
 */
#include "game/screens/PartnerLinkButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/views/SoundPlayer.h"
#include "game/board/BoardLinks.h"
#include "game/board/GameBoards.h"
#include "game/content/SoundNames.h"

const char* PartnerLinkButtons::TypeName(Which which) {
    switch (which) {
        case INSTAGRAM:
            return "Instagram";
        case FACEBOOK:
            return "Facebook";
        case WEBSITE:
            return "Website";
        default:
            return "E-store";
    }
}

const std::string& PartnerLinkButtons::LinkOf(const PartnerData& pd, Which which) {
    switch (which) {
        case INSTAGRAM:
            return pd.link_IG;
        case FACEBOOK:
            return pd.link_FB;
        case WEBSITE:
            return pd.link_Website;
        default:
            return pd.link_EStore;
    }
}

void PartnerLinkButtons::Set(const PartnerData& pd) {
    // Drops the previous partner's taps first, including those of buttons that have no link this
    // time.
    Clear();
    for (int i = 0; i < COUNT; ++i) {
        const auto which = static_cast<Which>(i);
        engine::ui::Button* button = buttons[static_cast<std::size_t>(i)].Get();
        if (button == nullptr) {
            continue;
        }
        // Copied into the tap handler, because pd is only a reference and may be gone when the tap
        // comes.
        const std::string link = LinkOf(pd, which);
        button->gameObject().SetActive(!link.empty());
        if (link.empty()) {
            continue;
        }
        // The handler captures `this` and reads opener and reportVisits at tap time, so this
        // object must stay in place while taps are set.
        taps_[static_cast<std::size_t>(i)] = button->onClick.SubscribeScoped([this, which, link] {
            engine::views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
            engine::Log::Info("Open link " + link);
            if (opener != nullptr) {
                opener->Open(link);
            }
            if (reportVisits && GameBoards::instance && GameBoards::instance->reports) {
                GameBoards::instance->reports->TrackCustomPFEvent(
                    Enumerations::CustomEventEnum::VISIT_WEBSITE,
                    {{"Type", std::string(TypeName(which))}});
            }
        });
    }
    if (engine::ui::Text* text = estoreLinkText.Get()) {
        // Set even when the link is empty, so an earlier partner's address does not linger.
        text->SetText(pd.link_EStore);
    }
}

void PartnerLinkButtons::Clear() {
    for (auto& tap : taps_) {
        tap.Reset();
    }
}
