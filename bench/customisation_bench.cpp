// Frame costs of the dress-up, on the real scene at the top rank: a quiet moment (the officer
// breathing, the stand still) and the busiest (a suit or hat change every few frames, each
// rebuilding the officer's skin, with the jump for joy, the stand's shake and pokes), with the
// heap allocations per frame as a counter.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "content/character.h"
#include "content/game_data.h"
#include "core/game_manager.h"
#include "core/player.h"
#include "core/scene_kit.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "screens/customisation/cm_clothes_stand.h"
#include "screens/customisation/customisation_scene.h"

namespace {
struct DressingRoom {
    Harness h;
    CM_ClothesStand* stand = nullptr;
    Player* officer = nullptr;

    DressingRoom() {
        Log::SetConsole(false);
        PlayerCharacter::rig = OfficerRig::Template();
        SceneKit::gameManagerTemplate = Prefab{"GameManager", [](SceneObject& root) {
                                                   auto& gm = root.AddComponent<GameManager>();
                                                   gm.Ranks = GameRanks();
                                                   gm.currentRank = gm.Ranks.back();
                                                   gm.ClothingTorso = GameClothing();
                                                   gm.hatSkinName = GameHats().front().HatName;
                                                   // No prompt over the stand while it runs.
                                                   gm.hasRated = true;
                                               }};
        SceneCatalogue::Register("Customisation", CustomisationScene::Build);
        h.LoadScene("Customisation");
        h.Advance(1);
        stand = SceneObject::Find("ClothesStand")->GetComponent<CM_ClothesStand>();
        officer = SceneObject::Find("Character")->GetComponent<Player>();
    }
    ~DressingRoom() {
        SceneKit::gameManagerTemplate = {};
        PlayerCharacter::rig = {};
    }
};
}  // namespace

static void BM_CustomisationQuietFrame(benchmark::State& state) {
    DressingRoom room;
    AllocCounter::Frames(state, [&] { room.h.Step(); });
}
BENCHMARK(BM_CustomisationQuietFrame)->Unit(benchmark::kMicrosecond);

static void BM_CustomisationBusiestFrame(benchmark::State& state) {
    DressingRoom room;
    int frame = 0;
    AllocCounter::Frames(state, [&] {
        if (frame % 8 == 0) room.stand->NextSuit();
        if (frame % 8 == 4) room.stand->NextHat();
        if (frame % 30 == 15) room.officer->OnTouchDown();
        ++frame;
        room.h.Step();
    });
}
BENCHMARK(BM_CustomisationBusiestFrame)->Unit(benchmark::kMicrosecond);
