#pragma once
// Sizes a grid's cells so its active cells fill an area, whenever the area's size or the number
// of cells changes. Only the fixed-rows and fixed-columns constraints are fitted.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

class GridLayoutGroup;
class RectTransform;

namespace QZUtils {

class GridFit : public Component {
public:
    Ref<GridLayoutGroup> grid;
    Ref<RectTransform> rectTransform;  // the area to fill

    void Update() override;

    int gridActiveChildren = -1;
    Vector2 size{-1, -1};
    Vector2 cellSize;

private:
    void Fit(int activeCells);
};

}  // namespace QZUtils
