// The dress-up from the map at the rank Detective, which has opened three of the suits: the
// tutorial (a suit, a hat, home), two suits and two hats tried on, a locked suit's lock screen,
// a poke, home, and the chosen outfit on the officer of the map; then a second visit without the
// tutorial, on the outfit chosen.
#include "content/game_data.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/skeleton.h"
#include "screens/customisation/cm_clothes_stand.h"
#include "tests/e2e/activity_run.h"

namespace {
constexpr int kDetective = 4;

std::string Worn(const char* officer, const char* slot) {
    SceneObject* o = SceneObject::Find(officer);
    const Skeleton* s = o ? o->GetComponent<Skeleton>() : nullptr;
    const SkeletonAttachment* a = s ? s->Attachment(slot) : nullptr;
    return a && a->picture ? a->picture->name : "";
}
bool Shown(const char* name) {
    SceneObject* o = SceneObject::Find(name);
    return o && o->activeInHierarchy();
}
CM_ClothesStand& Stand() { return *SceneObject::Find("ClothesStand")->GetComponent<CM_ClothesStand>(); }

// The next suit or hat button, and a moment for the change to show.
void Tap(PlayThrough& p, const char* button) {
    ASSERT_TRUE(p.h.Tap(button)) << button;
    p.h.Advance(0.4f);
}

void IntoTheDressingRoom(PlayThrough& p) {
    ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::gm().playerHasControl; }, 10));
    ASSERT_TRUE(p.h.Tap("DressUpEntry"));
    ASSERT_TRUE(p.WaitForScene("Customisation", 10)) << PlayThrough::Scene();
    p.h.Advance(1);
}
}  // namespace

TEST(PlayThroughDressUp, TutorialSuitsHatsALockAndTheOutfitWornOnTheMap) {
    PlayThrough p("dress-up");
    ActivityRun::MapAtRank(p, kDetective);
    if (HasFatalFailure()) return;
    const auto& suits = GameClothing();
    const auto& hats = GameHats();
    IntoTheDressingRoom(p);
    if (HasFatalFailure()) return;

    // The first visit: only the next-suit arrow is open, with a hand on it.
    ASSERT_TRUE(PlayThrough::gm().customisationTutorial);
    EXPECT_TRUE(Shown("HandPrompt1"));
    EXPECT_FALSE(Widgets::Interactable(SceneObject::Find("NextHat")));
    EXPECT_EQ(Worn("Character", "Torso"), suits[0]->TorsoSprite->name);
    p.Shot("tutorial-next-suit");

    Tap(p, "NextSuit");
    EXPECT_EQ(Worn("Character", "Torso"), suits[1]->TorsoSprite->name) << "the traffic jacket on at once";
    EXPECT_TRUE(Shown("HandPrompt3"));
    // The rate-us question a second after the first change; the child closes it.
    ASSERT_TRUE(p.h.RunUntil([] { return Shown("RateUs"); }, 2));
    p.Shot("rate-us");
    ASSERT_TRUE(p.h.Tap("RateClose"));
    p.h.Step();
    p.Shot("tutorial-next-hat");
    Tap(p, "NextHat");
    EXPECT_EQ(Worn("Character", "Hat"), hats[1].HatUnlockSprite->name);
    EXPECT_TRUE(Shown("HandPrompt5"));
    EXPECT_TRUE(Widgets::Interactable(SceneObject::Find("HomeButton")));
    p.Shot("tutorial-home");

    // Past the tutorial: a second suit, then the next one, which a Detective cannot wear yet.
    Tap(p, "NextSuit");
    EXPECT_EQ(Stand().curSuit, 2);
    EXPECT_EQ(Worn("Character", "ArmLeftUpper"), suits[2]->LeftArmSprite->name);
    Tap(p, "NextSuit");
    ASSERT_TRUE(Shown("ItemLocked"));
    EXPECT_EQ(Widgets::GetText(SceneObject::Find("rankName")), suits[3]->RankToUnlock->RankName);
    EXPECT_EQ(Stand().curSuit, 2) << "the locked suit is not put on";
    p.Shot("locked-suit");
    Tap(p, "LockedContinue");
    EXPECT_FALSE(Shown("ItemLocked"));
    Tap(p, "NextHat");
    EXPECT_EQ(Worn("Character", "Hat"), hats[2].HatUnlockSprite->name);
    p.h.Advance(1);
    ASSERT_TRUE(p.h.Tap("Character"));
    p.h.Advance(0.3f);
    EXPECT_TRUE(SceneObject::Find("Character")->GetComponent<Animator>()->IsInState("Poke"));
    p.Shot("poke");
    p.h.Advance(4);
    EXPECT_TRUE(Stand().Shake->IsInState("Shake")) << "left alone, the stand shakes";
    p.Shot("stand-shakes");

    ASSERT_TRUE(p.h.Tap("HomeButton"));
    ASSERT_TRUE(p.WaitForScene(SceneNames::kMap, 15)) << PlayThrough::Scene();
    EXPECT_TRUE(p.Passed(SceneNames::kLoading, SceneNames::kMap));
    EXPECT_EQ(p.h.analytics().Count("Character", "Customised", "Success"), 1);
    EXPECT_EQ(p.h.prefs().GetInt("ClothingID", -1), suits[2]->ID) << "saved on the way";
    EXPECT_EQ(p.h.prefs().GetString("ClothingName", ""), hats[2].HatName);
    p.h.Advance(1);
    EXPECT_EQ(Worn("MapOfficer", "Torso"), suits[2]->TorsoSprite->name) << "the officer on the map wears it";
    EXPECT_EQ(Worn("MapOfficer", "Hat"), hats[2].HatUnlockSprite->name);
    p.Shot("map-officer-dressed");

    // Back again: no tutorial, every arrow open, the stand on the outfit chosen.
    IntoTheDressingRoom(p);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(Shown("HandPrompt1"));
    EXPECT_TRUE(Widgets::Interactable(SceneObject::Find("PreviousHat")));
    EXPECT_EQ(Stand().curSuit, 2);
    EXPECT_EQ(Stand().curHat, 2);
    EXPECT_FALSE(Shown("RateUs")) << "asked once";
    p.Shot("second-visit");
    Tap(p, "PreviousSuit");
    EXPECT_EQ(Worn("Character", "Torso"), suits[1]->TorsoSprite->name);
    ASSERT_TRUE(p.h.Tap("HomeButton"));
    ASSERT_TRUE(p.WaitForScene(SceneNames::kMap, 15)) << PlayThrough::Scene();
}
