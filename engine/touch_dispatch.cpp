/*
 * Turns the pointer state of a frame into touch hooks on scene objects. TouchDispatch hit-tests
 * first, then sends the press hook (down, up or drag), then the exit, enter and over hooks, so a
 * press handler runs before the hover change of the same frame. The objects involved are kept in
 * press, over and hover, and the static queries read that state through the active dispatcher
 * while handlers run. A press can change owner midway: PassDragOutward decides this just before
 * the drag is sent.
 */
#include "engine/touch_dispatch.h"

#include "engine/camera.h"
#include "engine/component_snapshot.h"
#include "engine/input.h"
#include "engine/ui/rect_transform.h"

namespace {
TouchDispatcher* active = nullptr;
}

TouchDispatcher::TouchDispatcher() {
    active = this;
    PointerHitProvider::Register(&ui);
}

TouchDispatcher::~TouchDispatcher() {
    PointerHitProvider::Unregister(&ui);
    // A dispatcher created later has already replaced this one as active, so only the current one
    // clears the pointer.
    if (active == this) active = nullptr;
}

SceneObject* TouchDispatcher::PressTarget() { return active ? active->press.get() : nullptr; }
SceneObject* TouchDispatcher::PointerOver() { return active ? active->over.get() : nullptr; }
bool TouchDispatcher::PressCancelled() { return active && active->cancelled; }
// Without a dispatcher the press point is the pointer itself, so a distance measured from it comes
// out as zero.
Vector2 TouchDispatcher::PressPoint() { return active ? active->pressPoint : Input::PointerPosition(); }

SceneObject* TouchDispatcher::HitAt(Vector2 p) {
    for (PointerHitProvider* provider : PointerHitProvider::All())
        if (SceneObject* hit = provider->HitTest(p)) return hit;
    return nullptr;
}

void SendTouch(SceneObject& object, void (Component::*hook)()) {
    if (!object.activeInHierarchy() || object.IsDestroyPending()) return;
    // A handler may add components or switch others off; the list is taken first and each
    // component checked as it comes.
    ComponentSnapshot list(object, ComponentSnapshot::Pending::Skip);
    for (size_t i = 0; i < list.size(); ++i)
        if (Component* c = list[i]; c && c->isActiveAndEnabled()) (c->*hook)();
}

namespace {
void Send(const Ref<SceneObject>& object, void (Component::*hook)()) {
    if (object) SendTouch(*object, hook);
}

// A disabled drag component does not count, so the search in PassDragOutward goes past its object.
bool HandlesDrag(const SceneObject& o) {
    for (auto& c : o.Components())
        if (!c->IsDestroyPending() && (c->TouchHooks() & kTouchDragHook) && c->enabled()) return true;
    return false;
}
}  // namespace

void TouchDispatcher::PassDragOutward(Vector2 point) {
    SceneObject* from = press.get();
    // World objects have no RectTransform and keep their press however far the pointer moves.
    if (!from || HandlesDrag(*from) || !from->GetComponent<RectTransform>()) return;
    // The distance is the straight line from the press point, not the path travelled. From (100,
    // 100) to (106, 108) it is exactly 10, which is enough to pass.
    if (Vector2::Distance(point, pressPoint) < kDragThreshold) return;
    for (Transform* t = from->transform.Parent(); t; t = t->Parent()) {
        SceneObject& outer = t->sceneObject();
        // The first ancestor without a RectTransform ends the search, leaving the press where it
        // is.
        if (!outer.GetComponent<RectTransform>()) return;
        if (!HandlesDrag(outer)) continue;
        // The flag is up only around this one OnTouchUp, so the release of the outer element later
        // counts as an ordinary one.
        cancelled = true;
        Send(press, &Component::OnTouchUp);
        cancelled = false;
        // pressPoint stays as it was, so the outer element can measure its drag from where the
        // finger first landed. Its first OnTouchDrag follows in the same frame, sent by
        // TouchDispatch.
        press = &outer;
        Send(press, &Component::OnTouchDown);
        return;
    }
}

void TouchDispatcher::TouchDispatch() {
    bool down = Input::PointerDown(), up = Input::PointerUp(), held = Input::PointerHeld();
    Vector2 point = Input::PointerPosition();
    // Set before any hook goes out, and still hit-tested on the release frame, because a button's
    // OnTouchUp compares PointerOver() with itself.
    over = (down || up || held) ? HitAt(point) : nullptr;

    if (down) {
        cancelled = false;
        press = over;
        pressPoint = point;
        Send(press, &Component::OnTouchDown);
    } else if (up) {
        Send(press, &Component::OnTouchUp);
        // Cleared only after the hook, so PressTarget() still answers inside OnTouchUp.
        press.reset();
    } else if (held && press) {
        PassDragOutward(point);
        Send(press, &Component::OnTouchDrag);
    }

    // The finger leaves whatever it was over when it lifts.
    Ref<SceneObject> now = up ? Ref<SceneObject>() : over;
    if (now == hover) {
        Send(now, &Component::OnTouchOver);
    } else {
        // Moving from A to B sends exit to A, then enter and over to B. An empty reference on
        // either side is skipped by Send.
        Send(hover, &Component::OnTouchExit);
        hover = now;
        Send(now, &Component::OnTouchEnter);
        Send(now, &Component::OnTouchOver);
    }
}

bool ScreenPointOf(const SceneObject& object, Vector2& out) {
    for (PointerHitProvider* provider : PointerHitProvider::All())
        if (provider->CentreOf(object, out)) return true;
    Camera* cam = Camera::main();
    if (!cam) return false;
    out = cam->WorldToScreenPoint(object.transform.Position());
    return true;
}
