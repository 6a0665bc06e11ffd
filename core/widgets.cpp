#include "core/widgets.h"

#include "engine/scene_object.h"

namespace {
WidgetState* State(SceneObject* obj) {
    if (!obj) return nullptr;
    if (auto* w = obj->GetComponent<WidgetState>()) return w;
    return &obj->AddComponent<WidgetState>();
}
// Reading never adds state: an object without any answers the widget defaults.
const WidgetState& Read(SceneObject* obj) {
    static const WidgetState defaults;
    auto* w = obj ? obj->GetComponent<WidgetState>() : nullptr;
    return w ? *w : defaults;
}
ClipTable* Table(SceneObject* obj) {
    if (!obj) return nullptr;
    if (auto* t = obj->GetComponent<ClipTable>()) return t;
    return &obj->AddComponent<ClipTable>();
}
}  // namespace

namespace Widgets {
void SetText(SceneObject* obj, const std::string& text) { if (auto* w = State(obj)) w->text = text; }
std::string GetText(SceneObject* obj) { return Read(obj).text; }
void SetFill(SceneObject* obj, float fill) { if (auto* w = State(obj)) w->fill = Mathf::Clamp01(fill); }
float GetFill(SceneObject* obj) { return Read(obj).fill; }
void SetSprite(SceneObject* obj, SpritePtr sprite) { if (auto* w = State(obj)) w->sprite = std::move(sprite); }
SpritePtr GetSprite(SceneObject* obj) { return Read(obj).sprite; }
void SetImageEnabled(SceneObject* obj, bool on) { if (auto* w = State(obj)) w->imageEnabled = on; }
bool ImageEnabled(SceneObject* obj) { return Read(obj).imageEnabled; }
void SetColor(SceneObject* obj, Color color) { if (auto* w = State(obj)) w->color = color; }
Color GetColor(SceneObject* obj) { return Read(obj).color; }
void SetInteractable(SceneObject* obj, bool on) { if (auto* w = State(obj)) w->interactable = on; }
bool Interactable(SceneObject* obj) { return Read(obj).interactable; }
void SetScroll(SceneObject* obj, float position) { if (auto* w = State(obj)) w->scroll = Mathf::Clamp01(position); }
float GetScroll(SceneObject* obj) { return Read(obj).scroll; }
void SetOnClick(SceneObject* obj, std::function<void()> onClick) { if (auto* w = State(obj)) w->onClick = std::move(onClick); }
bool Click(SceneObject* obj) {
    auto* w = obj ? obj->GetComponent<WidgetState>() : nullptr;
    if (!w || !obj->activeInHierarchy() || !w->interactable || !w->onClick) return false;
    auto action = w->onClick;  // the handler may replace or destroy the button
    action();
    return true;
}
void Show(SceneObject* obj, bool on) { if (obj) obj->SetActive(on); }
}  // namespace Widgets

namespace Clips {
void Add(SceneObject& obj, const std::string& clip, float length, bool isDefault) {
    auto* t = Table(&obj);
    t->clips.push_back({clip, length});
    if (isDefault || t->defaultClip.empty()) t->defaultClip = clip;
}
bool Has(SceneObject* obj, const std::string& clip) {
    if (!obj) return false;
    auto* t = obj->GetComponent<ClipTable>();
    if (!t) return false;
    for (auto& c : t->clips)
        if (c.name == clip) return true;
    return false;
}
float Length(SceneObject* obj, const std::string& clip) {
    if (!obj) return 0;
    if (auto* t = obj->GetComponent<ClipTable>())
        for (auto& c : t->clips)
            if (c.name == clip) return c.length;
    return 0;
}
float DefaultLength(SceneObject* obj) {
    auto* t = obj ? obj->GetComponent<ClipTable>() : nullptr;
    return t ? Length(obj, t->defaultClip) : 0.0f;
}
void Play(SceneObject* obj, const std::string& clip) { if (auto* t = Table(obj)) t->played.push_back(clip); }
std::vector<std::string> Played(SceneObject* obj) {
    auto* t = obj ? obj->GetComponent<ClipTable>() : nullptr;
    return t ? t->played : std::vector<std::string>{};
}
}  // namespace Clips

namespace Animators {
void SetBool(SceneObject* obj, const std::string& parameter, bool value) { if (auto* t = Table(obj)) t->bools[parameter] = value; }
bool GetBool(SceneObject* obj, const std::string& parameter) {
    auto* t = obj ? obj->GetComponent<ClipTable>() : nullptr;
    if (!t) return false;
    auto it = t->bools.find(parameter);
    return it != t->bools.end() && it->second;
}
}  // namespace Animators
