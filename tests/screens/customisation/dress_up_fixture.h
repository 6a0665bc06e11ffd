#pragma once
// The dress-up scene on the core fixture with the game's ten ranks, outfits and hats and the
// officer's rig: set the progress, then Open().
#include <gtest/gtest.h>

#include <string>

#include "content/character.h"
#include "content/game_data.h"
#include "core/core_scenes.h"
#include "core/player.h"
#include "core/scene_names.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/scene_manager.h"
#include "engine/skeleton.h"
#include "screens/customisation/cm_clothes_stand.h"
#include "screens/customisation/customisation_scene.h"
#include "tests/core/core_fixture.h"
#include "tests/core/sound_log.h"

class DressUpFixture : public CoreFixture {
public:
    explicit DressUpFixture(int rankId, bool tutorial = false) {
        PlayerCharacter::rig = OfficerRig::Template();
        SceneCatalogue::Register("Customisation", CustomisationScene::Build);
        SceneCatalogue::Register(SceneNames::kLoading, CoreScenes::BuildLoading);
        // A stand-in for the map, where home leads.
        SceneCatalogue::Register(SceneNames::kMap, [] { SceneKit::MainCamera(); });
        Boot();
        gm().Ranks = GameRanks();
        gm().ClothingTorso = GameClothing();
        gm().hatSkinName = GameHats().front().HatName;
        gm().customisationTutorial = tutorial;
        SetRank(rankId);
        SoundManager& sm = *SoundManager::instance;
        sm.Customisation = {TestClip("Welcome")};
        sm.CustomisationLocked = {TestClip("Locked")};
        sm.Hey = {TestClip("Hey")};
    }
    ~DressUpFixture() { PlayerCharacter::rig = {}; }

    // The rank by RankID (1..10), or none; the next rank stays out of reach.
    void SetRank(int rankId) {
        gm().currentRank = rankId > 0 ? gm().Ranks[static_cast<size_t>(rankId - 1)] : nullptr;
        gm().currentStars = gm().currentRank ? gm().currentRank->StarsToThisRank : 0;
        gm().nextRank = rankId < 10 ? gm().Ranks[static_cast<size_t>(rankId)] : nullptr;
    }
    // With `suitsOnStand`, the stand keeps only its first suits, as data with fewer suits than ranks.
    void Open(int suitsOnStand = 0) {
        ASSERT_TRUE(h.LoadScene("Customisation"));
        if (suitsOnStand > 0) {
            stand().Suits.resize(static_cast<size_t>(suitsOnStand));
            stand().playerSuits.resize(static_cast<size_t>(suitsOnStand));
        }
        h.Step();
    }

    static CM_ClothesStand& stand() { return *SceneObject::Find("ClothesStand")->GetComponent<CM_ClothesStand>(); }
    static SceneObject& character() { return *SceneObject::Find("Character"); }
    static Animator& moves() { return *character().GetComponent<Animator>(); }
    // What the officer wears: the pictures in its torso, left upper arm and hat slots.
    static std::string Worn(const char* slot) {
        const SkeletonAttachment* a = character().GetComponent<Skeleton>()->Attachment(slot);
        return a && a->picture ? a->picture->name : "";
    }
    static bool Shown(const std::string& name) {
        SceneObject* o = SceneObject::Find(name);
        return o && o->activeInHierarchy();
    }
    static bool Interactable(const std::string& button) { return Widgets::Interactable(SceneObject::Find(button)); }
    static std::string LockedRank() { return Widgets::GetText(SceneObject::Find("rankName")); }
    bool Press(const std::string& button) {
        const bool tapped = h.Tap(button);
        h.Step();
        return tapped;
    }
    void CloseLock() {
        if (Shown("ItemLocked")) Press("LockedContinue");
    }
};
