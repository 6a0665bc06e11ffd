// The little things of the town: level bubbles, vehicles and their sounds.
#include <gtest/gtest.h>

#include "core/scene_names.h"
#include "screens/map/minigame_select_audio.h"
#include "screens/map/ms_car.h"
#include "screens/map/ms_level_bubble.h"
#include "tests/screens/map/map_fixture.h"

// Checks the level bubble and the town's vehicles on objects made by hand, with the map itself
// opened only in the last test. Time is moved by the harness, so each expected star or sound
// follows from the steps and advances before it. The vehicle checks count sounds per source, so
// other audio does not disturb them.
TEST(MapTown, LevelBubbleShowsOneStarForEachLevelDone) {
    MapFixture f;
    SceneObject& o = SceneObject::Create("Bubble");
    auto& bubble = o.AddComponent<MS_LevelBubble>();
    bubble.Star1 = SceneObject::Create("S1", o);
    bubble.Star2 = SceneObject::Create("S2", o);
    bubble.Star3 = SceneObject::Create("S3", o);
    struct Case {
        int thisLvl, curMax;
        bool s1, s2, s3;
    };
    // 0 stars after nothing done; counts beyond three leave the stars as they were.
    for (Case c :
         {Case{2, 1, false, false, false}, Case{2, 2, true, false, false}, Case{2, 3, true, true, false}, Case{2, 4, true, true, true},
          Case{2, 9, true, true, true}, Case{11, 2, true, false, false}, Case{12, 1, true, false, false}}) {
        // One bubble serves every case, so their order matters: 9 after 4 keeps three stars, and
        // level 12 is expected to show the single star left by level 11. Otherwise the count is
        // curMax less one, as in 3 giving two stars.
        bubble.thisLvl = c.thisLvl;
        if (c.thisLvl <= 11) f.gm().Slot(c.thisLvl).curMax = c.curMax;
        f.h.Step();
        EXPECT_EQ(bubble.Star1->activeSelf(), c.s1) << c.thisLvl << "/" << c.curMax;
        EXPECT_EQ(bubble.Star2->activeSelf(), c.s2) << c.thisLvl << "/" << c.curMax;
        EXPECT_EQ(bubble.Star3->activeSelf(), c.s3) << c.thisLvl << "/" << c.curMax;
    }
}

TEST(MapTown, VehiclesDriveAtRandomMomentsAndHootEveryFiveSeconds) {
    MapFixture f;
    SceneObject& car = SceneObject::Create("Car");
    Clips::Add(car, "Parked", 1, true);
    Clips::Add(car, "DriveBy", 2);
    // Only the drive is listed, so seeing DriveBy as the current clip means the component started
    // it.
    car.AddComponent<MS_Car>().anims = {"DriveBy"};
    SceneObject& horn = SceneObject::Create("Horn");
    horn.AddComponent<AudioSource>();
    horn.AddComponent<MinigameSelectAudio>().CarSounds = {TestClip("Honk", 1)};
    // Hoots fall at 5 s and, after a 1 s clip, 0.5 s and 5 s more, at 11.5 s. The checks stand at
    // 4.9, 5.1, 11.4 and 11.7 s, on either side of each.
    f.h.Advance(4.9f);
    EXPECT_EQ(SoundLog::CountOn("Horn", "Honk"), 0);
    f.h.Advance(0.2f);
    EXPECT_EQ(SoundLog::CountOn("Horn", "Honk"), 1);
    // The next one comes after the clip, half a second and five more seconds.
    f.h.Advance(6.3f);
    EXPECT_EQ(SoundLog::CountOn("Horn", "Honk"), 1);
    f.h.Advance(0.3f);
    EXPECT_EQ(SoundLog::CountOn("Horn", "Honk"), 2);
    SoundManager::instance->muteSFX = true;
    // The third hoot would be due at 18 s and this runs to 18.7 s, so an unchanged count shows the
    // mute at work.
    f.h.Advance(7);
    EXPECT_EQ(SoundLog::CountOn("Horn", "Honk"), 2);
    // A drive starts at most 15 seconds after the last one ended.
    EXPECT_TRUE(f.h.RunUntil([&car] { return Clips::Current(&car) == "DriveBy"; }, 15.1f));
}

TEST(MapTown, VehiclesWithNothingToPlayOnlyWarn) {
    MapFixture f;
    ScopedLogCapture log;
    SceneObject::Create("Empty car").AddComponent<MS_Car>();
    auto& quiet = SceneObject::Create("Quiet");
    quiet.AddComponent<AudioSource>();
    quiet.AddComponent<MinigameSelectAudio>();
    // Long enough to pass the first hoot at five seconds, where the empty sound list matters.
    f.h.Advance(6);
    EXPECT_TRUE(log->Contains("MS_Car", LogLevel::Warning));
    EXPECT_TRUE(log->Contains("MinigameSelectAudio", LogLevel::Warning));
}

TEST(MapTown, TheRealMapBuildsWithArtForEveryIcon) {
    MapFixture f;
    f.Open();
    for (int slot = 1; slot <= 11; ++slot) {
        EXPECT_NE(f.level(slot).LevelImage, nullptr) << slot;
        EXPECT_NE(f.level(slot).RankToUnlock, nullptr) << slot;
        // The popup takes its scene to load from this name, so an icon without one could not start
        // its minigame.
        EXPECT_FALSE(f.level(slot).SceneName.empty()) << slot;
    }
    EXPECT_TRUE(SceneCatalogue::Has(SceneNames::kMap));
}
