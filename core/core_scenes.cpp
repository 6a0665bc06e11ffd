#include "core/core_scenes.h"

#include "core/loading.h"
#include "core/scene_kit.h"
#include "core/widgets.h"

using SceneKit::Element;
using SceneKit::Label;

namespace CoreScenes {
namespace {
SceneObject& Spinner(SceneObject& parent) {
    SceneObject& spinner = Element(parent, "LoadingSpinner", "ui/loading_star");
    return spinner;
}
}  // namespace

void BuildBoot() {
    ReferenceManager& refs = SceneKit::MainCamera();
    (void)refs;
    if (SceneKit::soundManagerTemplate) Instantiate(SceneKit::soundManagerTemplate).SetName("SoundManager");
    if (SceneKit::achievementsManagerTemplate) Instantiate(SceneKit::achievementsManagerTemplate).SetName("AchievementsManager");
    SceneObject& canvas = SceneObject::Create("BootCanvas");
    Element(canvas, "Background", "ui/boot_background");
    Element(canvas, "Logo", "ui/logo");
    auto& preloader = canvas.AddComponent<Preloader>();
    preloader.loadingBar = Spinner(canvas);
}

void BuildLoading() {
    ReferenceManager& refs = SceneKit::MainCamera();
    SceneKit::TransitionStar(refs);
    SceneObject& canvas = SceneObject::Create("LoadingCanvas");
    Element(canvas, "Background", "ui/loading_background");
    Label(canvas, "LoadingText", "Loading...");
    auto& loading = canvas.AddComponent<LoadingScreen>();
    loading.loadingBar = Spinner(canvas);
}
}  // namespace CoreScenes
