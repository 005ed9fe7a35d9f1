/*
 * Edits one line of UTF-8 text while focused and mirrors it into a label, a placeholder and a
 * caret. Update applies the frame's keys and typed text to a copy and hands it to SetText, so
 * typing gets the same filtering and notification as outside calls. LateUpdate then shows the
 * result. Focus is requested from the UiSystem, which answers through OnFocusGained and
 * OnFocusLost. The stored caret is a byte offset, whereas the limit and caretPosition() count
 * characters.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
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

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the others counts characters: the
// two bytes C3 A9 count once.
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// Steps back past continuation bytes to the lead byte: with a one-byte and then a two-byte
// character, 3 goes to 1 and 1 goes to 0.
std::size_t PreviousCodePoint(const std::string& s, std::size_t at) {
    if (at == 0) {
        return 0;
    }
    --at;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

std::size_t NextCodePoint(const std::string& s, std::size_t at) {
    if (at >= s.size()) {
        return s.size();
    }
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

// Removes bytes up to and including a lead byte, so a cut never leaves half a character.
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
    // Update calls this each frame while focused; returning here keeps an idle field from raising
    // the event.
    if (text == text_) {
        return;
    }
    // Set from outside, the caret goes to the end; Update puts it back where editing left it.
    text_ = std::move(text);
    caret_ = text_.size();
    if (notify) {
        onValueChanged.Raise(text_);
    }
}

std::size_t InputField::caretPosition() const {
    return CodePoints(text_.substr(0, std::min(caret_, text_.size())));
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
        // One three-byte bullet per character, so byte offsets here differ from those in text_.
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
    // Cleared before the event, so a handler sees the field unfocused and a repeated call raises
    // nothing.
    focused_ = false;
    onEndEdit.Raise(text_);
}

void InputField::OnClicked(const PointerEvent&) {
    Focus();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A disabled field must not keep the focus, or typing would still be directed at it.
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
    // Working on a copy makes several keys in one frame raise at most one change event.
    std::string edited = text_;
    std::size_t at = std::min(caret_, edited.size());
    for (const std::string& key : input.keysPressed()) {
        if (key == "backspace" && at > 0) {
            const std::size_t from = PreviousCodePoint(edited, at);
            edited.erase(from, at - from);
            at = from;
        } else if (key == "delete" && at < edited.size()) {
            edited.erase(at, NextCodePoint(edited, at) - at);
        } else if (key == "left") {
            at = PreviousCodePoint(edited, at);
        } else if (key == "right") {
            at = NextCodePoint(edited, at);
        } else if (key == "home") {
            at = 0;
        } else if (key == "end") {
            at = edited.size();
        }
    }
    // Typed text goes in after all keys of the frame: "ab" with the caret at the end, backspace
    // and "c" gives "ac".
    std::string typed = input.typedText();
    std::erase(typed, '\n');
    std::erase(typed, '\r');
    if (characterLimit > 0) {
        // Only as much as the limit leaves room for, whole characters.
        const std::size_t room = CodePoints(edited) < static_cast<std::size_t>(characterLimit)
                                     ? static_cast<std::size_t>(characterLimit) - CodePoints(edited)
                                     : 0;
        // With a limit of 5 and 3 characters present, "xyz" is cut to "xy". Left to SetText, the
        // cut would fall on the end of the whole text and lose characters after the caret.
        while (CodePoints(typed) > room) {
            PopCodePoint(typed);
        }
    }
    edited.insert(at, typed);
    at += typed.size();
    SetText(std::move(edited));
    // A change sent the caret to the end, so the edited position is restored, clamped in case a
    // change handler shortened the text.
    caret_ = std::min(at, text_.size());
    // Focus is dropped after the text is stored, so onEndEdit carries this frame's typing.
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
        // The caret stands after the shown characters before it (bullets for a password).
        const std::size_t before = CodePoints(text_.substr(0, std::min(caret_, text_.size())));
        std::string shown = DisplayText();
        std::size_t cut = 0;
        // Walks as many characters as precede the caret, not bytes: after one two-byte character
        // the offset is 2 in text_ but 3 in bullets.
        for (std::size_t n = 0; n < before && cut < shown.size(); ++n) {
            cut = NextCodePoint(shown, cut);
        }
        shown.resize(cut);
        float x = ui != nullptr ? ui->fonts().MeasureWidth(shown, label->settings.fontSize,
                                                           label->settings.style)
                                : 0;
        // Adds where the line starts inside the label; a line without pieces adds nothing.
        if (!layout.lines.empty() && !layout.lines.front().pieces.empty()) {
            x += layout.lines.front().pieces.front().x;
        }
        RectTransform& caretRect = mark->rect();
        const Rect& labelRect = label->rect().layoutRect();
        RectTransform* parent = caretRect.parentRect();
        const float parentX = parent != nullptr ? parent->layoutRect().x : 0;
        // Both anchors go to the parent's left edge, so the position below can be an offset from
        // it.
        caretRect.anchorMin.x = 0;
        caretRect.anchorMax.x = 0;
        caretRect.anchoredPosition.x = labelRect.x - parentX + x + 1;
    }
}

}  // namespace engine::ui
