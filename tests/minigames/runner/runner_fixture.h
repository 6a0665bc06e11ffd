#pragma once
// The real chase scene on the real physics, driven by the finger through the Harness. A quiet
// course keeps the floor whole and spawns nothing of its own, so a test lays out just the
// obstacles and stars it is about.
#include <string>

#include "audio/sound_manager.h"
#include "core/activities.h"
#include "core/core_scenes.h"
#include "engine/animator.h"
#include "engine/layers.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "minigames/runner/level_manager_runner.h"
#include "minigames/runner/moving_platform.h"
#include "minigames/runner/platform_spawner.h"
#include "minigames/runner/runner_character.h"
#include "minigames/runner/runner_player.h"
#include "minigames/runner/runner_scene.h"
#include "minigames/runner/runner_themes.h"
#include "minigames/runner/spawn_manager.h"
#include "tests/core/level_fixture.h"
#include "tests/core/sound_log.h"

struct RunnerMode {
    int difficulty = 1;
    bool tutorial = false;
    bool quiet = true;  // no gaps, no spawns of the course's own
    uint64_t seed = 11;
};

struct RunnerFixture : LevelFixture {
    RunnerFixture() : RunnerFixture(RunnerMode{}) {}
    explicit RunnerFixture(RunnerMode mode)
        : LevelFixture(ActivityId::Runner, RunnerScene::Build, {.difficulty = mode.difficulty, .tutorial = mode.tutorial}) {
        SoundManager::instance->TryAgain = {TestClip("TryAgain")};
        SoundManager::instance->RunnerComplete = {TestClip("RunnerComplete")};
        // The theme is drawn when the level starts, on the first frame.
        Random::InitState(mode.seed);
        h.Step();
        if (mode.quiet && !mode.tutorial) Quieten();
        h.Step();
    }

    static std::string Scene() { return Activities::Get(ActivityId::Runner).scene; }
    LevelManager_Runner& level() { return *LevelManager_Runner::Find(); }
    Runner_Player& player() { return *level().character->GetComponent<Runner_Player>(); }
    Rigidbody2D& body() { return *player().GetComponent<Rigidbody2D>(); }
    Animator& pose() { return *level().character->transform.GetChild(0).sceneObject().GetComponent<Animator>(); }
    SceneObject& theme() { return *level().Themes[static_cast<size_t>(level().rand)]; }
    template <typename T>
    T& InTheme() {
        return *theme().GetComponentInChildren<T>(true);
    }
    float Height() { return player().transform().Position().y - (RunnerThemes::kFloorTop + RunnerCharacter::kFeet); }
    int Plays(const std::string& clip) { return SoundLog::CountOn("Character", clip); }

    // The floor stays whole and the spawners spawn nothing, until a test says otherwise.
    void Quieten() {
        InTheme<PlatformSpawner>().gapsAllowed = false;
        InTheme<ObstacleSpawner>().Spawning = false;
        for (auto* s : theme().GetComponentsInChildren<SpawnManager>(true))
            if (!dynamic_cast<ObstacleSpawner*>(s)) s->StopObjectSpawn();
    }
    // Standing on the floor, with a jump ready.
    bool Landed(float seconds = 3) {
        return h.RunUntil([&] { return !player().Check_isInAir() && player().canJump && body().velocity().y > -0.01f; }, seconds);
    }

    // An obstacle scrolling in with the course, `ahead` units in front of the officer, its bottom
    // `lift` above the floor.
    SceneObject& Block(float ahead, float lift = 0, Vector2 size = {0.8f, 1.2f}) {
        SceneObject& o = SceneObject::Create("TestBlock");
        o.SetTag("KillCollider");
        o.transform.localPosition = {RunnerThemes::kOfficerX + ahead, RunnerThemes::kFloorTop + lift + size.y / 2, 0};
        o.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = size});
        o.AddComponent<MovingPlatform>().xKillPosition = RunnerThemes::kKillX;
        return o;
    }
    // One of the course's own pooled stars, put `ahead` of the officer.
    SceneObject& Star(float ahead, const char* kind = "LowStar") {
        for (auto* s : theme().GetComponentsInChildren<SpawnManager>(true))
            for (auto& o : s->objectPool)
                if (o && !o->activeSelf() && o->name().find(kind) != std::string::npos) {
                    o->transform.SetPosition({RunnerThemes::kOfficerX + ahead, RunnerThemes::kFloorTop, 0});
                    o->SetActive(true);
                    return *o;
                }
        ADD_FAILURE() << "no free " << kind;
        return *level().character;
    }
};
