// The activity table, the per-slot view of the progress, and the rules a level controller
// inherits for its slot.
#include "core/activities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/level_scene.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/voice_lines.h"
#include "tests/core/core_fixture.h"

// Each entry must be found by id, by scene and, where it has one, by slot, and each lookup has to
// return the same object, as addresses are compared.
TEST(Activities, EverySlotOnceEveryFlagOnceEveryNameArtAndLineReal) {
    std::set<int> slots, flags;
    std::set<std::string> scenes;
    for (const Activity& a : Activities::All()) {
        EXPECT_EQ(&Activities::Get(a.id), &a) << a.scene;
        EXPECT_TRUE(scenes.insert(a.scene).second) << a.scene << " twice";
        // Slot 0 means the activity has no slot, so several entries may share it. Completion flag
        // 0 is treated the same way below.
        if (a.slot != 0) {
            EXPECT_TRUE(slots.insert(a.slot).second) << "slot " << a.slot << " twice";
            EXPECT_EQ(Activities::BySlot(a.slot), &a);
        }
        if (a.completionFlag != 0) { EXPECT_TRUE(flags.insert(a.completionFlag).second) << "flag " << a.completionFlag << " twice"; }
        EXPECT_EQ(Activities::ByScene(a.scene), &a);
        EXPECT_GE(a.difficulties, 1) << a.scene;
        EXPECT_LE(a.difficulties, 3) << a.scene;
        EXPECT_TRUE(std::filesystem::exists(Assets::Path(std::string("art/") + a.mapIcon + ".svg"))) << a.mapIcon;
        EXPECT_NE(VoiceLines::Load(a.introLine), nullptr) << a.introLine;
    }
    // As many different slots as kSlotCount, with 1 the lowest and kSlotCount the highest, leave
    // no room for a gap: eleven different whole numbers from 1 to 11 must be all of them.
    EXPECT_EQ(static_cast<int>(slots.size()), Activities::kSlotCount);
    EXPECT_EQ(*slots.begin(), 1);
    EXPECT_EQ(*slots.rbegin(), Activities::kSlotCount);
    EXPECT_EQ(static_cast<int>(flags.size()), AchievementVariables::kMinigameFlags);
    EXPECT_EQ(Activities::BySlot(0), nullptr);
    EXPECT_EQ(Activities::BySlot(Activities::kSlotCount + 1), nullptr);
    EXPECT_EQ(Activities::ByScene("Level 12 - Nothing"), nullptr);
}

TEST(SlotView, NamesTheSlotsOwnFieldsAndAWrongNumberTouchesNone) {
    CoreFixture f;
    f.Boot();
    GameManager& gm = f.gm();
    // Each row holds the addresses of the manager's own numbered fields, to be compared with what
    // the slot view refers to.
    struct Case {
        int slot;
        int* difficulty;
        int* curMax;
        int* max;
        bool* tutorial;
        int levels;
    };
    for (const Case& c : {Case{1, &gm.Lvl1_Difficulty, &gm.Lvl1_curMaxDifficulty, &gm.Lvl1_MaxDifficulty, &gm.Lvl1_tutorialMode, 3},
                          Case{5, &gm.Lvl5_Difficulty, &gm.Lvl5_curMaxDifficulty, &gm.Lvl5_MaxDifficulty, &gm.Lvl5_tutorialMode, 2},
                          Case{9, &gm.Lvl9_Difficulty, &gm.Lvl9_curMaxDifficulty, &gm.Lvl9_MaxDifficulty, &gm.Lvl9_tutorialMode, 1},
                          Case{11, &gm.Lvl11_Difficulty, &gm.Lvl11_curMaxDifficulty, &gm.Lvl11_MaxDifficulty, &gm.Lvl11_tutorialMode, 3}}) {
        // The view holds references, so equal addresses prove that a write through it reaches the
        // manager itself and not a copy.
        SlotFields s = gm.Slot(c.slot);
        EXPECT_EQ(&s.difficulty, c.difficulty) << c.slot;
        EXPECT_EQ(&s.curMax, c.curMax) << c.slot;
        EXPECT_EQ(&s.max, c.max) << c.slot;
        EXPECT_EQ(&s.tutorial, c.tutorial) << c.slot;
        EXPECT_EQ(s.max, c.levels) << c.slot << ": the levels come from the activity table";
    }
    // Valid slots run from 1 to 11, so these values lie just outside both ends, plus a negative
    // one.
    for (int wrong : {0, -1, 12}) {
        gm.Slot(wrong).curMax = 99;
        gm.Slot(wrong).tutorial = true;
        // A wrong number must not fall back on a neighbouring slot, so each real slot is searched
        // for the 99 just written.
        for (int slot = 1; slot <= Activities::kSlotCount; ++slot) EXPECT_NE(gm.Slot(slot).curMax, 99) << wrong;
        EXPECT_EQ(gm.Slot(wrong).curMax, 1) << "scratch fields start afresh";
    }
}

namespace {
// Adds nothing of its own, so the test exercises the rules exactly as a level inherits them from
// LevelManager.
class JigsawLevel : public LevelManager {};
}  // namespace

// Completing the highest unlocked difficulty unlocks the next; the last leaves every level done.
TEST(LevelSlot, TheCommonUnlockRuleAndTheTutorialDueTest) {
    CoreFixture f;
    // The name has to be registered before LoadScene can open it. The activity id given here is
    // what puts the level in slot 3.
    SceneCatalogue::Register("Slot Test", [] { SceneKit::BeginLevel<JigsawLevel>(ActivityId::Jigsaw); });
    f.Boot();
    f.h.LoadScene("Slot Test");
    f.h.Step();
    auto* level = SceneObject::Find("Level")->GetComponent<JigsawLevel>();
    ASSERT_EQ(level->slot, 3);
    struct Case {
        int played, curMax, after;
    };
    // Only playing the highest open difficulty moves the limit: 2 played with 2 open gives 3, but
    // 1 played with 3 open stays at 3. After the third and last level the value becomes 4, one
    // past the levels, which marks them done; replaying level 3 then leaves it at 4.
    for (Case c : {Case{1, 1, 2}, Case{2, 2, 3}, Case{3, 3, 4}, Case{1, 3, 3}, Case{3, 4, 4}, Case{2, 3, 3}}) {
        f.gm().Lvl3_Difficulty = c.played;
        f.gm().Lvl3_curMaxDifficulty = c.curMax;
        level->UnlockNextDifficulty();
        EXPECT_EQ(f.gm().Lvl3_curMaxDifficulty, c.after) << "played " << c.played << " with " << c.curMax << " open";
    }
    // Slot 2 must keep its starting value, as the unlocks above belong to slot 3 alone.
    EXPECT_EQ(f.gm().Lvl2_curMaxDifficulty, 1);
    f.gm().Lvl3_tutorialMode = true;
    EXPECT_TRUE(level->TutorialDue());
    f.gm().Lvl3_tutorialMode = false;
    EXPECT_FALSE(level->TutorialDue());
    level->slot = 0;  // an activity without a slot has no tutorial flag and unlocks nothing
    // Back to 1, so that a wrong unlock would show as a change to 2.
    f.gm().Lvl3_curMaxDifficulty = 1;
    level->UnlockNextDifficulty();
    EXPECT_FALSE(level->TutorialDue());
    EXPECT_EQ(f.gm().Lvl3_curMaxDifficulty, 1);
}

// Slot 1's board is a setting: the map opens the scene it names, an unknown name says so and
// keeps the sweets, and a win in either scene is slot 1's.
TEST(Slot1Board, TheSettingPicksTheSceneAndBothScenesAreSlotOnes) {
    // Settings are shared by the whole process, so the test keeps the current ones and puts them
    // back for the tests that follow.
    const nlohmann::json saved = Settings::Json();
    const Activity& sweets = Activities::Get(ActivityId::Sweets);
    struct Case {
        nlohmann::json settings;
        const char* scene;
        bool error;
    };
    // With no setting the sweets scene opens without an error. Names must match exactly: "match3"
    // picks the other board, while "Match3" logs an error and falls back to sweets.
    for (const Case& c :
         {Case{nlohmann::json::object(), sweets.scene, false}, Case{{{"minigames", {{"slot1Board", "sweets"}}}}, sweets.scene, false},
          Case{{{"minigames", {{"slot1Board", "match3"}}}}, Activities::kMatch3Scene, false},
          Case{{{"minigames", {{"slot1Board", "Match3"}}}}, sweets.scene, true}}) {
        SCOPED_TRACE(c.settings.dump());
        // A capture made afresh in each round keeps an error from one case out of the next.
        ScopedLogCapture log;
        Settings::SetJson(c.settings);
        EXPECT_STREQ(Activities::SceneToOpen(sweets), c.scene);
        EXPECT_EQ(log->Contains("minigames.slot1Board", LogLevel::Error), c.error);
        // The setting concerns slot 1 only; another activity still opens its own scene.
        EXPECT_STREQ(Activities::SceneToOpen(Activities::Get(ActivityId::Runner)), Activities::Get(ActivityId::Runner).scene);
    }
    Settings::SetJson(saved);
    EXPECT_EQ(Activities::ByScene(Activities::kMatch3Scene), &sweets);
    EXPECT_EQ(Activities::ByScene(sweets.scene), &sweets);
}
