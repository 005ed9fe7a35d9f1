#pragma once
// A one-line text entry. A click focuses it (the UiSystem keeps one focused field); while
// focused it takes the frame's typed text and the keys "backspace" and "return" from the
// input queue, shows a blinking caret (moved with "left", "right", "home" and "end";
// "backspace" and "delete" erase around it), and raises `onValueChanged` on each change. Losing
// focus (return, a press elsewhere, SetFocus(nullptr)) raises `onEndEdit` with the text.
//
// In password mode the text shows as bullets unless `SetShowPassword(true)` (the show/hide
// switch next to a password field). `placeholder` shows while the text is empty.

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Panel;
class Text;

class InputField : public Selectable {
public:
    enum class ContentType { Standard, Password };

    Handle<Text> textComponent;
    Handle<Text> placeholder;
    Handle<Panel> caret;
    ContentType contentType = ContentType::Standard;
    // 0: no limit. Counted in characters (UTF-8 code points).
    int characterLimit = 0;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text, bool notify = true);
    bool showPassword() const { return showPassword_; }
    void SetShowPassword(bool show);
    bool focused() const { return focused_; }
    void Focus();
    // Where typing goes: characters before the caret.
    std::size_t caretPosition() const;
    // What the field shows: the text, or bullets for a hidden password.
    std::string DisplayText() const;

    // Called by the UiSystem.
    void OnFocusGained();
    void OnFocusLost();

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnClicked(const PointerEvent& event) override;

private:
    std::string text_;
    bool showPassword_ = false;
    bool focused_ = false;
    double focusTime_ = 0;
    std::size_t caret_ = 0;  // byte offset into text_, on a character boundary
};

}  // namespace engine::ui
