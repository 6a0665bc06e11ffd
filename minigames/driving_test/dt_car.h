#pragma once
// The police car the child drives with one finger: while the finger is down the car faces it and
// drives towards it. Cones and barriers crash it back to the last checkpoint; stars boost it;
// numbered obstacles count a point each; the finish line ends the test once they are all done.
// The parking minigame drives the same car.
#include <functional>
#include <string_view>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class AudioSource;
class Rigidbody2D;

class DT_Car : public Component {
public:
    float baseSpeed = 5;
    float speed = 0;
    float boostSpeed = 8;
    bool canMove = false;
    bool movementPossible = false;
    bool CameraFollow = false;
    Ref<SceneObject> SmokeFX, crashFX, BoostScreenEffect;
    Ref<AudioSource> audioSource, engineAudioSource;
    AudioClipPtr StarCollectSFX, ObstacleCompleteSFX, CrashSFX, EngineLoopSFX;
    bool isTutorialCar = false;
    bool speedBasedFingerPos = false;
    // Where a finger at a point sends the car; unset, to the finger itself.
    std::function<Vector2(Vector2)> aimFor;
    Ref<SceneObject> CrashPopup;
    Ref<SceneObject> lastCheckpoint;
    bool isBoosting = false;
    // A crash is being handled until the car is back: a press then does not drive it away, and
    // one impact that touches two cones at once is one crash.
    bool isRespawning = false;

    // The finger's distance sets the speed, capped at 5 units away; the car park is driven at
    // 1.75 times the distance, the course at 3 times.
    static constexpr float kMaxFingerDistance = 5;
    // Closer than this the finger no longer turns the car.
    static constexpr float kStillRadius = 0.05f;
    static float FingerSpeed(float distance, bool inParkingScene);
    // The rotation (degrees about z) that points the car's nose, its local -y, along a direction.
    static float FacingRotation(Vector2 towards);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    Routine RespawnCar(Ref<SceneObject> hitObject);
    Routine SpeedBoost();
    Routine SlowStop();

    // Puts the car at a place at rest (the returns after a crash); the only time it is not driven.
    void PlaceAt(Vector2 position, float rotation);
    // Whether the car drives on the next physics step.
    bool Driving() const { return canMove && movementPossible; }

private:
    void Crash(SceneObject& hit);
    void Collect(SceneObject& pickup);
    void PlayOnce(const AudioClipPtr& clip);
    void FollowEffectsSwitch();
    Rigidbody2D* Body() const;

    float targetRotation = 0;
    // A bump on the finish line can touch it twice; the test ends once.
    bool finishing = false;
};
