#pragma once
// The officer in the chase. It stays where it is while the course runs past: a jump from the
// ground and one more in the air, a dash that rushes the course past and carries the officer
// through whatever is in the way, stars collected by running into them, and a crash when an
// obstacle is met on the ground, which slides the course back and ends in the try-again screen.
#include <cstdint>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class LevelManager_Runner;

class Runner_Player : public Component {
public:
    // Shown while a dash lasts; DashFX may be left empty.
    Ref<SceneObject> DashFX, BoostEffect;
    float DashSpeed = 20;
    float DashTime = 0.5f;
    // What the cooldown fill creeps towards; above 1, or the dash never comes back.
    float DashCooldown = 34;
    Ref<SceneObject> dashBttn;  // the dash button's own graphic, whose fill shows the cooldown
    Ref<SceneObject> starText;  // its parent's parent's parent is the star counter panel
    float jumpForce = 12;
    AudioClipPtr StarCollected, Jumped, DashSFX, HitSFX, FailSFX;
    Ref<SceneObject> JumpBttn, DashBttn, TimerBttn, Coins, Home, RankBttn;
    Prefab StarCollectedParticle;
    uint32_t groundLayer = 0;

    bool cooldown = false;
    float curCooldown = 0;
    bool canDash = true;
    bool isDashing = false;
    bool isDead = false;
    int jumpCount = 0;
    int starsCollected = 0;
    bool isInAir = true;
    bool canJump = false;
    bool failSound = false;

    static constexpr float kGroundProbe = 1.4f;

    void Jump();
    // 1 is the dash button; anything else is the tutorial's scripted dash, without checks or sound.
    void Dash(int check);
    bool Check_isInAir() const;
    Routine Immunity(float WaitTime);
    Routine Dead();

    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // The star counter panel, or nullptr.
    SceneObject* StarPanel() const;

private:
    Routine DashRoutine();
    void PlayAnimation(const char* state);
    void PlaySound(const AudioClipPtr& clip);
    void FillTryAgain(SceneObject& screen);
    bool deathStarted = false;
    bool reportedNoLevel = false;
    int shownStars = -1;
};

// Makes a button act the moment it is touched, as a game control must: the touch invokes the
// button's click (once; lifting the finger does not click it again).
class Runner_Bttn : public Component {
public:
    void OnTouchDown() override;
};
