#pragma once
// The gallery's view stack: the menu at the bottom, one widget view pushed over it at a time
// (or several, for a look at everything at once). Each pushed view takes a sorting override
// one above the one below; the top bar's back button and the back key pop the top view.
// The header shows the top view's name.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/views/View.h"

namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

namespace gallery {

class GalleryNavigator : public engine::Component {
public:
    engine::Handle<engine::ui::Text> header;
    engine::Handle<engine::ui::Button> backButton;

    void Push(engine::views::View& view);
    void Back();
    std::vector<std::string> StackNames() const;
    std::size_t depth() const { return stack_.size(); }

protected:
    void Update() override;

private:
    void Refresh();
    std::vector<engine::Handle<engine::views::View>> stack_;
};

}  // namespace gallery
