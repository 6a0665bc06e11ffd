#pragma once
// A digit of the unlock code: a shape of touch points the finger passes over, in any order, on
// the drawing pad. When the last point is passed the digit fades in, its icon lights up in the
// code display and the next digit appears.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class Facepaint_Creator;
class Image;
class CCTV_Number;

// A touch point of a digit shape (a child of the shape, with a touch area).
class CCTV_Collider : public Component {
public:
    bool isLast = false, isFirst = false;

    void OnTouchOver() override;
};

class CCTV_Number : public Component {
public:
    Ref<Facepaint_Creator> creator;
    Ref<SceneObject> thisNumberIcon;
    std::vector<Ref<CCTV_Collider>> colliders;  // the points still to pass
    Ref<Image> thisNumber;

    void ChangeFillRate(CCTV_Collider& col);
    void EnableNextCollider(CCTV_Collider& col);

private:
    Routine FinishNumber();
    bool finishing = false;
};
