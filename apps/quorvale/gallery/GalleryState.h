#pragma once
// The gallery's part of the driver's `state`: `viewStack` (the gallery's views, bottom
// first) and `screen` (the top view's name), read from the navigator of the loaded gallery
// scene; nothing while another scene runs. The engine must outlive it.

#include <string>

#include "engine/driver/StateProvider.h"

namespace engine {
class Engine;
}

namespace gallery {

class GalleryState final : public engine::driver::StateProvider {
public:
    explicit GalleryState(const engine::Engine& engine) : engine_(engine) {}
    std::string StateJson() const override;

private:
    const engine::Engine& engine_;
};

}  // namespace gallery
