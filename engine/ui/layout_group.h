#pragma once
// Layout groups place their active children in a row, a column or a grid, in sibling order,
// whenever anyone reads a rectangle, so the layout follows children added, removed, shown or
// hidden. Children are anchored at the group's top left and keep their own size (a grid gives
// each its cell size). With fitWidth / fitHeight the group sizes itself to hold its children,
// as a scrolling list's content does.
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitWidth = false;
    bool fitHeight = false;

    // Places the children now (reading any rectangle does this on its own).
    void ApplyLayout();

protected:
    struct Placement {
        Vector2 topLeft;
        Vector2 size;
    };
    // Lays the children out in a block from (0, 0) downwards; answers the block's size.
    virtual Vector2 Arrange(const std::vector<RectTransform*>& children, float innerWidth, std::vector<Placement>& out) const = 0;

private:
    bool applying = false;
    // Laid out every frame: the lists keep their room.
    std::vector<RectTransform*> children;
    std::vector<Placement> places;
};

// One row (HorizontalLayoutGroup) or one column (VerticalLayoutGroup).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool horizontal) : isHorizontal(horizontal) {}
    Vector2 Arrange(const std::vector<RectTransform*>& children, float innerWidth, std::vector<Placement>& out) const override;

private:
    bool isHorizontal;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Cells filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

protected:
    Vector2 Arrange(const std::vector<RectTransform*>& children, float innerWidth, std::vector<Placement>& out) const override;
};
