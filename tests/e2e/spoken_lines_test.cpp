// The hub and the map with the sound on, as a child meets them: every line they say is in the
// play log as a real voice clip (longer than half a second, never a silent stand-in), and the
// lines each moment calls for are all heard.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/scenes.h"
#include "audio/sound_manager.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "engine/audio_system.h"
#include "engine/harness.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/voice_lines.h"

namespace {
struct SoundOnGame {
    Harness h;
    SoundOnGame() { RegisterGameScenes(); }
    bool Reach(const std::string& scene) {
        return h.RunUntil([&] { return SceneManager::ActiveSceneName() == scene; }, 10) && (h.Step(), true);
    }
    bool Control() {
        return h.RunUntil([] { return GameManager::instance && GameManager::instance->playerHasControl; }, 10);
    }
    // Every clip started on a voice source so far.
    std::vector<std::string> Spoken() const {
        std::vector<std::string> lines;
        for (const auto& r : AudioSystem::Current()->mixer().History())
            if (r.source == "DialogueAudio" || r.source == "DressUpTutorial") lines.push_back(r.clip);
        return lines;
    }
};
}  // namespace

TEST(SpokenLines, TheHubAndTheMapSayEveryLineAsARealClip) {
    SoundOnGame g;
    g.h.LoadScene("Boot");
    ASSERT_TRUE(g.Reach("MainMenu"));
    ASSERT_FALSE(SoundManager::instance->muteSFX);
    ASSERT_TRUE(g.h.Tap("StartButton"));
    ASSERT_TRUE(g.Reach("PoliceStation"));
    g.h.Advance(6);
    ASSERT_TRUE(g.h.Tap("MapDoor"));
    ASSERT_TRUE(g.Reach("MinigameSelection"));
    ASSERT_TRUE(g.Control());
    g.h.Advance(5);
    auto popup = [&](const std::string& icon) {
        ASSERT_TRUE(g.h.Tap(icon));
        g.h.Advance(6);
        ASSERT_TRUE(g.h.Tap("CloseBttn"));
        g.h.Step();
    };
    popup("MapIcon1");
    // The lower half: its own line, and the alert for finding it.
    ASSERT_TRUE(g.h.Tap("DownArrow"));
    g.h.Advance(8);
    ASSERT_TRUE(g.h.Tap("UpArrow"));
    g.h.Advance(2);
    // Back up, a locked minigame can be touched: its popup says what it needs.
    popup("MapIcon2");
    if (HasFatalFailure()) return;

    // A Sergeant on a first visit: the dress-up tutorial; and a harder level open.
    GameManager& gm = *GameManager::instance;
    gm.currentRank = gm.Ranks[2];
    gm.nextRank = gm.Ranks[3];
    gm.currentStars = gm.currentRank->StarsToThisRank;
    gm.firstTimeMinigameScreen = true;
    gm.ShowDifficultyBubble = true;
    SceneManager::ReloadActiveScene();
    g.h.Step(2);
    g.h.Advance(8);

    // At the top rank every minigame opens: one not built yet says its name, then that it is
    // coming soon.
    const Activity* unbuilt = nullptr;
    for (const Activity& a : Activities::All())
        if (a.slot >= 1 && a.slot <= 8 && !Activities::Built(a) && !unbuilt) unbuilt = &a;
    if (unbuilt) {
        gm.currentRank = gm.Ranks.back();
        gm.nextRank = nullptr;
        gm.firstTimeMinigameScreen = false;
        SceneManager::ReloadActiveScene();
        g.h.Step(2);
        ASSERT_TRUE(g.Control());
        g.h.Advance(4);
        ASSERT_TRUE(g.h.Tap("MapIcon" + std::to_string(unbuilt->slot)));
        g.h.Advance(0.5f);
        ASSERT_TRUE(g.h.Tap("PlayBttn"));
        g.h.Advance(12);
        ASSERT_NE(SceneObject::Find("ComingSoonCard"), nullptr);
    }

    const std::vector<std::string> spoken = g.Spoken();
    const std::set<std::string> heard(spoken.begin(), spoken.end());
    for (const std::string& line : spoken) {
        AudioClipPtr clip = VoiceLines::Load(line);
        ASSERT_NE(clip, nullptr) << line << " is not a voice line";
        EXPECT_GT(clip->Length(), 0.5f) << line;
    }
    auto heardOneOf = [&](std::initializer_list<const char*> lines) {
        for (const char* l : lines)
            if (heard.count(l)) return true;
        return false;
    };
    EXPECT_TRUE(heardOneOf({"mm_welcome_1", "mm_welcome_2"}));
    EXPECT_TRUE(heardOneOf({"ps_character_1", "ps_character_2", "ps_character_3"}));
    EXPECT_TRUE(heardOneOf({"customisation_locked_1", "customisation_locked_2"}));
    for (const char* line : {"map_tap_on_screen", "alert_achievement", "activity_sweets", "activity_hidden_items", "map_found_bottom",
                             "map_tutorial_1", "map_tutorial_2", "difficulty_bubble"})
        EXPECT_TRUE(heard.count(line)) << line << " was not heard";
    if (unbuilt) {
        EXPECT_TRUE(heard.count(unbuilt->introLine)) << unbuilt->introLine;
        EXPECT_TRUE(heard.count("coming_soon"));
    }
}
