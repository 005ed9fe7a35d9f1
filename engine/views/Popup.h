#pragma once
// A popup: a view made from a named template (see PopupManager) with ordered labels, images
// and buttons, which the game fills by position ("the first label", "the first button").
// It may hide on a tap anywhere (its full-screen backdrop and its panel take the tap; its
// buttons keep their own clicks) and on the back key. A popup from a template that says so
// is destroyed once it has hidden.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/input/PointerEvents.h"
#include "engine/views/View.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::views {

class Popup : public View, public PointerHandler {
public:
    Popup();

    std::string popupName;
    std::vector<Handle<ui::Text>> labels;
    std::vector<Handle<ui::Image>> images;
    std::vector<Handle<ui::Button>> buttons;
    bool hideOnTapAnywhere = false;
    bool hideOnBackKey = false;
    bool destroyOnHide = false;

    // By position; nullptr (and a logged error naming the popup) when there is none.
    ui::Text* Label(std::size_t index) const;
    ui::Image* ImageAt(std::size_t index) const;
    ui::Button* ButtonAt(std::size_t index) const;
    // Sets the text of a label by position.
    void SetLabel(std::size_t index, std::string text);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointer(const PointerEvent& event) override;

protected:
    void AfterHidden() override;
};

}  // namespace engine::views
