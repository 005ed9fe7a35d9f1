#pragma once
// Automatic layout. Each frame a canvas's tree is laid out in four passes: sizes along x
// bottom-up, rectangles along x top-down, then the same along y (so a text's height comes
// from its final width). Layout groups place their children; fitters size their own
// element; LayoutElement overrides what an element asks for.
//
// What an element asks for on an axis is min, preferred and flexible size: a LayoutElement's
// values where it sets them (>= 0), else a layout group's totals, else the largest its
// graphics ask for (text and images), else nothing (0, 0, 0).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine::ui {

class RectTransform;

class LayoutElement : public Component {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    // Left out of its parent's layout group (placed by its own anchors).
    bool ignoreLayout = false;
};

// The element's LayoutElement, added when it has none.
LayoutElement& LayoutOf(GameObject& object);
// A fixed preferred width (no flexible share) or height, or a flexible width filling the rest.
void SetPreferredWidth(GameObject& object, float width);
void SetPreferredHeight(GameObject& object, float height);
void SetFlexibleWidth(GameObject& object);

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    // Where children sit when they take less room than there is: fractions per axis
    // (0, 0) upper left, (0.5, 0.5) middle, (1, 1) lower right.
    Vec2 childAlignment{0, 0};

    // Layout pass internals.
    virtual void CalcAlongAxis(int axis) = 0;
    virtual void SetChildrenAlongAxis(int axis) = 0;
    const LayoutSizes& totals(int axis) const { return totals_[axis]; }

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    RectTransform& OwnRect() const;
    LayoutSizes totals_[2];
};

// Children in a row (Horizontal) or a column (Vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void CalcAlongAxis(int axis) override;
    void SetChildrenAlongAxis(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    LayoutSizes ChildSizes(RectTransform& child, int axis) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size, in rows left to right, top to bottom.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalcAlongAxis(int axis) override;
    void SetChildrenAlongAxis(int axis) override;

private:
    int Columns(std::size_t count) const;
};

// Sizes its own element to what it asks for, per axis.
class ContentSizeFitter : public Component {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;
};

// Keeps its element at an aspect ratio (width / height).
class AspectRatioFitter : public Component {
public:
    enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    Mode mode = Mode::None;
    float aspectRatio = 1;
};

// What an element asks for on an axis (see the header comment).
LayoutSizes GetLayoutSizes(RectTransform& rect, int axis);

// Lays out a whole tree at once, `root` spanning `rootRect` (layout space, with a uniform
// screen scale). Used by canvases each frame and by anyone who must read rectangles right
// after changing a layout ("immediate rebuild").
void LayoutTree(RectTransform& root, Rect rootRect, float screenScale);

// Lays out the canvas tree that holds `rect` right now.
void ForceRebuildLayoutImmediate(RectTransform& rect);

}  // namespace engine::ui
