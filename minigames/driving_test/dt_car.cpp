/*
 * Drives a car towards the finger and turns what it touches into game events. Update reads the
 * finger and stores speed and targetRotation; FixedUpdate turns those into velocities for the
 * body, or stops it. Triggers handle checkpoints, solid contacts handle gates, pickups and the
 * finish line, and both handle crashes, telling objects apart by name. A crash takes control away
 * through isRespawning and movementPossible until RespawnCar has put the car back at
 * lastCheckpoint, or at the start when there is none.
 */
#include "minigames/driving_test/dt_car.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_manager.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "minigames/driving_test/checkpoint.h"
#include "minigames/driving_test/dt_obstacle.h"
#include "minigames/driving_test/level_manager_driving_test.h"

namespace {
bool IsCrashObject(const std::string& name) { return name == "RoadCone" || name == "Collision" || name == "Blockade"; }

LevelManager* SceneLevel() {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager>() : nullptr;
}
}  // namespace

// Speed grows with the distance up to kMaxFingerDistance. Below that cap, a finger 2 units away
// gives 6, or 3.5 in the parking scene.
float DT_Car::FingerSpeed(float distance, bool inParkingScene) {
    return std::min(distance, kMaxFingerDistance) * (inParkingScene ? 1.75f : 3.0f);
}

// The nose lies along local -y, hence the added 90: down gives 0, right 90 and up 180.
float DT_Car::FacingRotation(Vector2 towards) { return std::atan2(towards.y, towards.x) * 57.29578f + 90; }

Rigidbody2D* DT_Car::Body() const { return GetComponent<Rigidbody2D>(); }

void DT_Car::Start() {
    speed = baseSpeed;
    targetRotation = transform().Rotation();
}

void DT_Car::Update() {
    if (isTutorialCar) return;
    if (Input::PointerDown()) {
        canMove = true;
        // A press during a respawn is remembered in canMove, but movementPossible is left for
        // RespawnCar to restore.
        if (!isRespawning) movementPossible = true;
    }
    if (Input::PointerUp()) canMove = false;
    // The camera is orthographic and square-pixelled, so the finger's direction and distance are
    // the same measured on the screen or in the world.
    Vector2 car = transform().Position();
    Vector2 finger = Input::PointerWorldPosition();
    if (aimFor) finger = aimFor(finger);
    Vector2 toFinger = finger - car;
    // With this switch on, speed is set anew each frame, whatever SpeedBoost stored in it.
    if (speedBasedFingerPos)
        speed = FingerSpeed(toFinger.Magnitude(), SceneManager::ActiveSceneName() == Activities::Get(ActivityId::Parking).scene);
    if (BoostScreenEffect) BoostScreenEffect->SetActive(isBoosting);
    // Right under the finger the direction is noise: the car keeps its heading there instead of spinning.
    if (Driving() && toFinger.SqrMagnitude() > kStillRadius * kStillRadius) targetRotation = FacingRotation(toFinger);
}

// The engine hum is an effect like any other, so the effects switch silences it too.
void DT_Car::FollowEffectsSwitch() {
    const bool muted = SoundManager::SfxMuted();
    if (audioSource) audioSource->SetMute(muted);
    if (engineAudioSource) engineAudioSource->SetMute(muted);
}

// The hum starts as the car appears, a frame before its first physics step.
void DT_Car::OnEnable() { FollowEffectsSwitch(); }

void DT_Car::FixedUpdate() {
    FollowEffectsSwitch();
    // Done before the checks below, so the camera follows while the car stands too.
    if (CameraFollow)
        if (Camera* cam = Camera::main()) {
            Vector3 p = transform().Position();
            cam->transform().SetPosition({p.x, p.y, -10});
        }
    Rigidbody2D* body = Body();
    if (!body || isTutorialCar) return;
    if (!Driving()) {
        // Cleared at each step, so a push from a collision does not leave the car drifting.
        body->SetVelocity({});
        body->SetAngularVelocity(0);
        return;
    }
    // Turn to face the finger within this step and drive nose first: the body is driven, never
    // placed, so cones and kerbs stop it as solid things do.
    body->SetAngularVelocity(Mathf::DeltaAngle(body->rotation(), targetRotation) / Time::fixedDeltaTime);
    // The heading comes from targetRotation, so the car already moves the new way in the step that
    // turns it: 0 gives {0, -1}, 90 gives {1, 0}.
    float r = targetRotation * kDegToRad;
    body->SetVelocity(Vector2{std::sin(r), -std::cos(r)} * speed);
}

void DT_Car::OnDisable() {
    // With no FixedUpdate while disabled, the body would otherwise keep its last velocity.
    if (Rigidbody2D* body = Body()) {
        body->SetVelocity({});
        body->SetAngularVelocity(0);
    }
}

void DT_Car::PlaceAt(Vector2 position, float rotation) {
    transform().SetPosition({position.x, position.y, transform().Position().z});
    transform().SetRotation(rotation);
    // Without this the next driving step would turn the car back to its old heading.
    targetRotation = rotation;
    if (Rigidbody2D* body = Body()) {
        body->SetVelocity({});
        body->SetAngularVelocity(0);
    }
}

void DT_Car::PlayOnce(const AudioClipPtr& clip) {
    if (!SoundManager::SfxMuted()) ::PlayOnce(audioSource.get(), clip);
}

void DT_Car::Crash(SceneObject& hit) {
    // Further hits during a respawn are not counted and do not start a second one.
    if (isRespawning) return;
    if (GameManager* gm = GameManager::instance) gm->AchievementSpecifics.DrivingTestCrashCount += 1;
    Widgets::Show(crashFX.get(), true);
    Widgets::Show(CrashPopup.get(), true);
    StartRoutine(RespawnCar(hit));
    PlayOnce(CrashSFX);
}

void DT_Car::Collect(SceneObject& pickup) {
    PlayOnce(StarCollectSFX);
    Destroy(pickup);
}

void DT_Car::OnTriggerEnter2D(Collider2D& other) {
    SceneObject& o = other.sceneObject();
    if (o.IsDestroyPending()) return;
    if (IsCrashObject(o.name())) {
        Crash(o);
    } else if (o.name() == "Checkpoint") {
        if (auto* checkpoint = o.GetComponent<Checkpoint>()) Widgets::Show(checkpoint->BlockadeToEnable.get(), true);
        lastCheckpoint = o;
    }
}

void DT_Car::OnCollisionEnter2D(const Collision2D& collision) {
    // An object already handed to Destroy may still be touched; it must not count twice.
    if (!collision.sceneObject || collision.sceneObject->IsDestroyPending()) return;
    SceneObject& o = *collision.sceneObject;
    const std::string& name = o.name();
    if (IsCrashObject(name)) {
        Crash(o);
    } else if (name == "Obstacle") {
        if (auto* obstacle = o.GetComponent<DT_Obstacle>()) obstacle->StartRoutine(obstacle->ObstacleComplete());
        PlayOnce(ObstacleCompleteSFX);
    } else if (name == "SpeedBoost") {
        // An earlier boost is stopped first, or its end would cut the new 3.5 seconds short.
        StopRoutine("SpeedBoost");
        StartRoutine("SpeedBoost", SpeedBoost());
        if (GameManager* gm = GameManager::instance) gm->AchievementSpecifics.DrivingTestSpeedStarCount += 1;
        Collect(o);
    } else if (name == "DoubleStarsPowerup") {
        // This pickup counts only in a driving-test level; the parking pickups accept whichever
        // level is running.
        if (LevelManager* level = SceneLevel(); level && dynamic_cast<LevelManager_DrivingTest*>(level)) level->isDoubleStars = true;
        Collect(o);
    } else if (name == "DoubleStarsPowerupParking") {
        if (LevelManager* level = SceneLevel()) level->isDoubleStars = true;
        Collect(o);
    } else if (name == "TripleStarsPowerupParking") {
        if (LevelManager* level = SceneLevel()) level->isTripleStars = true;
        Collect(o);
    } else if (name == "FinishLine") {
        auto* level = dynamic_cast<LevelManager_DrivingTest*>(SceneLevel());
        // The finishing flag keeps a second contact with the line from starting SlowStop again.
        if (level && level->curScore >= level->scoreToComplete && !finishing) {
            finishing = true;
            StartRoutine(SlowStop());
        }
    }
}

// Control returns after 3 seconds with a checkpoint stored and after 2 without one.
Routine DT_Car::RespawnCar(Ref<SceneObject> /*hitObject*/) {
    isRespawning = true;
    movementPossible = false;
    co_await WaitSeconds{1};
    Widgets::Show(crashFX.get(), false);
    if (lastCheckpoint) {
        co_await WaitSeconds{1};
        // Checked again, because the checkpoint may have gone during the wait.
        if (lastCheckpoint) PlaceAt(lastCheckpoint->transform.Position(), lastCheckpoint->transform.Rotation());
    } else {
        // The course starts at the world origin, and rotation 0 faces down its first stretch.
        PlaceAt({0, 0}, 0);
    }
    Clips::Play(&sceneObject(), "Flicker");
    Widgets::Show(CrashPopup.get(), false);
    co_await WaitSeconds{1};
    isRespawning = false;
    movementPossible = true;
    co_await NextFrame{};
}

Routine DT_Car::SpeedBoost() {
    if (!SoundManager::SfxMuted() && engineAudioSource) engineAudioSource->SetPitch(1.5f);
    speed = boostSpeed;
    // The first child is taken to be the boost effect, so the order of the car's children matters.
    SceneObject* effect = transform().ChildCount() > 0 ? &transform().GetChild(0).sceneObject() : nullptr;
    Widgets::Show(effect, true);
    isBoosting = true;
    co_await WaitSeconds{3.5f};
    isBoosting = false;
    Widgets::Show(effect, false);
    speed = baseSpeed;
    if (!SoundManager::SfxMuted() && engineAudioSource) engineAudioSource->SetPitch(1);
}

Routine DT_Car::SlowStop() {
    co_await NextFrame{};
    canMove = false;
    Widgets::Show(SmokeFX.get(), false);
    if (engineAudioSource) engineAudioSource->SetEnabled(false);
    // The car has to sit under the level object, or the level is not found and completion does not
    // start.
    if (auto* level = GetComponentInParent<LevelManager_DrivingTest>()) level->StartRoutine(level->WaitForCompletion());
}
