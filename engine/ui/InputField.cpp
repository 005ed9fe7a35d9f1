#include "engine/ui/InputField.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) {
            return;
        }
    }
}

}  // namespace

void InputField::SetText(std::string text, bool notify) {
    // Line breaks do not belong in a one-line field.
    std::erase(text, '\n');
    std::erase(text, '\r');
    if (characterLimit > 0) {
        while (CodePoints(text) > static_cast<std::size_t>(characterLimit)) {
            PopCodePoint(text);
        }
    }
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    if (notify) {
        onValueChanged.Raise(text_);
    }
}

void InputField::SetShowPassword(bool show) {
    showPassword_ = show;
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password || showPassword_) {
        return text_;
    }
    std::string bullets;
    for (std::size_t i = 0, n = CodePoints(text_); i < n; ++i) {
        bullets += "\xE2\x80\xA2";
    }
    return bullets;
}

void InputField::Focus() {
    if (UiSystem* ui = UiSystem::Current(); ui != nullptr && IsInteractable()) {
        ui->SetFocus(this);
    }
}

void InputField::OnFocusGained() {
    focused_ = true;
    if (UiSystem* ui = UiSystem::Current()) {
        focusTime_ = ui->time();
    }
}

void InputField::OnFocusLost() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    onEndEdit.Raise(text_);
}

void InputField::OnClicked(const PointerEvent&) {
    Focus();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (UiSystem* ui = UiSystem::Current(); ui != nullptr && ui->focused() == this) {
        ui->SetFocus(nullptr);
    }
}

void InputField::Update() {
    UiSystem* ui = UiSystem::Current();
    if (!focused_ || ui == nullptr) {
        return;
    }
    InputQueue& input = ui->input();
    std::string edited = text_;
    for (const std::string& key : input.keysPressed()) {
        if (key == "backspace") {
            PopCodePoint(edited);
        }
    }
    edited += input.typedText();
    SetText(std::move(edited));
    if (input.KeyPressed("return")) {
        ui->SetFocus(nullptr);
    }
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Text* label = textComponent.Get();
    if (label != nullptr) {
        label->richText = false;
        label->SetText(DisplayText());
    }
    if (Text* hint = placeholder.Get()) {
        hint->gameObject().SetActive(text_.empty() && !focused_);
    }
    Panel* mark = caret.Get();
    if (mark == nullptr) {
        return;
    }
    UiSystem* ui = UiSystem::Current();
    const double since = ui != nullptr ? ui->time() - focusTime_ : 0;
    // Blinks at 1 Hz, on first, so it shows the moment the field is focused.
    const bool on = focused_ && std::fmod(since, 1.0) < 0.5;
    if (mark->enabled() != on) {
        mark->SetEnabled(on);
    }
    if (label != nullptr && on) {
        const TextLayoutResult& layout = label->CurrentLayout();
        float x = 0;
        if (!layout.lines.empty()) {
            x = layout.lines.back().width;
            if (!layout.lines.back().pieces.empty()) {
                const TextPiece& first = layout.lines.back().pieces.front();
                x += first.x;
            }
        }
        RectTransform& caretRect = mark->rect();
        const Rect& labelRect = label->rect().layoutRect();
        RectTransform* parent = caretRect.parentRect();
        const float parentX = parent != nullptr ? parent->layoutRect().x : 0;
        caretRect.anchorMin.x = 0;
        caretRect.anchorMax.x = 0;
        caretRect.anchoredPosition.x = labelRect.x - parentX + x + 1;
    }
}

}  // namespace engine::ui
