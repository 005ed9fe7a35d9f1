#pragma once
// Finds views and named buttons by category and name in every loaded scene (hidden ones
// included: a hidden view's object is switched off). A miss is a logged error naming what
// was asked for, and nullptr.

#include <string_view>
#include <vector>

namespace engine {
class Engine;
}
namespace engine::ui {
class Button;
}

namespace engine::views {

class View;

View* FindView(const Engine& engine, std::string_view category, std::string_view name);
ui::Button* FindButton(const Engine& engine, std::string_view category, std::string_view name);
// Every view, in scene order.
std::vector<View*> AllViews(const Engine& engine);

}  // namespace engine::views
