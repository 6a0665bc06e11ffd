/*
 * Lets game code read and change widgets, clip players and animators through a scene object
 * pointer that may be null. Getters look a component up with Get and fall back to a fixed default;
 * most setters use Need, which adds the missing component. SetScroll is an exception: without a
 * ScrollRect it does nothing. The Clips functions share PlayerOf for their lookup, and only
 * Clips::Add creates a player.
 */
#include "core/widgets.h"

#include "engine/animator.h"
#include "engine/clip_player.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace {
template <typename T>
T* Get(SceneObject* obj) {
    return obj ? obj->GetComponent<T>() : nullptr;
}
// Returns null only for a null object. An existing component is reused, so repeated setter calls
// do not stack up widgets.
template <typename T>
T* Need(SceneObject* obj) {
    if (!obj) return nullptr;
    if (T* t = obj->GetComponent<T>()) return t;
    RectTransform::Of(*obj);
    return &obj->AddComponent<T>();
}
}  // namespace

namespace Widgets {
void SetText(SceneObject* obj, const std::string& text) {
    if (Text* t = Need<Text>(obj)) t->text = text;
}
std::string GetText(SceneObject* obj) {
    Text* t = Get<Text>(obj);
    return t ? t->text : std::string();
}
void SetFill(SceneObject* obj, float fill) {
    if (Image* i = Need<Image>(obj)) i->SetFillAmount(fill);
}
float GetFill(SceneObject* obj) {
    Image* i = Get<Image>(obj);
    // Without an image the fill reads as full, not empty.
    return i ? i->fillAmount() : 1.0f;
}
void SetSprite(SceneObject* obj, SpritePtr sprite) {
    if (Image* i = Need<Image>(obj)) i->sprite = std::move(sprite);
}
SpritePtr GetSprite(SceneObject* obj) {
    Image* i = Get<Image>(obj);
    return i ? i->sprite : nullptr;
}
// A picture in the world (a sprite renderer) is switched the same way as one in the interface.
void SetImageEnabled(SceneObject* obj, bool on) {
    // The renderer is tried first, so a world picture is not given an Image it does not need.
    if (Renderer* r = Get<Renderer>(obj)) r->SetEnabled(on);
    else if (Image* i = Need<Image>(obj)) i->SetEnabled(on);
}
bool ImageEnabled(SceneObject* obj) {
    if (Renderer* r = Get<Renderer>(obj)) return r->enabled();
    Image* i = Get<Image>(obj);
    // A missing image, or a null object, counts as enabled.
    return !i || i->enabled();
}
void SetColor(SceneObject* obj, Color color) {
    // Whatever Graphic the object already has is tinted; an Image is added only when there is
    // none.
    if (Graphic* g = Get<Graphic>(obj)) g->color = color;
    else if (Image* i = Need<Image>(obj)) i->color = color;
}
Color GetColor(SceneObject* obj) {
    Graphic* g = Get<Graphic>(obj);
    return g ? g->color : Color::White();
}
void SetInteractable(SceneObject* obj, bool on) {
    if (Button* b = Need<Button>(obj)) b->interactable = on;
}
bool Interactable(SceneObject* obj) {
    Button* b = Get<Button>(obj);
    return b && b->interactable;
}
void SetOnClick(SceneObject* obj, std::function<void()> onClick) {
    if (Button* b = Need<Button>(obj)) {
        // Clearing first makes this a replacement: after two calls only the second handler runs.
        // It also removes listeners added elsewhere.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(onClick));
    }
}
bool Click(SceneObject* obj) {
    Button* b = Get<Button>(obj);
    // The press is refused unless the button is interactable, active and enabled; the result tells
    // the caller whether the click went through.
    if (!b || !b->interactable || !b->isActiveAndEnabled()) return false;
    b->Click();
    return true;
}
void SetScroll(SceneObject* obj, float position) {
    if (ScrollRect* s = Get<ScrollRect>(obj)) s->SetVerticalNormalizedPosition(position);
}
float GetScroll(SceneObject* obj) {
    ScrollRect* s = Get<ScrollRect>(obj);
    // With no ScrollRect the position reads as 1, the top.
    return s ? s->verticalNormalizedPosition() : 1.0f;
}
void Show(SceneObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace Widgets

namespace Clips {
namespace {
ClipPlayer* PlayerOf(SceneObject* obj) { return obj ? obj->GetComponent<ClipPlayer>() : nullptr; }
}  // namespace

void Add(SceneObject& obj, AnimationClip clip, bool isDefault) {
    ClipPlayer* player = PlayerOf(&obj);
    if (!player) player = &obj.AddComponent<ClipPlayer>();
    // The name is copied before the clip is moved into the player, since a moved-from clip may no
    // longer hold it.
    std::string name = clip.name;
    player->AddClip(std::move(clip));
    if (isDefault) player->SetDefaultClip(name);
}
void Add(SceneObject& obj, const std::string& clip, float length, bool isDefault) { Add(obj, AnimationClip(clip, length), isDefault); }
bool Has(SceneObject* obj, const std::string& clip) {
    ClipPlayer* p = PlayerOf(obj);
    return p && p->HasClip(clip);
}
// Has proves that the player exists, which makes the second lookup's dereference valid.
float Length(SceneObject* obj, const std::string& clip) { return Has(obj, clip) ? PlayerOf(obj)->Length(clip) : 0.0f; }
float DefaultLength(SceneObject* obj) {
    ClipPlayer* p = PlayerOf(obj);
    // Gives 0 when there is no player or no default clip has been chosen.
    return p && !p->DefaultClip().empty() ? p->Length(p->DefaultClip()) : 0.0f;
}
void Play(SceneObject* obj, const std::string& clip) {
    if (ClipPlayer* p = PlayerOf(obj)) p->Play(clip);
}
std::string Current(SceneObject* obj) {
    ClipPlayer* p = PlayerOf(obj);
    return p ? p->CurrentClip() : std::string();
}
}  // namespace Clips

namespace Animators {
void SetBool(SceneObject* obj, const std::string& parameter, bool value) {
    if (Animator* a = obj ? obj->GetComponent<Animator>() : nullptr) a->SetBool(parameter, value);
}
bool GetBool(SceneObject* obj, const std::string& parameter) {
    Animator* a = obj ? obj->GetComponent<Animator>() : nullptr;
    // A missing animator reads as false, the same as a parameter that is off.
    return a && a->GetBool(parameter);
}
}  // namespace Animators
