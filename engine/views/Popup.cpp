/*
 * Looks up a popup's parts by position through one shared helper, so an index past the end and a
 * part that no longer exists both give null and one logged error. Taps and the end of a hide tie
 * into the base view: a click starts Hide, and AfterHidden runs once that hide has finished.
 */
#include "engine/views/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::views {
namespace {

template <typename T>
T* At(const std::vector<Handle<T>>& list, std::size_t index, const std::string& popup,
      const char* what) {
    if (index < list.size()) {
        if (T* found = list[index].Get()) {
            return found;
        }
    }
    Log::Error("Popup \"" + popup + "\" has no " + what + " " + std::to_string(index));
    return nullptr;
}

}  // namespace

Popup::Popup() {
    transition = Transition::Scale;
    showSeconds = 0.35;
    hideSeconds = 0.3;
}

ui::Text* Popup::Label(std::size_t index) const {
    return At(labels, index, popupName, "label");
}

ui::Image* Popup::ImageAt(std::size_t index) const {
    return At(images, index, popupName, "image");
}

ui::Button* Popup::ButtonAt(std::size_t index) const {
    return At(buttons, index, popupName, "button");
}

void Popup::SetLabel(std::size_t index, std::string text) {
    if (ui::Text* label = Label(index)) {
        label->SetText(std::move(text));
    }
}

bool Popup::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click && hideOnTapAnywhere;
}

void Popup::OnPointer(const PointerEvent& event) {
    // Hide clears visible() before its animation starts, so further clicks on a popup that is
    // still shrinking are dropped here.
    if (event.kind == PointerEventKind::Click && hideOnTapAnywhere && visible()) {
        Hide();
    }
}

void Popup::AfterHidden() {
    if (destroyOnHide) {
        gameObject().Destroy();
    }
}

}  // namespace engine::views
