/*
 * Plays through the game's scenes with taps, the back key and simulated frames, then checks the
 * active scene and the progress, sounds and analytics left behind. Tests of whole journeys use
 * GameFixture and the real scenes; tests of a single part use CoreFixture and register the small
 * scenes they need. Journeys pass through the Loading scene, with the destination held in the
 * manager's SceneToLoad. A tap only begins a change, so a test must run frames until the new scene
 * is active before it looks up objects there.
 */
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "core/activities.h"
#include "core/click_collider.h"
#include "core/core_scenes.h"
#include "core/level_scene.h"
#include "core/level_ui.h"
#include "core/loading.h"
#include "core/scene_names.h"
#include "core/tutorial_popup.h"
#include "core/ui_manager.h"
#include "core/widgets.h"
#include "engine/application.h"
#include "screens/police_station.h"
#include "tests/core/core_fixture.h"
#include "tests/core/sound_log.h"
#include "tests/support/reach.h"

namespace {
// The real game from its boot scene, with the real templates and scenes.
struct GameFixture {
    Harness h;
    GameFixture() {
        Log::SetConsole(false);
        // The game's own scenes only, not the stand-ins other tests registered.
        SceneCatalogue::Clear();
        RegisterGameScenes();
    }
    // Gives false if the main menu is not active within 6 seconds. The limit has to exceed the
    // boot scene's own stay, which lasts beyond 4.9 seconds.
    bool Boot() {
        h.LoadScene(SceneNames::kBoot);
        return h.RunUntil([] { return SceneManager::ActiveSceneName() == "MainMenu"; }, 6);
    }
    // Runs until the scene is active and has had its first frame.
    bool ReachScene(const std::string& name, float seconds = 5) {
        if (!h.RunUntil([&] { return SceneManager::ActiveSceneName() == name; }, seconds)) return false;
        h.Step();
        return true;
    }
    // Needs GameManager::instance to be set, so call it only once the boot scene has led to the
    // main menu.
    GameManager& gm() { return *GameManager::instance; }
};
}  // namespace

TEST(SceneFlow, BootMenuHubAndTheDoorToTheMap) {
    GameFixture g;
    ScopedLogCapture log;
    g.h.LoadScene(SceneNames::kBoot);
    // This and the one-second limit below bracket the boot scene's length: still there after 4.9
    // seconds, gone before about 5.9.
    g.h.Advance(4.9f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), SceneNames::kBoot);
    ASSERT_TRUE(g.ReachScene("MainMenu", 1));
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_NE(SoundManager::instance, nullptr);
    ASSERT_NE(AchievementsManager::instance, nullptr);
    EXPECT_EQ(Application::targetFrameRate, 60);
    g.h.Step();
    EXPECT_EQ(Widgets::GetText(SceneObject::Find("StarsAmount")), "0000");
    EXPECT_TRUE(g.h.analytics().HasScreen("MainMenu"));

    ASSERT_TRUE(g.h.Tap("StartButton"));
    ASSERT_TRUE(g.ReachScene("Loading"));
    EXPECT_EQ(g.h.prefs().saveCount, 1);  // the loading scene saves on entry
    EXPECT_TRUE(g.h.prefs().HasKey("Current Stars"));
    ASSERT_TRUE(g.ReachScene("PoliceStation"));
    EXPECT_TRUE(g.h.analytics().HasScreen("PoliceStation"));
    EXPECT_TRUE(log->Contains("Police Station"));

    // The greeter walks in before the child has control.
    EXPECT_FALSE(g.gm().playerHasControl);
    auto* station = SceneObject::Find("Level")->GetComponent<LevelManager_Station>();
    ASSERT_TRUE(station->TutorialCharacter);
    EXPECT_TRUE(Animators::GetBool(station->TutorialCharacter.get(), "isMoving"));
    EXPECT_EQ(SceneObject::Find("DoorHint"), nullptr);
    // Long enough for the walk-in to end and the greeting to start; the 3 seconds further down
    // then outlast the talking.
    g.h.Advance(2.1f);
    EXPECT_TRUE(g.gm().playerHasControl);
    EXPECT_NE(SceneObject::Find("DoorHint"), nullptr);  // the hand shows the way once the child may go
    EXPECT_TRUE(station->SpeechBubble->activeSelf());
    EXPECT_TRUE(Animators::GetBool(station->TutorialCharacter.get(), "isTalking"));
    g.h.Advance(3);
    EXPECT_FALSE(Animators::GetBool(station->TutorialCharacter.get(), "isTalking"));

    ASSERT_TRUE(g.h.Tap("MapDoor"));
    ASSERT_TRUE(g.ReachScene("Loading"));
    // Read while Loading is still the active scene, when this field is what tells where the
    // journey goes next.
    EXPECT_EQ(g.gm().SceneToLoad, "MinigameSelection");
    ASSERT_TRUE(g.ReachScene("MinigameSelection"));
    EXPECT_TRUE(g.h.analytics().HasScreen("Minigame_Selection"));
}

TEST(SceneFlow, ProgressSurvivesARestart) {
    int saved = 0;
    // Declared outside the block so that the values outlive the first game, which is destroyed
    // with its own preferences at the closing brace.
    MemoryPreferenceStore carried;
    {
        GameFixture g;
        ASSERT_TRUE(g.Boot());
        g.gm().currentStars = 23;
        g.gm().Lvl1_tutorialMode = false;
        Widgets::Click(SceneObject::Find("StartButton"));
        ASSERT_TRUE(g.ReachScene("PoliceStation"));
        saved = g.h.prefs().GetInt("Current Stars");
        // The star count was read before this call, so it proves the save made on the way to the
        // hub; the keys are copied after it, as a closed game would leave them.
        g.h.world().NotifyQuit();
        for (const char* key : {"Current Stars", "Current Rank", "lvl1Tut", "lvl2Tut"}) carried.SetInt(key, g.h.prefs().GetInt(key));
    }
    EXPECT_EQ(saved, 23);
    GameFixture g;
    // The keys must be in place before Boot, since the new game takes its progress from them while
    // starting.
    for (const char* key : {"Current Stars", "Current Rank", "lvl1Tut", "lvl2Tut"}) g.h.prefs().SetInt(key, carried.GetInt(key));
    ASSERT_TRUE(g.Boot());
    EXPECT_EQ(g.gm().currentStars, 23);
    ASSERT_NE(g.gm().currentRank, nullptr);
    EXPECT_EQ(g.gm().currentRank->RankName, "Senior Patrolman");
    EXPECT_FALSE(g.gm().Lvl1_tutorialMode);
    // Only the first level's tutorial was switched off before the save, so this one staying on
    // shows that the flags are kept apart.
    EXPECT_TRUE(g.gm().Lvl2_tutorialMode);
}

TEST(SceneFlow, HomeFromTheHubGoesToTheMainMenuViaLoading) {
    GameFixture g;
    ASSERT_TRUE(g.Boot());
    Widgets::Click(SceneObject::Find("StartButton"));
    ASSERT_TRUE(g.ReachScene("PoliceStation"));
    g.h.Step();
    ASSERT_TRUE(g.h.Tap("HomeButton"));
    EXPECT_EQ(g.h.analytics().Count("Game", "LeaveLevel", "Pressed"), 1);
    ASSERT_TRUE(g.ReachScene("Loading"));
    // From the hub, home leads to the main menu; from a level it leads to the map.
    EXPECT_EQ(g.gm().SceneToLoad, "MainMenu");
    ASSERT_TRUE(g.ReachScene("MainMenu"));
}

TEST(SceneFlow, MuteSwitchesInTheMainMenusSettings) {
    GameFixture g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.h.Tap("SettingsButton"));
    ASSERT_TRUE(g.h.Tap("SFXButton"));
    ASSERT_TRUE(g.h.Tap("MusicButton"));
    g.h.Step();
    EXPECT_TRUE(SoundManager::instance->muteSFX);
    EXPECT_TRUE(SoundManager::instance->EffectsAudio->mute());
    // The one effects switch silences two sources, effects and dialogue, and the second tap below
    // must bring the voice back.
    EXPECT_TRUE(SoundManager::instance->DialogueAudio->mute());
    EXPECT_TRUE(SoundManager::instance->BackgroundAudio->mute());
    EXPECT_EQ(Widgets::GetSprite(SceneObject::Find("SFXButton"))->name, "ui/button_sfx_off");
    ASSERT_TRUE(g.h.Tap("SFXButton"));
    EXPECT_FALSE(SoundManager::instance->DialogueAudio->mute());
}

TEST(SceneFlow, TapWithoutControlOnlySoundsAndMasks) {
    CoreFixture f;
    f.Boot();
    SceneKit::TransitionStar(*f.refs);
    SceneObject& mask = SceneObject::Create("Mask");
    mask.SetActive(false);
    SceneObject& target = SceneObject::Create("Target");
    auto& tap = target.AddComponent<ClickCollider>();
    // Nearly every option is switched on at once, so the single refused tap shows which of them
    // need control and which do not.
    tap.changeScene = true;
    tap.SceneName = "Loading";
    tap.disableFirstTime = true;
    tap.changeDogBool = true;
    tap.enableMasks = true;
    tap.Masks.push_back(mask);
    tap.SoundOnClick = TestClip("Click");
    f.gm().playerHasControl = false;
    tap.OnTouchDown();
    // A full second, so that a delayed effect would have shown before the checks.
    f.h.Advance(1);
    EXPECT_TRUE(mask.activeSelf());
    EXPECT_EQ(SoundLog::Count("Click"), 1);
    EXPECT_TRUE(f.gm().firstTimeMinigameScreen);
    EXPECT_FALSE(f.am().foundDogInTown);
    EXPECT_EQ(f.gm().SceneToLoad, "");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");

    f.gm().playerHasControl = true;
    // This is the state given to the masks, not a switch for the feature: false makes the next tap
    // hide the mask that the first one showed.
    tap.enableMasks = false;
    tap.OnTouchDown();
    EXPECT_FALSE(mask.activeSelf());
    EXPECT_FALSE(f.gm().firstTimeMinigameScreen);
    EXPECT_TRUE(f.am().foundDogInTown);
    // SceneName holds the scene to open, here Loading. The destination behind it is a separate
    // value, and it comes out as the map although the test never names one.
    EXPECT_EQ(f.gm().SceneToLoad, "MinigameSelection");
}

TEST(SceneFlow, ClickColliderCallsOnlyRegisteredOperationsUpItsParents) {
    CoreFixture f;
    // The accepted tap needs somewhere to go, so both the loading scene and its destination are
    // registered.
    SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
    SceneCatalogue::Register("Customisation", [] { SceneKit::MainCamera(); });
    f.Boot();
    // A name can be called from a collider only after it is registered, so this comes before the
    // taps.
    UIManager::RegisterCallables();
    SceneObject& ui = SceneObject::Create("UI");
    ui.AddComponent<UIManager>();
    // The collider sits on a child while the UIManager is on its parent, so the call has to climb
    // to find its target.
    SceneObject& child = SceneObject::Create("Wardrobe", ui);
    auto& tap = child.AddComponent<ClickCollider>();
    tap.CallFunction = true;
    tap.FunctionName = "CustomisationButton";
    f.gm().customisationTutorial = true;  // the dress-up tutorial: the button does nothing
    tap.OnTouchDown();
    EXPECT_EQ(f.gm().SceneToLoad, "");
    f.gm().customisationTutorial = false;
    tap.OnTouchDown();
    EXPECT_EQ(f.gm().SceneToLoad, "Customisation");
    ScopedLogCapture log;
    tap.FunctionName = "ClearPlayerPrefs";  // not registered: nothing runs
    // Gives the refused operation something to erase: if it ran, the key would be gone.
    f.h.prefs().SetInt("Current Stars", 5);
    tap.OnTouchDown();
    EXPECT_TRUE(f.h.prefs().HasKey("Current Stars"));
    EXPECT_TRUE(log->Contains("ClearPlayerPrefs", LogLevel::Warning));
}

TEST(SceneFlow, RestartLevelNoTutorial) {
    CoreFixture f;
    SceneCatalogue::Register("Tutorial Test", [] { SceneKit::MainCamera(); });
    f.Boot();
    f.h.LoadScene("Tutorial Test");
    f.h.Step();
    TutorialPopup popup;
    f.gm().Lvl8_tutorialMode = true;
    f.gm().Lvl3_tutorialMode = true;
    {
        // Each block captures its own log, so a count of 1 means one reload for that restart
        // alone.
        ScopedLogCapture log;
        popup.RestartLevelNoTutorial(8);
        f.h.Step();
        EXPECT_FALSE(f.gm().Lvl8_tutorialMode);
        EXPECT_EQ(log->Count("Scene \"Tutorial Test\" loaded"), 1);
    }
    {
        ScopedLogCapture log;
        // Level 0 matches no tutorial flag: nothing is cleared, but the scene still reloads.
        popup.RestartLevelNoTutorial(0);
        f.h.Step();
        EXPECT_TRUE(f.gm().Lvl3_tutorialMode);
        EXPECT_EQ(log->Count("Scene \"Tutorial Test\" loaded"), 1);
    }
    // The flag is already on, so this checks that restarting with the tutorial leaves it on.
    popup.RestartLevelWithTutorial(3);
    f.h.Step();
    EXPECT_TRUE(f.gm().Lvl3_tutorialMode);
}

// Home in a level lets its controller keep what the run earned before the map loads.
class LeavingLevel : public LevelManager {
public:
    // A count rather than a flag, so that a hook called twice would show.
    int leaves = 0;
    void OnLeaveLevel() override { ++leaves; }
};

TEST(SceneFlow, HomeInALevelCallsItsLeaveHookThenGoesToTheMap) {
    CoreFixture f;
    SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
    SceneCatalogue::Register("Leave Test", [] { SceneKit::BeginLevel<LeavingLevel>(ActivityId::Jigsaw); });
    f.Boot();
    f.h.LoadScene("Leave Test");
    f.h.Step();
    auto* level = SceneObject::Find("Level")->GetComponent<LeavingLevel>();
    // BeginLevel derives the slot from the activity it is given: Jigsaw yields 3.
    EXPECT_EQ(level->slot, 3);
    ASSERT_TRUE(Widgets::Click(SceneObject::Find("HomeButton")));
    // Checked before another frame runs: the click itself must call the hook, while the level
    // still exists. The scene changes only on the step below.
    EXPECT_EQ(level->leaves, 1);
    EXPECT_EQ(f.h.analytics().Count("Game", "LeaveLevel", "Pressed"), 1);
    EXPECT_EQ(f.gm().SceneToLoad, "MinigameSelection");
    f.h.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
}

TEST(SceneFlow, TutorialPopupButtonsReplayOrPlayWithoutTheTutorial) {
    CoreFixture f;
    SceneCatalogue::Register("Popup Test", [] {
        SceneKit::MainCamera();
        SceneKit::TutorialPopupPanel(SceneKit::UICanvas("Canvas"), 1).SetActive(true);
    });
    f.Boot();
    f.h.LoadScene("Popup Test");
    f.h.Step();
    // Both buttons rebuild the scene, and its builder opens the popup again, which is why the
    // second button can be tapped afterwards.
    ASSERT_TRUE(f.h.Tap("TutorialReplayButton"));
    f.h.Step();
    EXPECT_TRUE(f.gm().Lvl1_tutorialMode);
    ASSERT_TRUE(f.h.Tap("TutorialPlayButton"));
    f.h.Step();
    EXPECT_FALSE(f.gm().Lvl1_tutorialMode);
    // The popup was built for level 1, so playing without the tutorial must leave level 2's flag
    // alone.
    EXPECT_TRUE(f.gm().Lvl2_tutorialMode);
}

// The back key goes back one screen everywhere: an open card or popup first, then the scene.
TEST(SceneFlow, TheBackKeyGoesBackOneScreenEverywhere) {
    GameFixture g;
    ASSERT_TRUE(g.Boot());
    auto toHub = [&] {
        ASSERT_TRUE(g.h.Tap("StartButton"));
        ASSERT_TRUE(g.ReachScene("PoliceStation"));
        // Waits out the greeting, so that the next taps and back keys meet a hub where the child
        // has control.
        ASSERT_TRUE(g.h.RunUntil([&] { return g.gm().playerHasControl; }, 5));
    };
    toHub();
    // While the wardrobe's dress-up is not built: its card, closed by back.
    if (!Activities::Built(Activities::Get(ActivityId::DressUp))) {
        ASSERT_TRUE(g.h.Tap("DressUpButton"));
        ASSERT_NE(SceneObject::Find("ComingSoonCard"), nullptr);
        g.h.BackKey();
        EXPECT_EQ(SceneObject::Find("ComingSoonCard"), nullptr);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "PoliceStation");
    }
    // With no card open, the same key now leaves the scene.
    g.h.BackKey();
    ASSERT_TRUE(g.ReachScene("MainMenu"));

    toHub();
    ASSERT_TRUE(g.h.Tap("MapDoor"));
    ASSERT_TRUE(g.ReachScene("MinigameSelection"));
    ASSERT_TRUE(g.h.RunUntil([&] { return g.gm().playerHasControl; }, 5));
    ASSERT_TRUE(g.h.Tap("MapIcon1"));
    g.h.Advance(0.3f);
    // Fetched after the map is reached, because the popup it refers to belongs to that scene.
    ReferenceManager* refs = ReferenceManager::Main();
    ASSERT_TRUE(refs->LevelPopup->activeSelf());
    g.h.BackKey();
    EXPECT_FALSE(refs->LevelPopup->activeSelf());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MinigameSelection");
    g.h.Step();
    // The popup has to open a second time, which shows that closing it by back left the map
    // usable.
    ASSERT_TRUE(g.h.Tap("MapIcon1"));
    g.h.Advance(0.3f);
    ASSERT_TRUE(g.h.Tap("PlayBttn"));
    ASSERT_TRUE(g.ReachScene("Level 1 - Match 3", 5));
    // No popup is open in the level, so back returns to the map, as home does.
    g.h.BackKey();
    ASSERT_TRUE(g.ReachScene("MinigameSelection"));
    g.h.Advance(0.5f);
    g.h.BackKey();
    ASSERT_TRUE(g.ReachScene("PoliceStation"));
    g.h.Advance(0.5f);
    g.h.BackKey();
    ASSERT_TRUE(g.ReachScene("MainMenu"));
    // The first screen: back leaves the game.
    g.h.BackKey();
    EXPECT_TRUE(Application::IsQuitRequested());
    // The request is held statically, so it is cleared here or it would still stand in later
    // tests.
    Application::ClearQuitRequest();
}

// A tap on the door while the greeter walks in ends the greeting (the bubble shows, the child has
// control) and is answered: the map loads.
TEST(SceneFlow, TheHubDoorAnswersATapDuringTheGreeting) {
    GameFixture g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.h.Tap("StartButton"));
    ASSERT_TRUE(g.ReachScene("PoliceStation"));
    auto* station = SceneObject::Find("Level")->GetComponent<LevelManager_Station>();
    // Unlike the other hub tests, this one does not wait for control: once the greeting was over,
    // the tap would prove nothing about interrupting it.
    ASSERT_FALSE(g.gm().playerHasControl);
    ASSERT_TRUE(g.h.Tap("MapDoor"));
    EXPECT_TRUE(station->SpeechBubble->activeSelf());
    EXPECT_TRUE(g.gm().playerHasControl);
    ASSERT_TRUE(g.ReachScene("MinigameSelection"));
}

// The hub's wardrobe opens with the rank that opens the map's dress-up entry. Before it, a tap
// says "not yet" beside its padlock and stays in the hub, so the dress-up's tutorial is not spent
// on clothes that are all locked. It hangs where a small hand reaches it.
TEST(SceneFlow, TheHubWardrobeOpensWithTheRankThatOpensTheMapsDressUp) {
    GameFixture g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.h.Tap("StartButton"));
    ASSERT_TRUE(g.ReachScene("PoliceStation"));
    ASSERT_TRUE(g.h.RunUntil([&] { return g.gm().playerHasControl; }, 5));
    EXPECT_TRUE(EasyToReach("DressUpButton"));
    ASSERT_GE(g.gm().Ranks.size(), 2u);
    // Either of two lines may be spoken, so their counts are added and one refusal raises the sum
    // by 1 whichever is chosen.
    auto said = [] { return SoundLog::Count("customisation_locked_1") + SoundLog::Count("customisation_locked_2"); };
    auto padlock = [] {
        SceneObject* o = SceneObject::Find("DressUpLock");
        return o && o->activeInHierarchy();
    };
    // No rank and the first rank both lie below the one that opens the wardrobe. The cast gives
    // the null the same pointer type as the other entry, which a braced list needs.
    for (const Rank* rank : {static_cast<const Rank*>(nullptr), g.gm().Ranks[0]}) {
        g.gm().currentRank = rank;
        g.h.Step();
        // The sound record keeps growing across both passes, so each tap is measured against the
        // count just before it.
        const int before = said();
        ASSERT_TRUE(g.h.Tap("DressUpButton"));
        EXPECT_TRUE(g.h.RunUntil([&] { return said() == before + 1; }, 5)) << (rank ? rank->RankName : "no rank");
        // One more second shows that the refusal is not followed by a late scene change.
        g.h.Advance(1);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "PoliceStation");
        EXPECT_TRUE(padlock());
    }
    // The rank changes without reloading the hub, so the open door must take effect in the scene
    // already on show. Index 1 is the second rank, hence the size check above.
    g.gm().currentRank = g.gm().Ranks[1];  // as a rank gained in the hub
    g.h.Step();
    ASSERT_TRUE(g.h.Tap("DressUpButton"));
    // Looked at before running on to the next scene, where the lock's absence would say nothing
    // about the hub.
    EXPECT_FALSE(padlock());
    // The scene name comes from the activity table, so the test follows whatever scene the
    // dress-up is listed with.
    ASSERT_TRUE(g.ReachScene(Activities::Get(ActivityId::DressUp).scene));
    // Back one screen: the hub it came from.
    g.h.Advance(1);
    g.h.BackKey();
    ASSERT_TRUE(g.ReachScene("PoliceStation", 10));
}
