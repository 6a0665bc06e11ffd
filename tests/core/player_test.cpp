// The player's officer wherever it appears: dressed from the progress in the world and on the
// interface, and the moves it starts in.
#include "core/player.h"

#include <gtest/gtest.h>

#include "content/character.h"
#include "content/game_data.h"
#include "engine/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeleton_graphic.h"
#include "tests/core/core_fixture.h"

namespace {
// Gives the name of the picture the slot shows, or an empty string when the slot has no attachment
// or the attachment no picture, so a missing garment fails the comparison with a readable message.
// The officer must carry a Skeleton, because the component is used without a null check.
std::string Worn(SceneObject& officer, const char* slot) {
    const SkeletonAttachment* a = officer.GetComponent<Skeleton>()->Attachment(slot);
    return a && a->picture ? a->picture->name : "";
}
}  // namespace

TEST(PlayerCharacter, WearsTheChosenOutfitInTheWorldAndOnTheInterface) {
    CoreFixture f;
    f.Boot();
    // The rig is static and outlives the fixture, so each test sets it before building an officer
    // and empties it at the end, or a later test would inherit it.
    PlayerCharacter::rig = OfficerRig::Template();
    f.gm().ClothingTorso = GameClothing();
    // The outfit is held as a number and the hat as a name, so they are set apart: 3 has to dress
    // both torso and arm.
    f.gm().curClothingTorsoID = 3;
    f.gm().hatSkinName = "hat_sheriff";
    SceneObject& inWorld = PlayerCharacter::InWorld(nullptr, "Walker", {1, 2, 0}, 0.5f, 4);
    SceneObject& canvas = SceneKit::UICanvas("Screen");
    SceneObject& onScreen = PlayerCharacter::InInterface(canvas, "Cheerer", {-700, 0}, 460);
    PlayerCharacter::StartIn(onScreen, "Celebrate");
    PlayerCharacter::StartIn(inWorld, "Wave");
    f.h.Step();
    for (SceneObject* officer : {&inWorld, &onScreen}) {
        EXPECT_EQ(Worn(*officer, "Torso"), "character/torso_sheriff") << officer->name();
        EXPECT_EQ(Worn(*officer, "ArmRightUpper"), "character/arm_right_sheriff") << officer->name();
        EXPECT_EQ(Worn(*officer, "Hat"), "character/hat_sheriff") << officer->name();
    }
    auto* graphic = onScreen.GetComponent<SkeletonGraphic>();
    ASSERT_NE(graphic, nullptr);
    EXPECT_FALSE(graphic->raycastTarget) << "it takes no touches meant for the screen's buttons";
    // The last argument of InInterface is the officer's height on the canvas: 460 goes in and must
    // come out as the rect's height.
    EXPECT_NEAR(onScreen.GetComponent<RectTransform>()->sizeDelta.y, 460, 0.01f);
    EXPECT_EQ(inWorld.GetComponent<Skeleton>()->Slots()[0].renderer->sortingOrder, 4);

    // The cheer goes on; the wave ends standing.
    f.h.Advance(4);
    EXPECT_TRUE(onScreen.GetComponent<Animator>()->IsInState("Celebrate"));
    EXPECT_TRUE(inWorld.GetComponent<Animator>()->IsInState("Idle"));
    PlayerCharacter::rig = {};
}

TEST(PlayerCharacter, WithoutTheProgressOrTheRigTheOfficerKeepsItsLookOrIsEmpty) {
    // A plain harness with no Boot, so there is no progress to dress from.
    Harness h;
    PlayerCharacter::rig = OfficerRig::Template();
    SceneObject& officer = PlayerCharacter::InWorld(nullptr, "Officer", {}, 1, 0);
    h.Step();
    EXPECT_EQ(Worn(officer, "Torso"), "character/torso") << "no progress: the first outfit";
    EXPECT_EQ(Worn(officer, "Hat"), "character/hat_police");
    // With the rig emptied, InWorld still returns an object but gives it no Skeleton, and
    // Touchable returns one with no components.
    PlayerCharacter::rig = {};
    SceneObject& bare = PlayerCharacter::InWorld(nullptr, "Bare", {}, 1, 0);
    EXPECT_EQ(bare.GetComponent<Skeleton>(), nullptr);
    EXPECT_EQ(PlayerCharacter::Touchable(bare).GetComponents<Component>().size(), 0u);
}

// A save from before there was a dress-up holds an outfit number but no hat name.
TEST(PlayerCharacter, ASaveWithNoHatNameWearsTheFirstHatQuietly) {
    CoreFixture f;
    f.Boot();
    PlayerCharacter::rig = OfficerRig::Template();
    f.gm().ClothingTorso = GameClothing();
    f.gm().curClothingTorsoID = 3;
    // The number stays 3 while the name is empty, so the torso follows the outfit and the hat
    // falls back alone.
    f.gm().hatSkinName.clear();
    SceneObject& officer = PlayerCharacter::InWorld(nullptr, "Walker", {}, 0.5f, 0);
    f.h.Step();
    EXPECT_EQ(Worn(officer, "Torso"), "character/torso_sheriff");
    EXPECT_EQ(Worn(officer, "Hat"), "character/hat_police");
    PlayerCharacter::rig = {};
}
