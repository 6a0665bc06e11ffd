/*
 * Moves a piece through three states: resting, dragging and sliding. Touch down starts a drag,
 * touch up ends it and picks a target through TargetAt, and Update plays out any slide that
 * SlideTo set up. Control is checked only at pick-up, so a drag under way goes on if control is
 * lost.
 */
#include "core/draggable.h"

#include <algorithm>

#include "core/game_manager.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "engine/time.h"

namespace {
// Without a GameManager pieces can still be moved.
bool PlayerHasControl() { return !GameManager::instance || GameManager::instance->playerHasControl; }
Vector2 Flat(Vector3 p) { return {p.x, p.y}; }
}  // namespace

SceneObject* Draggable::TargetAt(Vector2 centre) const {
    SceneObject* best = nullptr;
    float bestDistance = 0;
    for (const Ref<SceneObject>& ref : targets) {
        SceneObject* target = ref.get();
        if (!target || !target->activeInHierarchy() || target == &sceneObject()) continue;
        if (accepts && !accepts(*target)) continue;
        const float distance = (Flat(target->transform.Position()) - centre).Magnitude();
        bool hit = distance <= dropRadius;
        // With a dropRadius of 1, a centre 0.8 away hits by distance alone; at 1.5 it hits only if
        // an enabled collider holds the point.
        for (Collider2D* area : target->GetComponents<Collider2D>()) hit = hit || (area->enabled() && area->OverlapPoint(centre));
        // The nearest hit wins; on a tie the earlier entry in targets stays.
        if (hit && (!best || distance < bestDistance)) {
            best = target;
            bestDistance = distance;
        }
    }
    return best;
}

void Draggable::OnTouchDown() {
    if (!PlayerHasControl()) return;
    dragging = true;
    sliding = false;
    // A piece caught in mid-slide takes that point as its new home, so a miss returns it there,
    // not to where it first lay.
    home = transform().Position();
    const Vector3 finger = Input::PointerWorldPosition();
    grabOffset = {home.x - finger.x, home.y - finger.y, 0};
    if (onPickUp) onPickUp();
}

void Draggable::OnTouchDrag() {
    if (!dragging) return;
    const Vector3 finger = Input::PointerWorldPosition();
    transform().SetPosition({finger.x + grabOffset.x, finger.y + grabOffset.y, transform().Position().z});
}

void Draggable::OnTouchUp() {
    if (!dragging) return;
    // Applies the last finger position first, so the drop is judged where the finger lifted.
    OnTouchDrag();
    dragging = false;
    const Vector3 here = transform().Position();
    if (SceneObject* target = TargetAt(Flat(here))) {
        if (snapToTarget) {
            const Vector3 centre = target->transform.Position();
            SlideTo({centre.x, centre.y, here.z});
        }
        if (onDrop) onDrop(*target);
    } else {
        if (returnOnMiss) SlideTo(home);
        if (onMiss) onMiss();
    }
}

void Draggable::SlideTo(Vector3 to) {
    slideFrom = transform().Position();
    slideTo = to;
    slideElapsed = 0;
    sliding = true;
}

void Draggable::Update() {
    if (!sliding) return;
    slideElapsed += Time::deltaTime;
    // A slideSeconds of zero or less finishes in one update and avoids dividing by zero. Halfway
    // through, at 0.1 of 0.2 seconds, t is 0.5 and the eased value 0.75.
    const float t = slideSeconds > 0 ? std::min(1.0f, slideElapsed / slideSeconds) : 1.0f;
    // Eases out, so the piece settles rather than stops dead.
    const float eased = 1 - (1 - t) * (1 - t);
    transform().SetPosition(Vector3::Lerp(slideFrom, slideTo, eased));
    if (t >= 1) sliding = false;
}
