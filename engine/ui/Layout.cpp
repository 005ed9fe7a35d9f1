/*
 * Lays out a tree of rectangles one axis at a time, x completely before y, so that heights can
 * depend on final widths. For each axis CalcPass collects sizes from the leaves up into the
 * groups' totals_, then SetPass hands out space from the root down: groups, fitters and aspect
 * fitters write anchors and size deltas, and ComputeAxis turns them into layout rectangles.
 * ScreenPass finally maps these to the screen. LayoutTree runs the whole sequence, and
 * ForceRebuildLayoutImmediate starts it from an element's topmost canvas.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

LayoutElement& LayoutOf(GameObject& object) {
    if (auto* element = object.GetComponent<LayoutElement>()) {
        return *element;
    }
    return object.AddComponent<LayoutElement>();
}

void SetPreferredWidth(GameObject& object, float width) {
    LayoutElement& element = LayoutOf(object);
    element.preferredWidth = width;
    // Zero is a real value here, while a negative one means unset: the element takes no surplus,
    // unless its parent group forces expansion.
    element.flexibleWidth = 0;
}

void SetPreferredHeight(GameObject& object, float height) {
    // Unlike the width setter, this leaves the flexible size as it was.
    LayoutOf(object).preferredHeight = height;
}

void SetFlexibleWidth(GameObject& object) {
    LayoutElement& element = LayoutOf(object);
    element.flexibleWidth = 1;
    // Preferred 0 keeps the content's own width out of the sum, so children set this way share the
    // surplus evenly, except where a minimum holds one wider.
    element.preferredWidth = 0;
}
namespace {

float RectSize(const RectTransform& rt, int axis) {
    return axis == 0 ? rt.layoutRect().w : rt.layoutRect().h;
}

float RectMin(const RectTransform& rt, int axis) {
    return axis == 0 ? rt.layoutRect().x : rt.layoutRect().y;
}

// Checking the object's own flag is enough, because the passes come down from the root and do not
// enter an inactive parent.
bool Live(const GameObject& o) {
    return o.activeSelf() && !o.pendingDestroy();
}

// Children go first, since a group's CalcAlongAxis reads the totals of groups nested in it.
void CalcPass(RectTransform& rt, int axis) {
    for (const auto& child : rt.gameObject().children()) {
        if (Live(*child)) {
            if (auto* crt = child->GetComponent<RectTransform>()) {
                CalcPass(*crt, axis);
            }
        }
    }
    if (auto* group = rt.gameObject().GetComponent<LayoutGroup>(); group && group->enabled()) {
        group->CalcAlongAxis(axis);
    }
}

void ApplyFitter(RectTransform& rt, int axis) {
    auto* fitter = rt.gameObject().GetComponent<ContentSizeFitter>();
    if (fitter == nullptr || !fitter->enabled()) {
        return;
    }
    const auto fit = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
    if (fit == ContentSizeFitter::Fit::Unconstrained) {
        return;
    }
    // Reads the totals left by CalcPass, which must have run for this axis.
    const LayoutSizes sizes = GetLayoutSizes(rt, axis);
    const float size = fit == ContentSizeFitter::Fit::MinSize ? sizes.min : sizes.preferred;
    // The fitter owns the size: the anchors meet so the size delta is the size.
    SetAxis(rt.anchorMax, axis, AxisOf(rt.anchorMin, axis));
    SetAxis(rt.sizeDelta, axis, size);
}

void SetPass(RectTransform& rt, int axis, float parentMin, float parentSize, bool root);

// The aspect fitter needs both of the parent's extents, known only in the y pass; when it
// changes a width, the x pass of that subtree runs again.
void ApplyAspect(RectTransform& rt, float parentMinY, float parentSizeY) {
    auto* fitter = rt.gameObject().GetComponent<AspectRatioFitter>();
    if (fitter == nullptr || !fitter->enabled() || fitter->mode == AspectRatioFitter::Mode::None ||
        fitter->aspectRatio <= 0) {
        return;
    }
    const float ratio = fitter->aspectRatio;
    RectTransform* parent = rt.parentRect();
    const float parentW = parent != nullptr ? parent->layoutRect().w : rt.layoutRect().w;
    const float parentX = parent != nullptr ? parent->layoutRect().x : rt.layoutRect().x;
    switch (fitter->mode) {
        case AspectRatioFitter::Mode::WidthControlsHeight:
            rt.anchorMax.y = rt.anchorMin.y;
            // The x pass is done, so the width is final: 200 wide at ratio 2 gives height 100. No
            // width changes, so the x pass need not run again.
            rt.sizeDelta.y = rt.layoutRect().w / ratio;
            return;
        case AspectRatioFitter::Mode::HeightControlsWidth: {
            // SetPass resolves y only after this function returns, so the height is computed early
            // to derive the width from it.
            rt.ComputeAxis(1, parentMinY, parentSizeY);
            rt.anchorMax.x = rt.anchorMin.x;
            rt.sizeDelta.x = rt.layoutRect().h * ratio;
            break;
        }
        case AspectRatioFitter::Mode::FitInParent:
        case AspectRatioFitter::Mode::EnvelopeParent: {
            float w = parentW;
            float h = parentW / ratio;
            const bool fit = fitter->mode == AspectRatioFitter::Mode::FitInParent;
            // Starts from the parent's full width and switches to its full height if that misses
            // the goal. In a 400 by 100 parent at ratio 2 the first try is 400 by 200: fitting
            // changes it to 200 by 100, enveloping keeps it.
            if (fit ? h > parentSizeY : h < parentSizeY) {
                h = parentSizeY;
                w = parentSizeY * ratio;
            }
            rt.anchorMin = {0.5f, 0.5f};
            rt.anchorMax = {0.5f, 0.5f};
            rt.anchoredPosition = {0, 0};
            rt.sizeDelta = {w, h};
            break;
        }
        case AspectRatioFitter::Mode::None:
            return;
    }
    // The new width invalidates x for the subtree, so its sizes are gathered and set again. Axis 0
    // does not call ApplyAspect, so this cannot loop.
    CalcPass(rt, 0);
    SetPass(rt, 0, parentX, parentW, false);
}

void SetPass(RectTransform& rt, int axis, float parentMin, float parentSize, bool root) {
    // The root skips this step because LayoutTree has already resolved its rectangle; the zeros
    // passed for its parent go unused.
    if (!root) {
        ApplyFitter(rt, axis);
        if (axis == 1) {
            ApplyAspect(rt, parentMin, parentSize);
        }
        // Comes after the fitters, which change the anchors and size delta it resolves.
        rt.ComputeAxis(axis, parentMin, parentSize);
    }
    // Places the children before the loop below visits them, as each child's ComputeAxis needs the
    // values the group writes. A fitter on a child runs later and can replace the size given here.
    if (auto* group = rt.gameObject().GetComponent<LayoutGroup>(); group && group->enabled()) {
        group->SetChildrenAlongAxis(axis);
    }
    const float min = RectMin(rt, axis);
    const float size = RectSize(rt, axis);
    for (const auto& child : rt.gameObject().children()) {
        if (Live(*child)) {
            if (auto* crt = child->GetComponent<RectTransform>()) {
                SetPass(*crt, axis, min, size, false);
            }
        }
    }
}

void ScreenPass(RectTransform& rt, const AxisMapping& x, const AxisMapping& y) {
    rt.ComputeScreen(x, y);
    // The element's own scale and origin become the mapping for its children, so its scale carries
    // down the subtree.
    const Vec2 scale = rt.screenScale();
    const Vec2 origin = rt.LayoutToScreen({0, 0});
    const AxisMapping cx{scale.x, origin.x};
    const AxisMapping cy{scale.y, origin.y};
    for (const auto& child : rt.gameObject().children()) {
        if (Live(*child)) {
            if (auto* crt = child->GetComponent<RectTransform>()) {
                ScreenPass(*crt, cx, cy);
            }
        }
    }
}

}  // namespace

// An enabled group decides alone; otherwise the largest request among the enabled graphics counts.
// A LayoutElement then overrides single values, where negative means keep. A text preferring 80
// with minWidth 100 ends with min and preferred both 100.
LayoutSizes GetLayoutSizes(RectTransform& rect, int axis) {
    LayoutSizes sizes;
    bool found = false;
    if (auto* group = rect.gameObject().GetComponent<LayoutGroup>(); group && group->enabled()) {
        sizes = group->totals(axis);
        found = true;
    } else {
        for (Graphic* g : rect.gameObject().GetComponents<Graphic>()) {
            if (!g->enabled()) {
                continue;
            }
            const float pref = g->PreferredSize(axis);
            if (pref >= 0) {
                sizes.preferred = found ? std::max(sizes.preferred, pref) : pref;
                sizes.min = std::max(sizes.min, std::max(0.0f, g->MinSize(axis)));
                found = true;
            }
        }
    }
    if (auto* element = rect.gameObject().GetComponent<LayoutElement>();
        element && element->enabled()) {
        const float min = axis == 0 ? element->minWidth : element->minHeight;
        const float pref = axis == 0 ? element->preferredWidth : element->preferredHeight;
        const float flex = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        if (min >= 0)
            sizes.min = min;
        if (pref >= 0)
            sizes.preferred = pref;
        if (flex >= 0)
            sizes.flexible = flex;
    }
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

RectTransform& LayoutGroup::OwnRect() const {
    return *gameObject().GetComponent<RectTransform>();
}

// Both the Calc and the Set step take their children from here, so the totals and the placement
// cover the same list in the same order.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& child : gameObject().children()) {
        if (!Live(*child)) {
            continue;
        }
        auto* rt = child->GetComponent<RectTransform>();
        if (rt == nullptr) {
            continue;
        }
        if (auto* e = child->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) {
            continue;
        }
        out.push_back(rt);
    }
    return out;
}

// Alignment 0 is the start, 0.5 the middle and 1 the end. With size 200, padding 10 on both sides
// and 100 required, the surplus is 80 and the middle starts at 50. Content that is too large gives
// a negative surplus and can start before the padding.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const float padStart = axis == 0 ? padding.left : padding.top;
    const float padTotal = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const float available = RectSize(OwnRect(), axis);
    const float surplus = available - (requiredWithoutPadding + padTotal);
    return padStart + surplus * AxisOf(childAlignment, axis);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes s;
    if (!control) {
        // An uncontrolled child counts with the size it has, which can neither shrink nor grow.
        s.min = s.preferred = AxisOf(child.sizeDelta, axis);
    } else {
        s = GetLayoutSizes(child, axis);
    }
    if (expand) {
        s.flexible = std::max(s.flexible, 1.0f);
    }
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float padTotal = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    // True when this axis runs across the stacking direction: heights in a row, widths in a
    // column. There the largest child counts instead of the sum.
    const bool alongOther = vertical_ != (axis == 1);
    LayoutSizes total{padTotal, padTotal, 0};
    const auto children = LayoutChildren();
    for (RectTransform* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        if (alongOther) {
            total.min = std::max(s.min + padTotal, total.min);
            total.preferred = std::max(s.preferred + padTotal, total.preferred);
            total.flexible = std::max(s.flexible, total.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    if (!alongOther && !children.empty()) {
        // The loop added a gap after each child, one too many: three children of 50 with spacing
        // 10 make 180, corrected to 170.
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    totals_[axis] = total;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform& own = OwnRect();
    const float size = RectSize(own, axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool alongOther = vertical_ != (axis == 1);
    const float padStart = axis == 0 ? padding.left : padding.top;
    const float padTotal = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const auto children = LayoutChildren();
    const float alignment = AxisOf(childAlignment, axis);
    if (alongOther) {
        const float inner = size - padTotal;
        for (RectTransform* child : children) {
            const LayoutSizes s = ChildSizes(*child, axis);
            // The child takes the inner size within its limits. With size 200 and padding 20 in
            // total, a child of min 50 and preferred 100 gets 100, or 180 if flexible. The clamp
            // needs min not above preferred, which ChildSizes ensures.
            const float required =
                std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                child->SetInsetAndSize(axis, start, required);
            } else {
                const float own_size = AxisOf(child->sizeDelta, axis);
                // An uncontrolled child keeps its size and is aligned inside the slot it was
                // granted.
                child->SetInsetAndSize(axis, start + (required - own_size) * alignment, own_size);
            }
            child->drivenSize[axis] = control;
        }
        return;
    }
    const LayoutSizes& total = totals_[axis];
    float pos = padStart;
    float flexMultiplier = 0;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0) {
            // The total includes padding, which StartOffset adds itself, so it is taken out here.
            pos = StartOffset(axis, total.preferred - padTotal);
        } else {
            // A surplus of 60 over flexible sizes 1 and 2 gives a multiplier of 20, so the
            // children grow by 20 and 40.
            flexMultiplier = surplus / total.flexible;
        }
    }
    float minMaxLerp = 0;
    if (total.min != total.preferred) {
        // Too little room places all children equally far between min and preferred: size 150 with
        // totals 100 and 200 gives 0.5, so a child of 40 to 80 gets 60. The check above avoids
        // dividing by zero.
        minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        const float childSize =
            s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexMultiplier;
        if (control) {
            child->SetInsetAndSize(axis, pos, childSize);
        } else {
            const float own_size = AxisOf(child->sizeDelta, axis);
            child->SetInsetAndSize(axis, pos + (childSize - own_size) * alignment, own_size);
        }
        child->drivenSize[axis] = control;
        // Advances by the granted slot, even if an uncontrolled child is smaller or larger than
        // it.
        pos += childSize + spacing;
    }
}

int GridLayoutGroup::Columns(std::size_t count) const {
    const int n = static_cast<int>(count);
    if (constraint == Constraint::FixedColumnCount) {
        return std::max(1, constraintCount);
    }
    if (constraint == Constraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Rounds up so that the last column may be partly filled: 7 children in 3 rows need 3
        // columns.
        return std::max(1, (n + rows - 1) / rows);
    }
    const float width = OwnRect().layoutRect().w - padding.left - padding.right;
    // The last column needs no gap, so one is added to the width: 320 with cells of 100 and gaps
    // of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a column that just
    // fits.
    return std::max(
        1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

void GridLayoutGroup::CalcAlongAxis(int axis) {
    const std::size_t count = LayoutChildren().size();
    const int cols = Columns(count);
    const int n = static_cast<int>(count);
    // Across, only columns in use count, with at least one; down, rows round up, so 7 children in
    // 3 columns take 3 rows.
    const int lines = axis == 0 ? std::min(cols, std::max(n, 1)) : (n + cols - 1) / cols;
    const float cell = AxisOf(cellSize, axis);
    const float gap = AxisOf(spacing, axis);
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const float pref =
        pad + static_cast<float>(lines) * cell + static_cast<float>(std::max(0, lines - 1)) * gap;
    // The minimum width is a single column, while the height cannot go below its full row count.
    totals_[axis] = {axis == 0 ? pad + cell : pref, pref, 0};
}

void GridLayoutGroup::SetChildrenAlongAxis(int axis) {
    const auto children = LayoutChildren();
    const int cols = Columns(children.size());
    const int n = static_cast<int>(children.size());
    const int rows = (n + cols - 1) / std::max(cols, 1);
    const int usedCols = std::min(cols, std::max(n, 1));
    const float cell = AxisOf(cellSize, axis);
    const float gap = AxisOf(spacing, axis);
    const int lines = axis == 0 ? usedCols : rows;
    const float required =
        static_cast<float>(lines) * cell + static_cast<float>(std::max(0, lines - 1)) * gap;
    const float start = StartOffset(axis, required);
    for (int i = 0; i < n; ++i) {
        // Fills row by row: with 3 columns, child 4 lands in column 1 of row 1, all counted from
        // zero.
        const int index = axis == 0 ? i % cols : i / cols;
        children[static_cast<std::size_t>(i)]->SetInsetAndSize(
            axis, start + static_cast<float>(index) * (cell + gap), cell);
        children[static_cast<std::size_t>(i)]->drivenSize[axis] = true;
    }
}

void LayoutTree(RectTransform& root, Rect rootRect, float screenScale) {
    // The root's rectangle is given: it is made to span exactly that.
    root.anchorMin = {0, 0};
    root.anchorMax = {0, 0};
    root.pivot = {0, 0};
    root.anchoredPosition = {rootRect.x, rootRect.y};
    root.sizeDelta = {rootRect.w, rootRect.h};
    // With anchors and pivot at zero, a parent of no size is enough: position and size delta alone
    // give the rectangle.
    root.ComputeAxis(0, 0, 0);
    root.ComputeAxis(1, 0, 0);
    // The y round must not start earlier; a grid, for one, derives its row count from the width
    // settled in the x round.
    for (int axis = 0; axis < 2; ++axis) {
        CalcPass(root, axis);
        SetPass(root, axis, 0, 0, true);
    }
    ScreenPass(root, {screenScale, 0}, {screenScale, 0});
}

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    // The top canvas above `rect` lays out its whole tree: sizes flow both ways.
    Canvas* top = nullptr;
    // The climb goes on after a match, so the last canvas found is the outermost one.
    for (GameObject* o = &rect.gameObject(); o != nullptr; o = o->parent()) {
        if (auto* c = o->GetComponent<Canvas>()) {
            top = c;
        }
    }
    if (top == nullptr) {
        return;
    }
    RectTransform& root = top->rect();
    // Reuses the canvas's current rectangle and scale, so the root keeps its size and only what
    // lies below is laid out anew.
    LayoutTree(root, root.layoutRect(), top->scaleFactor);
}

}  // namespace engine::ui
