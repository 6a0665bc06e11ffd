#include "core/widgets.h"

#include "engine/animator.h"
#include "engine/clip_player.h"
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
namespace {
ClipPlayer* PlayerOf(SceneObject* obj) { return obj ? obj->GetComponent<ClipPlayer>() : nullptr; }
}  // namespace

void Add(SceneObject& obj, AnimationClip clip, bool isDefault) {
    ClipPlayer* player = PlayerOf(&obj);
    if (!player) player = &obj.AddComponent<ClipPlayer>();
    std::string name = clip.name;
    player->AddClip(std::move(clip));
    if (isDefault) player->SetDefaultClip(name);
}
void Add(SceneObject& obj, const std::string& clip, float length, bool isDefault) { Add(obj, AnimationClip(clip, length), isDefault); }
bool Has(SceneObject* obj, const std::string& clip) { ClipPlayer* p = PlayerOf(obj); return p && p->HasClip(clip); }
float Length(SceneObject* obj, const std::string& clip) { return Has(obj, clip) ? PlayerOf(obj)->Length(clip) : 0.0f; }
float DefaultLength(SceneObject* obj) {
    ClipPlayer* p = PlayerOf(obj);
    return p && !p->DefaultClip().empty() ? p->Length(p->DefaultClip()) : 0.0f;
}
void Play(SceneObject* obj, const std::string& clip) { if (ClipPlayer* p = PlayerOf(obj)) p->Play(clip); }
std::string Current(SceneObject* obj) { ClipPlayer* p = PlayerOf(obj); return p ? p->CurrentClip() : std::string(); }
}  // namespace Clips

namespace Animators {
void SetBool(SceneObject* obj, const std::string& parameter, bool value) {
    if (Animator* a = obj ? obj->GetComponent<Animator>() : nullptr) a->SetBool(parameter, value);
}
bool GetBool(SceneObject* obj, const std::string& parameter) {
    Animator* a = obj ? obj->GetComponent<Animator>() : nullptr;
    return a && a->GetBool(parameter);
}
}  // namespace Animators
