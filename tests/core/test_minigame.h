#pragma once
// A minigame scene for tests only: a level controller on "Level" with every shared level
// screen, so the base can be driven through a win, a time-out and a failure.
#include <string>

#include "core/level_manager.h"
#include "core/level_ui.h"
#include "core/scene_kit.h"
#include "engine/scene_manager.h"

class TestLevel : public LevelManager {};

// Registers the scene under `name` (a slot's scene name sets that slot's completion flag).
inline void RegisterTestMinigame(const std::string& name, float overallTime = 60, int difficulty = 1) {
    SceneCatalogue::Register(name, [overallTime, difficulty] {
        ReferenceManager& refs = SceneKit::MainCamera();
        SceneKit::TransitionStar(refs, 0.5f);
        SceneObject& levelObj = SceneObject::Create("Level");
        auto& level = levelObj.AddComponent<TestLevel>();
        levelObj.AddComponent<AudioSource>();
        level.OverallTime = overallTime;
        level.Difficulty = difficulty;
        level.TimerTicking = std::make_shared<AudioClip>(
            AudioClip{.name = "TimerTicking", .sampleRate = 10, .channels = 1, .samples = std::vector<float>(10)});
        level.FailSFX =
            std::make_shared<AudioClip>(AudioClip{.name = "FailSFX", .sampleRate = 10, .channels = 1, .samples = std::vector<float>(10)});
        level.CompletedSFX = std::make_shared<AudioClip>(
            AudioClip{.name = "CompletedSFX", .sampleRate = 10, .channels = 1, .samples = std::vector<float>(10)});
        refs.Level = levelObj;
        LevelUI::Build(refs, level);
    });
}

inline TestLevel* TheLevel() {
    SceneObject* o = SceneObject::Find("Level");
    return o ? o->GetComponent<TestLevel>() : nullptr;
}
