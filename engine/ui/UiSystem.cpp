/*
 * Turns the registered canvases into rectangles, draw commands and hit results by walking the
 * object tree. Layout has to come first, so Render and ProcessInput both call it themselves before
 * the drawing walk or the raycasts read any rectangle. Drawing and hit testing share
 * RootCanvasesInOrder but run opposite ways, so what is painted last is asked first. An overriding
 * canvas met inside another canvas's walk is skipped there, because it has its own turn as a root.
 * Opacity, clips and occluders are passed down the drawing walk, and focus is settled once the
 * frame's pointer events are out.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Each UiSystem remembers the one it replaced in previous_, so nested lifetimes unwind like a
// stack.
UiSystem* current = nullptr;

Canvas* OverridingCanvas(const GameObject& o) {
    auto* c = o.GetComponent<Canvas>();
    return (c != nullptr && c->enabled() && c->overrideSorting) ? c : nullptr;
}

// Starts at the parent, so the object's own group is left out; DrawNode, OccluderOf and HitNode
// deal with that one themselves. Two enabled ancestor groups of 0.5 give 0.25.
float GroupAlpha(const GameObject& o) {
    float alpha = 1;
    for (const GameObject* p = o.parent(); p != nullptr; p = p->parent()) {
        if (auto* g = p->GetComponent<CanvasGroup>(); g && g->enabled()) {
            alpha *= g->alpha;
        }
    }
    return alpha;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool Occluded(const Graphic& graphic, const DrawContext& context) {
    if (context.occluders.empty()) {
        return false;
    }
    const Rect bounds = graphic.DrawBounds();
    for (const Rect& occluder : context.occluders) {
        // One occluder has to cover the whole graphic. Two panels that each cover half of it do
        // not add up, and the graphic is drawn.
        if (Inside(bounds, occluder)) {
            return true;
        }
    }
    return false;
}

// The rectangle a root canvas paints over completely: an opaque flat panel on its own
// object, drawn with nothing fading it.
std::optional<Rect> OccluderOf(const Canvas& canvas) {
    const GameObject& o = canvas.gameObject();
    float alpha = GroupAlpha(o);
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
        alpha *= g->alpha;
    }
    // Even slightly faded, the panel lets what lies beneath show through, so it may not hide
    // anything.
    if (alpha < 1) {
        return std::nullopt;
    }
    for (const auto& component : o.components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic != nullptr && graphic->enabled() && graphic->OpaqueOverRect()) {
            return graphic->rect().screenRect();
        }
    }
    return std::nullopt;
}

// What a graphic must reach to show: the frame, narrowed by the clips above it. Widened by a
// margin, as the backend rounds clips and snaps rectangles outward to whole pixels.
constexpr float CULL_MARGIN = 2;

// Edges are rounded outward before the margin is added: x 10.4 with width 5.2 spans 10.4 to 15.6,
// so it becomes 8 to 18, a width of 10.
Rect Widened(const Rect& r) {
    const float x0 = std::floor(r.x) - CULL_MARGIN;
    const float y0 = std::floor(r.y) - CULL_MARGIN;
    const float x1 = std::ceil(r.x + r.w) + CULL_MARGIN;
    const float y1 = std::ceil(r.y + r.h) + CULL_MARGIN;
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that miss each other give size zero, not a negative one: spans 0 to 10 and 20 to
    // 30 give x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 10
    // against 10 to 20 fails.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Where drawing can still show; unbounded when clip culling is off.
struct Reach {
    // While false, CanShow accepts every graphic and DrawNode does not narrow `visible` at clips.
    bool bounded = false;
    Rect visible;
};

bool CanShow(const Graphic& graphic, const Reach& reach) {
    return !reach.bounded || Overlaps(graphic.DrawBounds(), reach.visible);
}

void DrawNode(GameObject& o, DrawContext& context, bool isRoot, const Reach& reach) {
    if (!o.activeSelf() || o.pendingDestroy()) {
        return;
    }
    if (!isRoot && OverridingCanvas(o) != nullptr) {
        return;  // drawn on its own, by its sorting order
    }
    // Siblings share one context, so this node's fade must be undone on the way out or it would
    // carry over to the nodes drawn after it.
    const float alphaBefore = context.alpha;
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
        context.alpha *= g->alpha;
    }
    // UI needs rectangles: an object without one is not UI, nor is anything below it.
    if (context.alpha > 0 && o.GetComponent<RectTransform>() != nullptr) {
        for (const auto& component : o.components()) {
            if (auto* graphic = dynamic_cast<Graphic*>(component.get());
                graphic != nullptr && graphic->enabled() && CanShow(*graphic, reach) &&
                !Occluded(*graphic, context)) {
                graphic->Draw(context);
            }
        }
        // The clip is pushed only after the object's own graphics are drawn, so it limits the
        // children and not the panel itself. HitNode follows the same rule.
        auto* clip = o.GetComponent<Clip>();
        const bool clips = clip != nullptr && clip->enabled();
        // A copy, so that narrowing for these children leaves the caller's reach intact for the
        // siblings.
        Reach inner = reach;
        if (clips) {
            const Rect clipRect = o.GetComponent<RectTransform>()->screenRect();
            context.list.PushClip(clipRect);
            if (inner.bounded) {
                inner.visible = Intersection(inner.visible, Widened(clipRect));
            }
        }
        for (const auto& child : o.children()) {
            DrawNode(*child, context, false, inner);
        }
        if (clips) {
            context.list.PopClip();
        }
    }
    context.alpha = alphaBefore;
}

// Mirrors DrawNode backwards: children before the object's own graphics, and both lists from the
// end, so the first hit is the one painted on top. A group that does not block raycasts, or is
// fully transparent, takes its whole subtree out. A point outside an enabled clip rules out the
// children, but the object's own graphics are still tested.
Graphic* HitNode(GameObject& o, Vec2 point, bool isRoot) {
    if (!o.activeSelf() || o.pendingDestroy()) {
        return nullptr;
    }
    if (!isRoot && OverridingCanvas(o) != nullptr) {
        return nullptr;
    }
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
        if (!g->blocksRaycasts || g->alpha <= 0) {
            return nullptr;
        }
    }
    auto* rt = o.GetComponent<RectTransform>();
    auto* clip = o.GetComponent<Clip>();
    const bool clipped =
        clip != nullptr && clip->enabled() && rt != nullptr && !rt->screenRect().Contains(point);
    if (!clipped) {
        // Later siblings draw on top, so they are asked first.
        const auto& children = o.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (Graphic* hit = HitNode(**it, point, false)) {
                return hit;
            }
        }
    }
    if (rt == nullptr) {
        return nullptr;
    }
    const auto& components = o.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (auto* graphic = dynamic_cast<Graphic*>(it->get());
            graphic != nullptr && graphic->enabled() && graphic->raycastTarget &&
            graphic->HitTest(point)) {
            return graphic;
        }
    }
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(InputQueue& input, const FontMetrics& fonts, Vec2 screenSize)
    : input_(input),
      fonts_(fonts),
      screenSize_(screenSize),
      dispatcher_(*this),
      previous_(current) {
    // Must come after previous_ has read the old value in the initialiser list.
    current = this;
}

UiSystem::~UiSystem() {
    // If a later UiSystem has taken over, it stays current.
    if (current == this) {
        current = previous_;
    }
}

UiSystem* UiSystem::Current() {
    return current;
}

void UiSystem::Install(Engine& engine) {
    // The callback keeps `this`, so this object must live for as long as the engine runs the
    // stage.
    engine.AddSystem(Engine::Stage::Input, [this](Engine& e) {
        time_ = e.time().unscaledTime();
        ProcessInput();
    });
}

void UiSystem::Register(Canvas& canvas) {
    // Registering twice keeps one entry; a duplicate would be laid out and drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> UiSystem::RootCanvasesInOrder() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        // A canvas needs a rectangle to lay out in (CreateCanvas gives it one).
        if (c->isActiveAndEnabled() && c->IsRoot() &&
            c->gameObject().GetComponent<RectTransform>() != nullptr) {
            roots.push_back(c);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        // Equal sorting orders fall back to the serial, lower first, so the order does not depend
        // on when canvases were registered.
        return a->serial() < b->serial();
    });
    return roots;
}

void UiSystem::Layout() {
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled() || c->gameObject().GetComponent<RectTransform>() == nullptr) {
            continue;
        }
        // Only canvases with no Canvas on any ancestor, enabled or not, start a layout; the others
        // belong to the tree of the one above.
        bool top = true;
        for (GameObject* o = c->gameObject().parent(); o != nullptr && top; o = o->parent()) {
            top = o->GetComponent<Canvas>() == nullptr;
        }
        if (top) {
            // The tree is laid out in canvas units: a 540 by 960 screen at scale 2 gives 270 by
            // 480. A zero or negative factor counts as 1, which also avoids dividing by zero.
            const float scale = c->scaleFactor > 0 ? c->scaleFactor : 1;
            LayoutTree(c->rect(), {0, 0, screenSize_.x / scale, screenSize_.y / scale}, scale);
        }
    }
}

void UiSystem::Render(DrawList& list) {
    Layout();
    const auto roots = RootCanvasesInOrder();
    Reach frame;
    frame.bounded = clipCulling_;
    frame.visible = Widened({0, 0, screenSize_.x, screenSize_.y});
    // What each canvas must skip: the opaque rectangles of the canvases drawn after it.
    std::vector<std::vector<Rect>> hidden(roots.size());
    std::vector<Rect> above;
    // Goes from the topmost canvas down, and stores the list before adding the canvas's own panel,
    // so a panel never hides its own content. With three roots and only the top one opaque, the
    // lower two get its rectangle and the top one gets none.
    for (std::size_t i = roots.size(); i-- > 0;) {
        hidden[i] = above;
        if (auto occluder = occlusionCulling_ ? OccluderOf(*roots[i]) : std::nullopt) {
            above.push_back(*occluder);
        }
    }
    for (std::size_t i = 0; i < roots.size(); ++i) {
        // Begins with the fade of the ancestors only. DrawNode applies the root's own group, and
        // counting it here too would turn 0.5 into 0.25.
        DrawContext context{list, fonts_, GroupAlpha(roots[i]->gameObject()), time_,
                            std::move(hidden[i])};
        DrawNode(roots[i]->gameObject(), context, true, frame);
    }
}

Graphic* UiSystem::RaycastGraphic(Vec2 screenPoint) {
    const auto roots = RootCanvasesInOrder();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        // HitNode sees groups from the root downward, so a fully faded ancestor above it has to be
        // checked here.
        if (GroupAlpha((*it)->gameObject()) <= 0) {
            continue;
        }
        if (Graphic* hit = HitNode((*it)->gameObject(), screenPoint, true)) {
            return hit;
        }
    }
    return nullptr;
}

GameObject* UiSystem::Raycast(Vec2 screenPoint) {
    Graphic* hit = RaycastGraphic(screenPoint);
    return hit != nullptr ? &hit->gameObject() : nullptr;
}

void UiSystem::SetFocus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) {
        return;
    }
    // Switched before the callbacks run, so focused() already gives the new field inside
    // OnFocusLost.
    focused_ = Handle<InputField>(field);
    if (old != nullptr) {
        old->OnFocusLost();
    }
    if (field != nullptr) {
        field->OnFocusGained();
    }
}

void UiSystem::ProcessInput() {
    Layout();
    // Comparing counts shows whether a press came in this frame; lastPressHandler alone could date
    // from an earlier one.
    const std::uint64_t pressesBefore = dispatcher_.pressCount();
    dispatcher_.Process(input_);
    // A press anywhere but on the focused field ends its editing.
    if (InputField* field = focused(); field != nullptr) {
        if (dispatcher_.pressCount() != pressesBefore &&
            dispatcher_.lastPressHandler() != &field->gameObject()) {
            SetFocus(nullptr);
        } else if (!field->isActiveAndEnabled()) {
            SetFocus(nullptr);
        }
    }
}

}  // namespace engine::ui
