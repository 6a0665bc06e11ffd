#pragma once
// A child's touches on the CCTV scene, worked out from what is on screen: the dots of the digit
// showing, the camera slider and the view the missing dog is in. Shared by the scene's tests and
// the play-through.
#include <gtest/gtest.h>

#include <vector>

#include "engine/harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "minigames/cctv/cctv_number.h"
#include "minigames/cctv/level_manager_cctv.h"

namespace CctvTouches {
inline LevelManager_CCTV& Level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_CCTV>(); }
// The digit showing on the pad, or none once the code is traced.
inline CCTV_Number* Current() { return Level().ThisCode.empty() ? nullptr : Level().ThisCode.front()->GetComponent<CCTV_Number>(); }
inline std::vector<Vector2> Points(const CCTV_Number& n) {
    std::vector<Vector2> out;
    for (auto& c : n.colliders)
        if (c && c->sceneObject().activeInHierarchy()) out.push_back(Vector2(c->transform().Position()));
    return out;
}
// The finger down on the first point and through the rest, in the order given, then up.
inline void Trace(Harness& h, const std::vector<Vector2>& points) {
    h.PressWorld(points.front());
    for (size_t i = 1; i < points.size(); ++i) h.DragToWorld(points[i], 0.05f);
    h.Step();
    h.Release();
}
// Traces every digit of the code in turn, waiting for each to light up; answers how many.
inline int TraceCode(Harness& h) {
    int traced = 0;
    for (int guard = 0; guard < 8 && Current(); ++guard) {
        CCTV_Number* n = Current();
        Trace(h, Points(*n));
        if (!h.RunUntil([&] { return Current() != n; }, 3)) break;
        ++traced;
    }
    return traced;
}
// The view (0 to 4) the dog stands in, or -1 before it is hidden there.
inline int ObjectiveView() {
    auto& level = Level();
    const Ref<SceneObject>* cams[] = {&level.Camera1, &level.Camera2, &level.Camera3, &level.Camera4, &level.Camera5};
    for (int i = 0; i < 5; ++i)
        if (*cams[i] && (*cams[i])->transform.Find("Objective")) return i;
    return -1;
}
// The camera slider is up and the dog is somewhere on the views.
inline bool Searching() { return SceneObject::Find("CameraSlider") && ObjectiveView() >= 0; }
// Drags the slider's knob to the middle of a view's stop.
inline void SlideTo(Harness& h, int view) {
    SceneObject* track = SceneObject::Find("CameraSlider");
    ASSERT_NE(track, nullptr);
    const Rect r = track->GetComponent<RectTransform>()->ScreenRect();
    // The fifth camera is at the very end: past it, the knob stops there.
    const float x = view >= 4 ? r.x + r.width + 60 : r.x + r.width * (static_cast<float>(view) + 0.5f) / 4;
    ASSERT_TRUE(h.Press("CameraKnob"));
    h.DragToScreen({x, r.y + r.height / 2}, 0.3f);
    h.Release();
    h.Step();
}
}  // namespace CctvTouches
