#include "core/scene_kit.h"

#include <filesystem>

#include "core/widgets.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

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
    SceneObject& canvas = UICanvas("SceneChangeCanvas", 100);
    SceneObject& star = Element(canvas, "SceneChangeStar", "ui/star", true, {}, {160, 160});
    if (Image* image = star.GetComponent<Image>()) image->raycastTarget = false;
    // The star swells over the screen before a change and shrinks away after one.
    AnimationClip start("StartScene", clipLength);
    start.AddScaleKey("", 0, {16, 16, 1}).AddScaleKey("", clipLength, {0, 0, 1});
    AnimationClip change("ChangeScene", clipLength);
    change.AddScaleKey("", 0, {0, 0, 1}).AddScaleKey("", clipLength, {16, 16, 1});
    star.transform.localScale = {0, 0, 1};
    Clips::Add(star, std::move(start));
    Clips::Add(star, std::move(change));
    refs.SceneChangeStar = star;
    return star;
}

SpritePtr Art(const std::string& name) {
    std::error_code ec;
    if (name.empty() || !std::filesystem::exists(Assets::Path("art/" + name + ".svg"), ec)) return nullptr;
    return Sprite::Load(name);
}

void AddWorldSprite(SceneObject& obj, const std::string& art) {
    auto& renderer = obj.AddComponent<SpriteRenderer>();
    renderer.sprite = Art(art);
}

SceneObject& UICanvas(const std::string& name, int sortingOrder, bool active) {
    SceneObject& o = SceneObject::Create(name);
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    if (!active) o.SetActive(false);
    return o;
}

SceneObject& Element(SceneObject& parent, const std::string& name, const std::string& art, bool active, Vector2 at, Vector2 size) {
    SceneObject& o = CreateUIObject(name, parent, size.x > 0 ? size : Vector2{100, 100}, at);
    if (!art.empty()) {
        auto& image = o.AddComponent<Image>();
        image.sprite = Art(art);
        if (size.x <= 0) image.SetNativeSize();
    }
    if (!active) o.SetActive(false);
    return o;
}

SceneObject& Label(SceneObject& parent, const std::string& name, const std::string& text, bool active, Vector2 at, int fontSize,
                   Vector2 size) {
    SceneObject& o = Element(parent, name, {}, active, at, size);
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.outline = true;
    t.color = Color{0.17f, 0.18f, 0.26f, 1};
    t.outlineColor = Color::White();
    return o;
}

SceneObject& ButtonElement(SceneObject& parent, const std::string& name, const std::string& art, std::function<void()> onClick, Vector2 at,
                           Vector2 size) {
    SceneObject& o = Element(parent, name, art, true, at, size);
    Widgets::SetOnClick(&o, std::move(onClick));
    return o;
}

SceneObject& Bar(SceneObject& parent, const std::string& backName, const std::string& fillName, const std::string& backArt,
                 const std::string& fillArt, Vector2 at) {
    SceneObject& back = Element(parent, backName, backArt, true, at);
    SceneObject& fill = Element(back, fillName, fillArt);
    if (auto* rt = fill.GetComponent<RectTransform>()) rt->Stretch();
    if (auto* image = fill.GetComponent<Image>()) {
        image->type = ImageType::Filled;
        image->fillMethod = FillMethod::Horizontal;
        image->fillOrigin = FillOrigin::Left;
        image->raycastTarget = false;
    }
    return fill;
}
}  // namespace SceneKit
