#pragma once
// Gives a button a category and a name so code can find it without a reference
// (ViewDirectory::FindButton), as the screens do for buttons they do not own.

#include <string>

#include "engine/core/Component.h"

namespace engine::views {

class NamedButton : public Component {
public:
    std::string category;
    std::string buttonName;
};

}  // namespace engine::views
