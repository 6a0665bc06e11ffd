/*
 * Moves the pump with the finger and lets each tyre time its own pumping: the nozzle's contact
 * sets inTyre, Update starts the wait, and its end sets isPumped, which the level controller and
 * the tyre's look read.
 */
#include "minigames/car_wash/cw_pump.h"

#include "engine/animator.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"

namespace {
bool IsPumpHose(const Collider2D& other) { return other.sceneObject().name() == "HoseSprite"; }

void PlayPump(Collider2D& hose, const char* state) {
    if (auto* pump = hose.sceneObject().GetComponentInParent<CW_Pump>())
        if (auto* animator = pump->GetComponent<Animator>()) animator->Play(state);
}
}  // namespace

void CW_Pump::Update() {
    const Vector3 finger = Input::PointerWorldPosition();
    transform().localPosition = {finger.x, finger.y, transform().localPosition.z};
    transform().localRotation = 0;
}

void CW_Tyre::OnTriggerEnter2D(Collider2D& other) {
    if (!IsPumpHose(other)) return;
    inTyre = true;
    PlayPump(other, "Pump");
}

void CW_Tyre::OnTriggerExit2D(Collider2D& other) {
    if (!IsPumpHose(other)) return;
    inTyre = false;
    pumpRunning = false;
    PlayPump(other, "New State");
}

void CW_Tyre::Update() {
    // pumpRunning stops a held tyre from starting a new wait every frame, and a pumped tyre starts
    // none.
    if (!isPumped && inTyre && !pumpRunning) StartRoutine(PumpRoutine());
}

// Leaving clears pumpRunning but not this wait, so the first touch still pumps the tyre.
Routine CW_Tyre::PumpRoutine() {
    pumpRunning = true;
    if (inTyre) {
        co_await WaitSeconds{kPumpSeconds};
        isPumped = true;
        // isPumped is already set here, so clearing this can't start another wait.
        pumpRunning = false;
        co_await WaitSeconds{1};
    } else {
        pumpRunning = false;
        co_await WaitSeconds{1};
    }
}
