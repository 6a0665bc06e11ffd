/*
 * Fits the cell size of a grid to its rectangle. Update compares the rectangle's size and the
 * number of active cells with the values cached from the last fit and calls Fit only when one
 * differs; Fit divides the cached area by the row or column rule and writes the result to the
 * grid.
 */
#include "qzutils/grid_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "qzutils/editor_debug.h"

namespace QZUtils {

namespace {
// Looks at direct children only; an inactive child or one without a RectTransform is not a cell.
int ActiveCells(const GridLayoutGroup& grid) {
    int count = 0;
    for (Transform* child : grid.transform().Children())
        if (child->sceneObject().activeSelf() && child->sceneObject().GetComponent<RectTransform>()) ++count;
    return count;
}

// Every active layout rectangle under the grid, the grid's own included (the column rule's count).
int ActiveRects(const GridLayoutGroup& grid) {
    return static_cast<int>(grid.sceneObject().GetComponentsInChildren<RectTransform>(false).size());
}
}  // namespace

void GridFit::Update() {
    if (!grid || !rectTransform) return;
    Vector2 area = rectTransform->LocalSize();
    int cells = ActiveCells(*grid);
    // The fields start at -1, so the first Update with both references set gets past this test.
    if (area == size && cells == gridActiveChildren) return;
    // Stored before the call because Fit reads size, not the rectangle.
    size = area;
    gridActiveChildren = cells;
    Fit(cells);
}

void GridFit::Fit(int activeCells) {
    GridLayoutGroup& g = *grid;
    int k = g.constraintCount;
    // No cells or no count: nothing to divide by, keep the cells as they are.
    if (k <= 0 || activeCells <= 0) return;
    if (g.constraint == GridLayoutGroup::Constraint::FixedRowCount) {
        // Rounds up: 5 cells in 2 rows need (5 + 2 - 1) / 2 = 3 columns. At a width of 320 and a
        // spacing of 10, each is (320 - 20) / 3 = 100 wide.
        int columns = (activeCells + k - 1) / k;
        EditorDebug::Log("row size: " + std::to_string(columns));
        float width = (size.x - static_cast<float>(columns - 1) * g.spacing.x) / static_cast<float>(columns);
        float height = (size.y - g.spacing.y) / static_cast<float>(k);
        float side = std::min(width, height);
        cellSize = {side, side};
    } else if (g.constraint == GridLayoutGroup::Constraint::FixedColumnCount) {
        int rows = (ActiveRects(g) + k - 1) / k;
        float height = (size.y - static_cast<float>(rows - 1) * g.spacing.y) / static_cast<float>(rows);
        float width = (size.x - g.spacing.x) / static_cast<float>(k);
        // A cell is at most as tall as it is wide.
        if (width < height) height = width;
        cellSize = {width, height};
    } else {
        return;
    }
    g.cellSize = cellSize;
}

}  // namespace QZUtils
