/*
 * Sets up the shared state that core tests start from and gives short access to it. The
 * constructor installs a template for the GameManager, Boot creates the other managers and a
 * scene, and the frame it steps builds the GameManager from that template. Tests therefore call
 * Boot before using gm(), am() or refs. The destructor removes the template again.
 */
#pragma once
// A small game for core tests: four ranks (the last "Commissioner"), 26 achievements, the
// progress singleton, the achievements manager and a sound manager with one clip a list.
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "content/game_templates.h"
#include "core/achievements_manager.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/scene_kit.h"
#include "engine/audio_system.h"
#include "engine/harness.h"
#include "engine/log.h"

// The list and the nextRank links point into the ranks vector, so it must not grow after
// construction, and a copy of this struct would still point at the original's ranks.
struct FixtureRanks {
    std::vector<Rank> ranks;
    std::vector<const Rank*> list;
    FixtureRanks() {
        ranks = {{"Patrolman", 10, nullptr, nullptr, 1},
                 {"Constable", 20, nullptr, nullptr, 2},
                 {"Sergeant", 40, nullptr, nullptr, 3},
                 {"Commissioner", 80, nullptr, nullptr, 4}};
        for (size_t i = 0; i < ranks.size(); ++i) {
            // Links are set only once the vector is full, because growth would move the elements.
            // The last rank keeps a null nextRank.
            if (i + 1 < ranks.size()) ranks[i].nextRank = &ranks[i + 1];
            list.push_back(&ranks[i]);
        }
        for (auto& r : ranks) r.RankIcon = std::make_shared<Sprite>(Sprite{.name = "icon_" + r.RankName});
    }
};

// Makes a silent clip whose name is what the play log is searched for. At 1000 samples a second
// the default half second takes 500 samples, so clips stay small while their length in time is
// right.
inline AudioClipPtr TestClip(const std::string& name, float seconds = 0.5f) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), 0.0f);
    return c;
}

// The active scene's main camera references, looked up at each use: loading a scene replaces the
// camera, so a pointer kept from an earlier scene (Boot()'s scratch one) would dangle.
struct SceneRefs {
    ReferenceManager* get() const { return ReferenceManager::Main(); }
    ReferenceManager* operator->() const { return get(); }
    ReferenceManager& operator*() const { return *get(); }
    // Lets refs be passed straight to functions that take a ReferenceManager pointer.
    operator ReferenceManager*() const { return get(); }
};

class CoreFixture {
public:
    Harness h;
    FixtureRanks fixtureRanks;
    SceneRefs refs;

    AudioMixer& mixer() { return h.world().GetSystem<AudioSystem>()->mixer(); }
    // Start times of a clip in the play log.
    std::vector<float> Plays(const std::string& clip) {
        // One clip may have been played several times, so the times come in the order of the
        // mixer's history.
        std::vector<float> times;
        for (auto& r : mixer().History())
            if (r.clip == clip) times.push_back(r.time);
        return times;
    }

    CoreFixture() {
        Log::SetConsole(false);
        SceneKit::sounds = GameTemplates::InterfaceSounds();
        // The template runs later, when a GameManager is created, and reads the ranks through this
        // pointer. The fixture must therefore stay in place while the template is installed.
        const FixtureRanks* ranks = &fixtureRanks;
        // Each new GameManager starts with the first rank as its next one and with the tutorial
        // pending in every slot but 8.
        SceneKit::gameManagerTemplate = Prefab{"GameManager", [ranks](SceneObject& root) {
                                                   auto& gm = root.AddComponent<GameManager>();
                                                   gm.Ranks = ranks->list;
                                                   gm.nextRank = ranks->list[0];
                                                   gm.RankUp = TestClip("RankUp");
                                                   gm.firstTimeMinigameScreen = true;
                                                   for (int slot = 1; slot <= Activities::kSlotCount; ++slot)
                                                       gm.Slot(slot).tutorial = slot != 8;
                                                   root.AddComponent<AudioSource>();
                                               }};
    }
    // The template is static and would otherwise outlive the ranks it points to.
    ~CoreFixture() { SceneKit::gameManagerTemplate = {}; }

    // The persistent managers, then a scene with a camera; one frame creates the GameManager.
    void Boot() {
        MakeSoundManager();
        MakeAchievementsManager();
        NewScene();
    }
    void NewScene() {
        SceneKit::MainCamera();
        h.Step();
    }
    void MakeSoundManager() {
        SceneObject& o = SceneObject::Create("SoundManager");
        auto& sm = SoundManager::AddTo(o);
        // Gives each of these lists a clip, so a request for one of them finds something to play.
        // Five are then replaced by clips named after their list, so a test can tell them apart;
        // welcome, character and rank-up lines remain plain "voice".
        for (ClipList* list : {&sm.MM_Welcome, &sm.PS_Character, &sm.RankUp, &sm.HurryUp, &sm.NearlyThere, &sm.OutOfTime, &sm.ThanksKestrel,
                               &sm.CompletedLevel})
            list->push_back(TestClip("voice"));
        sm.HurryUp = {TestClip("HurryUp")};
        sm.NearlyThere = {TestClip("NearlyThere")};
        sm.OutOfTime = {TestClip("OutOfTime")};
        sm.ThanksKestrel = {TestClip("ThanksKestrel")};
        sm.CompletedLevel = {TestClip("CompletedLevel")};
    }
    void MakeAchievementsManager() {
        auto& am = SceneObject::Create("AchievementsManager").AddComponent<AchievementsManager>();
        // Positions run from 0 to 25 and the name carries the position, so Ach3 is At(3) and its
        // saved marks have keys beginning with Ach3.
        for (int i = 0; i < 26; ++i) {
            auto a = std::make_shared<Achievement>();
            a->Name = "Ach" + std::to_string(i);
            a->RewardsCount = 10;
            am.Achievements.push_back(a);
        }
    }
    GameManager& gm() { return *GameManager::instance; }
    AchievementsManager& am() { return *AchievementsManager::instance; }
    // Ids count from 1, so rank(3) is the third entry, the Sergeant; valid ids are 1 to 4.
    const Rank* rank(int id) { return fixtureRanks.list[static_cast<size_t>(id - 1)]; }
};
