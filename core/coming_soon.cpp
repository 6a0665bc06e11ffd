#include "core/coming_soon.h"

#include "audio/sound_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/log.h"
#include "engine/ui/image.h"

namespace {
constexpr const char* kCardName = "ComingSoonCard";
// The scene's card, open or closed; it goes with its scene.
Ref<SceneObject> current;
// Above every screen and popup of the scene, below the transition star.
constexpr int kCardOrder = 60;
}  // namespace

void ComingSoonCard::OnEnable() {
    // The activity's name first, then the news.
    SceneKit::Say(*this, introLine);
    SceneKit::Say(*this, comingSoonLine);
}

void ComingSoonCard::Close() {
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), SceneKit::sounds.click);
    sceneObject().SetActive(false);
}

namespace ComingSoon {
bool OpenIfNotBuilt(const std::string& scene) {
    const Activity* activity = Activities::ByScene(scene);
    if (!activity || Activities::Built(*activity)) return false;
    Log::Info("ComingSoon: \"{}\" is not built yet", scene);
    Open(*activity);
    return true;
}

SceneObject& Open(const Activity& activity) {
    // One card a scene, filled for the activity asked for.
    if (current) Destroy(*current);
    using SceneKit::Element;
    using SceneKit::Label;
    SceneObject& card = SceneKit::UICanvas(kCardName, kCardOrder, false);
    // A dim layer that takes every tap meant for what is under the card.
    Element(card, "ComingSoonBlackout", {}, true, {}, {4000, 4000}).AddComponent<Image>().color = {0, 0, 0, 0.55f};
    SceneObject& panel = Element(card, "ComingSoonPanel", "ui/panel", true, {}, {900, 640});
    if (auto* image = panel.GetComponent<Image>()) image->type = ImageType::Sliced;
    SceneObject& picture = Element(panel, "ComingSoonPicture", activity.mapIcon, true, {0, 110}, {240, 240});
    if (auto* image = picture.GetComponent<Image>()) image->preserveAspect = true;
    Label(panel, "ComingSoonTitle", activity.title, true, {0, 270}, 64, {800, 90});
    Label(panel, "ComingSoonText", "Coming soon!", true, {0, -80}, 72, {800, 100});
    auto& component = card.AddComponent<ComingSoonCard>();
    card.AddComponent<AudioSource>();
    component.introLine = SceneKit::Voice(activity.introLine);
    component.comingSoonLine = SceneKit::Voice("coming_soon");
    Ref<ComingSoonCard> handler = component;
    SceneKit::ButtonElement(panel, "ComingSoonClose", "ui/button_close",
                            [handler] {
                                if (handler) handler->Close();
                            },
                            {0, -230}, {170, 170});
    current = card;
    card.SetActive(true);
    return card;
}

bool CloseIfOpen() {
    ComingSoonCard* card = current && current->activeInHierarchy() ? current->GetComponent<ComingSoonCard>() : nullptr;
    if (card) card->Close();
    return card != nullptr;
}
}  // namespace ComingSoon
