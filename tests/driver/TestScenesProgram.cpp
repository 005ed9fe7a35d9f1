// The game with one more scene, "Empty2", which the game itself does not have: a test scene
// that brings its own hooks (a world drawn under the UI, a world view, its own `state`), so a
// driver test can load it after the board and see the app draw, press and answer for it with
// nothing in the app naming it.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "apps/quorvale/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneHooks.h"
#include "engine/core/Transform.h"
#include "engine/driver/StateProvider.h"
#include "engine/driver/WorldView.h"
#include "engine/render/DrawList.h"
#include "tests/driver/TestScenes.h"

namespace {

using namespace driver_tests::empty2;

// Scene objects show at their position's x and y, in frame pixels.
class FlatWorldView final : public engine::driver::WorldView {
public:
    std::optional<engine::Vec2> ScreenPoint(const engine::GameObject& object) const override {
        const engine::Vec3 p = object.transform().position();
        return engine::Vec2{p.x, p.y};
    }
};

// Counts the frames its scene has drawn, and answers them with the scene's own fields.
class Empty2State final : public engine::driver::StateProvider {
public:
    std::string StateJson() const override {
        return nlohmann::json{{"state", STATE}, {"screen", SCREEN}, {"framesDrawn", framesDrawn}}
            .dump();
    }
    int framesDrawn = 0;
};

void BuildEmpty2(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateObject("Empty2 World");
    engine::GameObject& marker = scene.CreateObject(MARKER);
    marker.transform().SetPosition({MARKER_X, MARKER_Y, 0});
    auto state = std::make_shared<Empty2State>();
    auto& hooks = root.AddComponent<engine::SceneHooks>();
    hooks.renderWorld = [state](engine::DrawList& frame, const engine::FontMetrics&) {
        frame.Add(engine::DrawRect{{0, 0, 540, 960}, engine::Color::Hex(BACKGROUND)});
        frame.Add(
            engine::DrawRect{{PANEL_X, PANEL_Y, PANEL_W, PANEL_H}, engine::Color::Hex(PANEL)});
        ++state->framesDrawn;
    };
    hooks.worldView = std::make_shared<FlatWorldView>();
    hooks.state = state;
}

}  // namespace

int main(int argc, char** argv) {
    return RunGame(argc, argv, [](engine::SceneRegistry& scenes, engine::views::PopupManager&) {
        scenes.Register(SCENE, BuildEmpty2);
    });
}
