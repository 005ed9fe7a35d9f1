/*
 * Covers the canvas with a full-size, input-blocking page and a centred caption, and returns it so
 * that the caller can hide it later.
 */
#include "game/scenes/LoadingFaderBuilder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/UiParts.h"

namespace scenes {

engine::GameObject& BuildLoadingFader(engine::GameObject& canvas) {
    engine::GameObject& fader = MakeElement(canvas, "Loading Fader");
    fader.GetComponent<engine::ui::RectTransform>()->Stretch();
    auto& own = fader.AddComponent<engine::ui::Canvas>();
    // Order 900 on its own canvas lifts the cover above the layers of BuildHud, which go up to
    // 160.
    own.overrideSorting = true;
    own.sortingOrder = LOADING_FADER_SORTING_ORDER;
    fader.AddComponent<engine::ui::InputBlocker>().color = colors::PAGE;
    engine::ui::Text& label =
        MakeLabel(fader, "Loading", "Loading...", 28, colors::MUTED, engine::FontStyle::Bold);
    label.settings.horizontal = engine::ui::HorizontalAlign::Center;
    label.rect().Stretch();
    return fader;
}

}  // namespace scenes
