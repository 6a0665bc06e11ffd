/*
 * Places the active children of a group by writing their anchors, sizes and positions. ApplyLayout
 * collects the children, and the subclass's Arrange adds one Placement for each, measured from the
 * block's top left with y down. The group is then resized if asked, and the block is aligned
 * inside it. Placements are matched to children by index, so Arrange must add them in the same
 * order.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"

namespace {
// 0 for left / upper, 0.5 for centre / middle, 1 for right / lower.
float AlignX(TextAnchor a) {
    // Relies on the anchors being numbered row by row, three to a row: value 5 is column 2, row 1,
    // giving 1 across and 0.5 down.
    int column = static_cast<int>(a) % 3;
    return column * 0.5f;
}
float AlignY(TextAnchor a) {
    int row = static_cast<int>(a) / 3;
    return row * 0.5f;
}
}  // namespace

void LayoutGroup::ApplyLayout() {
    // Reading our own size below would come back here.
    if (applying) return;
    applying = true;
    auto* self = GetComponent<RectTransform>();
    children.clear();
    for (Transform* t : transform().Children())
        if (t->sceneObject().activeSelf())
            if (auto* rt = t->sceneObject().GetComponent<RectTransform>()) children.push_back(rt);
    if (self) {
        Vector2 size = self->LocalSize();
        places.clear();
        // The inner width comes from the size before any fitting, so a flexible grid wraps to the
        // width the group had on entry.
        Vector2 block = Arrange(children, size.x - padding.left - padding.right, places);
        Vector2 wanted{block.x + padding.left + padding.right, block.y + padding.top + padding.bottom};
        if (fitWidth || fitHeight) {
            self->SetSize({fitWidth ? wanted.x : size.x, fitHeight ? wanted.y : size.y});
            size = self->LocalSize();
        }
        // wanted already includes the padding, so only spare room is shared out. In a width of
        // 500, a block of 300 with padding 10 on both sides leaves 180, and centring starts it at
        // 100.
        float offsetX = padding.left + (size.x - wanted.x) * AlignX(childAlignment);
        float offsetY = padding.top + (size.y - wanted.y) * AlignY(childAlignment);
        for (size_t i = 0; i < children.size(); ++i) {
            RectTransform& c = *children[i];
            const Placement& p = places[i];
            c.anchorMin = c.anchorMax = {0, 1};
            c.sizeDelta = p.size;
            // The position is that of the child's pivot, with y negated because placements run
            // downwards. A 100 x 40 child with a centred pivot, placed at (110, 0) with no offset,
            // gets (160, -20).
            c.anchoredPosition = {offsetX + p.topLeft.x + p.size.x * c.pivot.x, -(offsetY + p.topLeft.y + p.size.y * (1 - c.pivot.y))};
        }
    }
    applying = false;
}

Vector2 HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children, float /*innerWidth*/,
                                                 std::vector<Placement>& out) const {
    // Children keep their size; the row (column) is as tall (wide) as its largest child and
    // each child is aligned across it as the group's alignment says.
    float along = 0, across = 0;
    // The largest cross size must be known before any child can be aligned against it, hence two
    // passes.
    for (auto* c : children) {
        Vector2 s = c->sizeDelta;
        across = std::max(across, isHorizontal ? s.y : s.x);
    }
    float alignAcross = isHorizontal ? AlignY(childAlignment) : AlignX(childAlignment);
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 s = children[i]->sizeDelta;
        // Spacing goes between children only: three of width 100 with spacing 10 start at 0, 110
        // and 220, and the row is 320 long.
        if (i > 0) along += spacing;
        if (isHorizontal) out.push_back({{along, (across - s.y) * alignAcross}, s});
        else out.push_back({{(across - s.x) * alignAcross, along}, s});
        along += isHorizontal ? s.x : s.y;
    }
    return isHorizontal ? Vector2{along, across} : Vector2{across, along};
}

Vector2 GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, float innerWidth, std::vector<Placement>& out) const {
    int n = static_cast<int>(children.size());
    // An empty group stops here; otherwise columns would be capped to 0 below and then divided by.
    if (n == 0) return {};
    int columns = 1;
    // A fixed row count rounds the columns up: 7 children in 3 rows need 3 columns. A flexible
    // grid adds one spacing to the width because the last cell has none after it: 320 with cells
    // of 100 and spacing 10 gives 330 / 110 = 3, and the extra 0.001 keeps such an exact fit from
    // rounding down to 2.
    if (constraint == Constraint::FixedColumnCount) columns = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount) columns = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    else if (cellSize.x + spacing.x > 0)
        columns = std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    // Capped so the block is no wider than the cells used, which matters when it is aligned or
    // fitted.
    columns = std::min(columns, n);
    int rows = (n + columns - 1) / columns;
    for (int i = 0; i < n; ++i) {
        int col = i % columns, row = i / columns;
        out.push_back({{col * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y)}, cellSize});
    }
    return {columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
}
