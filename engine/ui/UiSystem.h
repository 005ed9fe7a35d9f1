#pragma once
// The UI's engine-wide service: it knows the screen size, the fonts and the input queue,
// keeps the enabled canvases, lays them out, draws them into a DrawList in sorting order,
// hit-tests them, and turns the frame's touches into pointer events on UI elements.
//
// The app makes one UiSystem after the Engine and the InputQueue (all three outlive each
// other in that order) and calls `Install`, which adds, in Stage::Input after the input
// system, the layout and pointer dispatch. The drawing backend calls `Render` in
// Stage::Render with the frame's DrawList (after the board's 3D view has drawn into it).
// One UiSystem runs at a time: `Current()` names it for widgets (text layout, focus).

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/DrawList.h"

namespace engine {
class Engine;
class FontMetrics;
class InputQueue;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class InputField;

class UiSystem final : public PointerRaycaster {
public:
    UiSystem(InputQueue& input, const FontMetrics& fonts, Vec2 screenSize = {540, 960});
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* Current();

    void Install(Engine& engine);

    InputQueue& input() const { return input_; }
    const FontMetrics& fonts() const { return fonts_; }
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    // Unscaled time as of the last update, for carets.
    double time() const { return time_; }

    // Lays out every canvas (also done each frame before input and before drawing).
    void Layout();
    // Lays out and appends every canvas's commands, lowest sorting order first. Graphics
    // wholly under an opaque canvas background drawn later are left out (occlusion culling,
    // on by default): the picture is the same, the software renderer has less to paint. So
    // are graphics that cannot reach the frame or the clip they are in (clip culling): a long
    // list's entries scrolled out of sight, a page still sliding in from off the screen.
    void Render(DrawList& list);
    void SetOcclusionCulling(bool on) { occlusionCulling_ = on; }
    // Whether graphics that cannot reach a visible pixel (their DrawBounds wholly outside the
    // frame or the clips above them) are left out of the list; on by default. What shows is
    // the same either way; off, a page's off-screen text is still laid out and rasterised.
    void SetClipCulling(bool on) { clipCulling_ = on; }
    // One frame's input: layout, then pointer events.
    void ProcessInput();

    // The topmost graphic that takes touches at `screenPoint` (blockers included).
    Graphic* RaycastGraphic(Vec2 screenPoint);
    GameObject* Raycast(Vec2 screenPoint) override;

    PointerDispatcher& pointers() { return dispatcher_; }

    // The input field that receives typed text, if any.
    InputField* focused() const { return focused_.Get(); }
    void SetFocus(InputField* field);

    // Canvases drawn on their own, in drawing order (lowest first).
    std::vector<Canvas*> RootCanvasesInOrder() const;

    // Called by canvases as they are enabled and disabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    std::uint64_t NextSerial() { return ++serial_; }

private:
    InputQueue& input_;
    const FontMetrics& fonts_;
    Vec2 screenSize_;
    std::vector<Canvas*> canvases_;
    PointerDispatcher dispatcher_;
    Handle<InputField> focused_;
    double time_ = 0;
    bool occlusionCulling_ = true;
    bool clipCulling_ = true;
    std::uint64_t serial_ = 0;
    UiSystem* previous_ = nullptr;
};

}  // namespace engine::ui
