// The designer's templates of the three persistent objects: the progress singleton with its
// ranks and fresh-game values, the sound manager with its sources and voice lines, and the
// achievements manager with its list.
#include "content/game_templates.h"

#include "audio/sound_manager.h"
#include "content/character.h"
#include "content/game_data.h"
#include "content/synth.h"
#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "core/player.h"
#include "core/scene_kit.h"
#include "engine/voice_lines.h"

namespace GameTemplates {
// Describes the persistent objects as prefabs, each a name and a function that fills in an empty
// root, and gathers the interface's shared clips. Install puts all of them, with the officer's
// rig, into the static slots of SceneKit and PlayerCharacter. It has to run before anything is
// made from those slots.
Prefab GameManagerTemplate() {
    return Prefab{"GameManager", [](SceneObject& root) {
                      auto& gm = root.AddComponent<GameManager>();
                      gm.Ranks = GameRanks();
                      // Reads the list assigned just above, so the order matters. With no ranks it
                      // stays null, since indexing an empty vector is undefined.
                      gm.nextRank = gm.Ranks.empty() ? nullptr : gm.Ranks[0];
                      gm.ClothingTorso = GameClothing();
                      // The first hat until the child picks another (the outfit is 0 already).
                      gm.hatSkinName = GameHats().empty() ? std::string() : GameHats().front().HatName;
                      gm.RankUp = SynthSound("fanfare");
                      gm.defaultRankSprite = SceneKit::Art("ranks/rank_none");
                      // A fresh game: every minigame plays its tutorial first (face paint has none).
                      for (const Activity& a : Activities::All())
                          if (a.slot != 0) gm.Slot(a.slot).tutorial = a.id != ActivityId::FacePaint;
                      // The car wash has a flag of its own, apart from the per-slot ones set in
                      // the loop.
                      gm.carWashTutorial = true;
                      // The dress-up's first visit of each run of the game shows its tutorial.
                      gm.customisationTutorial = true;
                      gm.firstTimeMinigameScreen = true;
                      gm.playerHasControl = true;
                      root.AddComponent<AudioSource>();
                  }};
}

Prefab SoundManagerTemplate() {
    return Prefab{"SoundManager", [](SceneObject& root) {
                      // AddTo supplies the BackgroundAudio source that the next lines dereference.
                      SoundManager& sm = SoundManager::AddTo(root);
                      sm.BackgroundAudio->clip = SynthSound("music");
                      sm.BackgroundAudio->SetVolume(0.6f);
                      // A playlist of one, copied from the source, so the clip must be set first.
                      // Changing the tune above changes both.
                      sm.BackgroundMusic = {sm.BackgroundAudio->clip};
                      // Loads the ids in order and drops those without a clip, so no list holds a
                      // null. If only "mm_welcome_2" loads, MM_Welcome has one entry, at index 0;
                      // if neither does, it is empty. An index therefore need not match the number
                      // in an id.
                      auto lines = [](std::initializer_list<const char*> ids) {
                          ClipList out;
                          for (const char* id : ids)
                              if (AudioClipPtr clip = VoiceLines::Load(id)) out.push_back(clip);
                          return out;
                      };
                      sm.MM_Welcome = lines({"mm_welcome_1", "mm_welcome_2"});
                      sm.PS_Character = lines({"ps_character_1", "ps_character_2", "ps_character_3"});
                      sm.RankUp = lines({"rank_up_1", "rank_up_2"});
                      sm.HurryUp = lines({"hurry_up_1", "hurry_up_2"});
                      sm.NearlyThere = lines({"nearly_there_1"});
                      sm.OutOfTime = lines({"out_of_time_1"});
                      sm.ThanksKestrel = lines({"thanks_kestrel_1", "thanks_kestrel_2"});
                      sm.CompletedLevel = lines({"completed_level_1", "completed_level_2", "well_done", "great_job"});
                      sm.TryAgain = lines({"try_again_1", "try_again"});
                      sm.ScanBags = lines({"scan_bags_1", "scan_bags_2"});
                      sm.RunnerComplete = lines({"runner_complete_1", "runner_complete_2"});
                      sm.Customisation = lines({"customisation_1", "customisation_2"});
                      sm.CustomisationLocked = lines({"customisation_locked_1", "customisation_locked_2"});
                      sm.Hey = lines({"hey_1"});
                      sm.LevelMenuOpens = lines({"level_menu_opens_1", "level_menu_opens_2"});
                  }};
}

// The list is made inside the builder, so each manager built from the template gets its own
// achievements.
Prefab AchievementsManagerTemplate() {
    return Prefab{"AchievementsManager",
                  [](SceneObject& root) { root.AddComponent<AchievementsManager>().Achievements = MakeAchievements(); }};
}

// Designated initialisers must follow the order in which the struct declares its fields. The claim
// and blip entries both use the "blip" sound.
SceneKit::InterfaceSounds InterfaceSounds() {
    return {.click = SynthSound("click"),
            .claim = SynthSound("blip"),
            .fanfare = SynthSound("fanfare"),
            .pop = SynthSound("pop"),
            .whoosh = SynthSound("whoosh"),
            .fail = SynthSound("fail"),
            .ticking = SynthSound("ticking"),
            .blip = SynthSound("blip")};
}

// Names the same eight sounds that the code above requests from SynthSound: seven for the
// interface, plus "music". The list is kept by hand, so a sound added above needs its name added
// here to keep the two in step.
std::vector<std::string> StartSounds() { return {"click", "blip", "fanfare", "pop", "whoosh", "fail", "ticking", "music"}; }

void Install() {
    SceneKit::gameManagerTemplate = GameManagerTemplate();
    SceneKit::soundManagerTemplate = SoundManagerTemplate();
    SceneKit::achievementsManagerTemplate = AchievementsManagerTemplate();
    PlayerCharacter::rig = OfficerRig::Template();
    // Unlike the templates, whose builders run later, this requests its clips at once, during
    // Install.
    SceneKit::sounds = InterfaceSounds();
}
}  // namespace GameTemplates
