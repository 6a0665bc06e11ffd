/*
 * Builds the two scenes that carry the scene flow, each as a camera, a canvas and a component that
 * does the loading. The boot scene also creates the managers, while the loading scene adds the
 * transition star.
 */
#include "core/core_scenes.h"

#include "core/loading.h"
#include "core/scene_kit.h"
#include "core/widgets.h"

using SceneKit::Element;
using SceneKit::Label;

namespace CoreScenes {
void BuildBoot() {
    SceneKit::MainCamera();
    // Both manager templates are optional; the scene is still built without them.
    if (SceneKit::soundManagerTemplate) Instantiate(SceneKit::soundManagerTemplate).SetName("SoundManager");
    if (SceneKit::achievementsManagerTemplate) Instantiate(SceneKit::achievementsManagerTemplate).SetName("AchievementsManager");
    SceneObject& canvas = SceneKit::UICanvas("BootCanvas");
    Element(canvas, "Background", "station/hub_background", true, {}, {1920, 1080});
    Element(canvas, "Logo", "ui/logo", true, {0, 120});
    Label(canvas, "Title", "Kestrel Police", true, {0, -120}, 96);
    auto& preloader = canvas.AddComponent<Preloader>();
    // The preloader gets the spinner as its loading bar, so the element has to be made here and
    // handed over.
    preloader.loadingBar = Element(canvas, "LoadingSpinner", "ui/loading_spinner", true, {0, -330});
}

void BuildLoading() {
    ReferenceManager& refs = SceneKit::MainCamera();
    // The star is recorded against the camera's references, so the camera comes first.
    SceneKit::TransitionStar(refs);
    SceneObject& canvas = SceneKit::UICanvas("LoadingCanvas");
    SceneObject& back = Element(canvas, "Background", "", true, {}, {1920, 1080});
    Widgets::SetColor(&back, Color{0.18f, 0.44f, 0.87f, 1});
    Label(canvas, "LoadingText", "Loading...", true, {0, -200}, 72);
    auto& loading = canvas.AddComponent<LoadingScreen>();
    loading.loadingBar = Element(canvas, "LoadingSpinner", "ui/loading_spinner", true, {0, 40});
}
}  // namespace CoreScenes
