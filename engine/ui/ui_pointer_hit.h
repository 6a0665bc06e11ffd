#pragma once
// Finds the interface element under the pointer: canvases from the top (highest sortingOrder),
// and within one the last drawn element first. The touch goes to the nearest object from the
// element up to its canvas that handles touches (overrides a touch hook), so a tap on a
// button's picture or label reaches the button; with no handler it stops at the element, which
// still hides the world below it.
#include <vector>

#include "engine/pointer_hit.h"
#include "engine/ui/canvas.h"

class UiPointerHit : public PointerHitProvider {
public:
    int HitPriority() const override { return 0; }
    SceneObject* HitTest(Vector2 screenPoint) override;
    bool CentreOf(const SceneObject& object, Vector2& screenPoint) override;

private:
    // Kept from call to call, so a held finger allocates nothing.
    std::vector<Canvas*> canvases;
    std::vector<UIDrawItem> items;
};
