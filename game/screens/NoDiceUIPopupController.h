#pragma once
// The "No More Dice" popup's countdown: while the free-roll refill runs it shows the time to
// the next free roll, every frame. It lives on the popup's object; `diceCDText` is the label
// it writes (the popup's third label when not wired).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/tile_events/PopupNames.h"

namespace engine::ui {
class Text;
}

class NoDiceUIPopupController : public engine::Component {
public:
    static constexpr const char* POPUP_NAME = popup_names::NO_MORE_DICE;

    engine::Handle<engine::ui::Text> diceCDText;

protected:
    void Start() override;
    void Update() override;
};
