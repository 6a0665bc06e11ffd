#pragma once
// The town map over the core fixture, with the game's ten ranks: set the progress, then Open().
#include "content/game_data.h"
#include "core/activities.h"
#include "core/core_scenes.h"
#include "core/scene_names.h"
#include "core/widgets.h"
#include "engine/color_target.h"
#include "engine/physics/collider2d.h"
#include "engine/scene_manager.h"
#include "screens/map/map_level.h"
#include "screens/map/map_scene.h"
#include "screens/map/map_selection_menu.h"
#include "screens/map/ms_popup_main.h"
#include "tests/core/core_fixture.h"
#include "tests/core/sound_log.h"

// Stands in for a world sprite's colour, so tests can read the map's tints.
class TintProbe : public Component, public ColorTarget {
public:
    Color colour{0.5f, 0.5f, 0.5f, 1};
    Color GetColor() const override { return colour; }
    void SetColor(Color c) override { colour = c; }
};

class MapFixture : public CoreFixture {
public:
    MapFixture() {
        MapScene::RegisterCallables();
        SceneCatalogue::Register(SceneNames::kMap, MapScene::Build);
        SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
        // A stand-in for the sweets scene while this build may not have it.
        if (!SceneCatalogue::Has("Level 1 - Match 3")) SceneCatalogue::Register("Level 1 - Match 3", [] { SceneKit::MainCamera(); });
        Boot();
        gm().Ranks = GameRanks();
        gm().nextRank = gm().Ranks[0];
        gm().firstTimeMinigameScreen = false;
        SoundManager::instance->CustomisationLocked = {TestClip("Locked")};
        SoundManager::instance->LevelMenuOpens = {TestClip("MenuOpens")};
    }
    // The rank by RankID (1..10), or none.
    void SetRank(int rankId) {
        gm().currentRank = rankId > 0 ? gm().Ranks[static_cast<size_t>(rankId - 1)] : nullptr;
        gm().currentStars = gm().currentRank ? gm().currentRank->StarsToThisRank : 0;
        // The next rank stays out of reach, so no promotion pops up over the map.
        gm().nextRank = rankId < static_cast<int>(gm().Ranks.size()) ? gm().Ranks[static_cast<size_t>(rankId)] : nullptr;
    }
    void Open() {
        ASSERT_TRUE(h.LoadScene(SceneNames::kMap));
        for (int slot = 1; slot <= Activities::kSlotCount; ++slot) level(slot).sceneObject().AddComponent<TintProbe>();
        SceneObject::Find("CarWashIcon")->AddComponent<TintProbe>();
        h.Step();
    }
    static Color TintOf(SceneObject& o) { return o.GetComponent<TintProbe>()->colour; }
    static void ClearSounds() { AudioSystem::Current()->mixer().ClearHistory(); }
    Map_SelectionMenu& map() { return *SceneObject::Find("Map")->GetComponent<Map_SelectionMenu>(); }
    MS_PopupMain& popup() { return *refs_()->LevelPopup->GetComponent<MS_PopupMain>(); }
    SceneObject& outline(int slot) { return *map().lvlOutlines[static_cast<size_t>(slot - 1)]; }
    SceneObject& lock(int slot) { return *map().lvlLocks[static_cast<size_t>(slot - 1)]; }
    Map_Level& level(int slot) { return *outline(slot).transform.Parent()->sceneObject().GetComponent<Map_Level>(); }
    bool touchable(int slot) { return outline(slot).transform.Parent()->sceneObject().GetComponent<CircleCollider2D>()->enabled(); }
    // Taps the icon and waits for the popup.
    bool OpenPopup(int slot) {
        if (!h.Tap("MapIcon" + std::to_string(slot))) return false;
        h.Advance(0.3f);
        return popup().sceneObject().activeSelf();
    }
    void ClosePopup() {
        Widgets::Click(SceneObject::Find("CloseBttn"));
        h.Step();
    }
    bool Selected(int star) { return Widgets::ImageEnabled(popup().Star(star)); }
    static bool Shown(const char* name) { return SceneObject::Find(name) != nullptr; }
    static int Heard(const std::string& clip) { return SoundLog::Count(clip); }

private:
    ReferenceManager* refs_() { return ReferenceManager::Main(); }
};
