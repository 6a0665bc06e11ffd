/*
 * Turns button presses and physics contacts into the officer's jumps, dashes, star count and
 * crash. Update refreshes the grounded state and the dash cooldown each frame, and the flags
 * canJump, canDash, isDashing and isDead decide what a press may do. Jump, dash and death each
 * start a routine that waits and then puts things back or moves the ending on. A dash or a crash
 * moves the course by writing the level's GameSpeed, not by moving the officer.
 */
#include "minigames/runner/runner_player.h"

#include <string>

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/level_screens.h"
#include "core/reference_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "minigames/runner/level_manager_runner.h"

namespace {
// Null when the scene has no references or no runner level. The routines call it again after a
// wait instead of keeping the old pointer, since the level may have gone meanwhile.
LevelManager_Runner* LevelOfScene() {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager_Runner>() : nullptr;
}

// Climbs `levels` parents and gives null if they run out. For the counter, three steps lead from
// StarText through StarBox and StarRow to StarCounter.
SceneObject* Up(SceneObject* o, int levels) {
    for (int i = 0; i < levels && o; ++i) o = o->transform.Parent() ? &o->transform.Parent()->sceneObject() : nullptr;
    return o;
}
}  // namespace

SceneObject* Runner_Player::StarPanel() const { return Up(starText.get(), 3); }

void Runner_Player::PlaySound(const AudioClipPtr& clip) {
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), clip);
}

void Runner_Player::PlayAnimation(const char* state) {
    if (transform().ChildCount() == 0) return;
    if (auto* animator = transform().GetChild(0).sceneObject().GetComponent<Animator>()) animator->Play(state);
}

// The ray starts at the centre and is 1.4 long, while the soles are 1.08 down, so the officer
// still counts as grounded up to 0.32 above the floor.
bool Runner_Player::Check_isInAir() const {
    const Vector3 p = transform().Position();
    return !Physics2D::Raycast({p.x, p.y}, Vector2::Down(), kGroundProbe, groundLayer);
}

void Runner_Player::Update() {
    // shownStars starts at -1, so the first pass writes the 0 too; after that the text is set only
    // when the count changes.
    if (starText && shownStars != starsCollected) {
        Widgets::SetText(starText.get(), std::to_string(starsCollected));
        shownStars = starsCollected;
    }
    LevelManager_Runner* level = LevelOfScene();
    if (!level) {
        if (!reportedNoLevel) Log::Error("Runner_Player: no runner level controller in the scene");
        reportedNoLevel = true;
        return;
    }
    // deathStarted lets Dead() start once, though this branch is taken every frame from then on.
    // Returning here also stops the cooldown and the jump bookkeeping.
    if (isDead || !level->DashButton) {
        if (!level->DashButton && !deathStarted) Log::Error("Runner_Player: the level has no dash button; the run ends");
        if (!deathStarted) StartRoutine(Dead());
        deathStarted = true;
        return;
    }
    Widgets::SetInteractable(level->DashButton.get(), canDash);
    isInAir = Check_isInAir();
    // An Update that runs while a jump is still within the probe's reach clears jumpCount again,
    // which leaves one jump for the air. That one raises the count to 1, and canJump then goes
    // false until the next landing.
    if (!isInAir) {
        jumpCount = 0;
        if (!isDashing) canJump = true;
    } else if (jumpCount >= 1) {
        canJump = false;
    }
    if (cooldown) {
        // A frame of 1/60 s adds about 34 * 0.01 / 60 = 0.0057 to the fill at first. The target
        // has to lie well above 1, because the steps shrink as the value nears it.
        curCooldown = Mathf::Lerp(curCooldown, DashCooldown, Time::deltaTime * 0.01f);
        Widgets::SetFill(dashBttn.get(), curCooldown);
    }
    // The graphic was just given a value of 1 or more, so it stays full while the counter returns
    // to 0 for the next dash.
    if (curCooldown >= 1) {
        curCooldown = 0;
        cooldown = false;
        canDash = true;
        Widgets::SetInteractable(dashBttn.get(), true);
    }
}

void Runner_Player::Jump() {
    PlaySound(Jumped);
    if (!canJump || isDead) return;
    // The collider goes off for the take-off, so an obstacle touched in the first 0.2 s does not
    // end the run.
    StartRoutine(Immunity(0.2f));
    auto* body = GetComponent<Rigidbody2D>();
    if (jumpCount == 0) {
        PlayAnimation("CharJump");
        // Replaces the vertical speed, so the jump is equally strong whether the officer was
        // standing or falling.
        if (body) body->SetVelocity({0, jumpForce});
    } else if (jumpCount == 1) {
        PlayAnimation("CharJump");
        // Adds to the current speed instead: falling at 5 with a jumpForce of 12.5 gives 7.5
        // upwards.
        if (body) body->SetVelocity({0, body->velocity().y + jumpForce});
    }
    jumpCount += 1;
}

Routine Runner_Player::Immunity(float WaitTime) {
    auto* box = GetComponent<BoxCollider2D>();
    if (box) box->SetEnabled(false);
    co_await WaitSeconds{WaitTime};
    // A dash that began meanwhile keeps the collider off until it ends: no crash during a dash.
    if (auto* b = GetComponent<BoxCollider2D>(); b && !isDashing) b->SetEnabled(true);
}

void Runner_Player::Dash(int check) {
    if (check == 1) {
        if (!canDash || isDead) return;
        PlaySound(DashSFX);
    }
    PlayAnimation("CharDash");
    StartRoutine(DashRoutine());
}

// canDash stays false from here until Update has filled the cooldown, so the button cannot start a
// second dash during the first.
Routine Runner_Player::DashRoutine() {
    canDash = false;
    isDashing = true;
    canJump = false;
    LevelManager_Runner* level = LevelOfScene();
    // Read before the dash overwrites it and put back at the end: 3 becomes 20 for the dash, then
    // 3 again. A change made to GameSpeed during the wait is lost.
    const float speedBefore = level ? level->GameSpeed : 0.0f;
    Widgets::Show(DashFX.get(), true);
    Widgets::Show(BoostEffect.get(), true);
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    // With its collider off the body would drop through the floor, so its height is frozen as well
    // and a dash in the air stays level.
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetConstraints(true, true, true);
    if (level) level->GameSpeed = DashSpeed;
    co_await WaitSeconds{DashTime};
    Widgets::Show(DashFX.get(), false);
    Widgets::Show(BoostEffect.get(), false);
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(true);
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->SetConstraints(true, false, true);
        body->SetBodyType(BodyType::Dynamic);
    }
    isDashing = false;
    if (LevelManager_Runner* after = LevelOfScene()) after->GameSpeed = speedBefore;
    // The cooldown starts only when the dash is over. canJump is set even in the air; Update takes
    // it back there if jumpCount is already 1.
    cooldown = true;
    canJump = true;
}

void Runner_Player::OnCollisionEnter2D(const Collision2D& collision) {
    // A second knock while already down would start the slide back again, for good.
    if (isDead || !collision.sceneObject || !collision.sceneObject->CompareTag("KillCollider")) return;
    // Contact in the air is ignored: a crash needs ground within the probe's reach.
    if (Check_isInAir()) return;
    canJump = false;
    isDead = true;
    canDash = false;
    PlayAnimation("CharFall");
    // Negative speed runs the course backwards until Dead() stops it 0.375 s later, about 2.8
    // units. Setting isDead above is what makes the next Update start Dead().
    if (LevelManager_Runner* level = LevelOfScene()) level->GameSpeed = -7.5f;
    PlaySound(HitSFX);
}

void Runner_Player::OnTriggerEnter2D(Collider2D& other) {
    SceneObject& pickup = other.sceneObject();
    if (!pickup.CompareTag("2xBonus")) return;
    starsCollected += 1;
    if (StarCollectedParticle) { Instantiate(StarCollectedParticle, Vector3(other.bounds().Center()), 0); }
    PlaySound(StarCollected);
    // Stars are pooled: hidden, the pickup goes back to its spawner for another turn, where a
    // destroyed one would be gone from the pool for good.
    pickup.SetActive(false);
}

// Plays the ending in steps: the controls go and the timer stops, the slide back ends, then after
// 2.5 s come the fail sound and the try-again screen.
Routine Runner_Player::Dead() {
    LevelManager_Runner* level = LevelOfScene();
    if (level) level->StartRoutine(level->ShowEndofTimerText());
    for (auto* o : {JumpBttn.get(), DashBttn.get(), TimerBttn.get(), Home.get(), Coins.get(), RankBttn.get(), StarPanel()})
        Widgets::Show(o, false);
    if (level) level->useTimer = false;
    co_await WaitSeconds{0.375f};
    if (LevelManager_Runner* l = LevelOfScene()) l->GameSpeed = 0;
    co_await WaitSeconds{2.5f};
    if (!SoundManager::SfxMuted() && !failSound) {
        failSound = true;
        PlaySound(FailSFX);
        if (SoundManager* sm = SoundManager::instance) SceneKit::SayOneOf(*this, sm->TryAgain, "TryAgain", 0.5f);
    }
    level = LevelOfScene();
    // A screen that is already up is left as it is, not filled a second time.
    if (!level || (level->trippedUI && level->trippedUI->activeInHierarchy())) co_return;
    Widgets::Show(level->DashButton.get(), false);
    Widgets::Show(level->JumpButton.get(), false);
    if (!level->trippedUI) co_return;
    level->trippedUI->SetActive(true);
    FillTryAgain(*level->trippedUI);
}

// Shows one of two layouts: progress towards the next rank, or the star total alone once the final
// rank is reached. The second uses gm unchecked, so IsFinalRank has to answer false for a null
// rank.
void Runner_Player::FillTryAgain(SceneObject& screen) {
    auto* ui = screen.GetComponent<UI_TryAgain>();
    if (!ui) return;
    GameManager* gm = GameManager::instance;
    const Rank* rank = gm ? gm->currentRank : nullptr;
    if (!IsFinalRank(rank)) {
        Widgets::Show(ui->Commissioner.get(), false);
        Widgets::Show(ui->NotCommissioner.get(), true);
        if (gm && gm->nextRank) {
            const int target = gm->nextRank->StarsToThisRank;
            Widgets::SetText(ui->RankStars.get(), std::to_string(gm->currentStars) + "/" + std::to_string(target));
            // 30 stars of 40 fill the bar to 0.75. A target of 0 shows it full instead of dividing
            // by zero.
            Widgets::SetFill(ui->ProgressBar.get(), target > 0 ? static_cast<float>(gm->currentStars) / static_cast<float>(target) : 1.0f);
            Widgets::SetText(ui->nextRank.get(), gm->nextRank->RankName);
        }
    } else {
        Widgets::Show(ui->Commissioner.get(), true);
        Widgets::Show(ui->NotCommissioner.get(), false);
        Widgets::SetText(ui->RankStarsCommissioner.get(), std::to_string(gm->currentStars));
    }
    Widgets::SetText(ui->curRank.get(), rank ? rank->RankName : "");
}

void Runner_Bttn::OnTouchDown() {
    auto* button = GetComponent<Button>();
    if (!button) return;
    // The click is invoked without looking at whether the button is interactable, so listeners
    // check for themselves, as Dash(1) does with canDash.
    button->onClick.Invoke();
    button->CancelPress();
}
