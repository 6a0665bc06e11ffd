#include "core/scene_kit.h"

#include "core/widgets.h"
#include <filesystem>

#include "engine/assets.h"
#include "engine/camera.h"

namespace SceneKit {
ReferenceManager& MainCamera() {
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform.localPosition = {0, 0, -10};
    cam.AddComponent<Camera>();
    auto& refs = cam.AddComponent<ReferenceManager>();
    refs.gameManager = gameManagerTemplate;
    return refs;
}

SceneObject& TransitionStar(ReferenceManager& refs, float clipLength) {
    SceneObject& star = SceneObject::Create("SceneChangeStar");
    Clips::Add(star, "StartScene", clipLength);
    Clips::Add(star, "ChangeScene", clipLength);
    refs.SceneChangeStar = star;
    return star;
}

SpritePtr Art(const std::string& name) {
    std::error_code ec;
    if (name.empty() || !std::filesystem::exists(Assets::Path("art/" + name + ".svg"), ec)) return nullptr;
    return Sprite::Load(name);
}

SceneObject& Element(SceneObject& parent, const std::string& name, const std::string& art, bool active) {
    SceneObject& o = SceneObject::Create(name, parent);
    if (!art.empty()) Widgets::SetSprite(&o, Art(art));
    if (!active) o.SetActive(false);
    return o;
}

SceneObject& Label(SceneObject& parent, const std::string& name, const std::string& text, bool active) {
    SceneObject& o = Element(parent, name, {}, active);
    Widgets::SetText(&o, text);
    return o;
}

SceneObject& ButtonElement(SceneObject& parent, const std::string& name, const std::string& art, std::function<void()> onClick) {
    SceneObject& o = Element(parent, name, art);
    Widgets::SetOnClick(&o, std::move(onClick));
    return o;
}
}  // namespace SceneKit
