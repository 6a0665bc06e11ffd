// Hidden items from the map at the rank that opens them: the tutorial, then a win at each
// difficulty by dragging the thing the picture shows into the box (one wrong thing first), and a
// time-out with retry and exit.
#include "core/widgets.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/hidden_items/hi_item.h"
#include "minigames/hidden_items/hi_spawner.h"
#include "minigames/hidden_items/level_manager_hidden_items.h"
#include "tests/e2e/play_through.h"

namespace {
LevelManager_HiddenItems& Level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_HiddenItems>(); }
Vector2 Flat(Vector3 p) { return {p.x, p.y}; }

// The cupboard's things as a child sees them: the one matching the picture (its look and its
// mirroring), or any other.
HI_Item* ThingOnShelves(bool matchingThePicture) {
    SceneObject* picture = SceneObject::Find("HiddenItem");
    SpritePtr look = Widgets::GetSprite(picture);
    const bool mirrored = picture && picture->transform.localScale.x < 0;
    for (const Ref<HI_Spawner>& place : Level().SpawnedItems) {
        HI_Item* item = place ? place->HeldItem() : nullptr;
        if (!item || !item->Renderer()) continue;
        const bool matches = item->Renderer()->sprite == look && item->Renderer()->flipX == mirrored;
        if (matches == matchingThePicture) return item;
    }
    return nullptr;
}

// Carries the thing over the box (it rides one unit above the finger) and lets go.
void IntoTheBox(PlayThrough& p, HI_Item& item, bool shot = false) {
    const Vector2 box = Flat(SceneObject::Find("DropCollider")->transform.Position());
    p.h.PressWorld(Flat(item.transform().Position()));
    p.h.DragToWorld({box.x, box.y - 1}, 0.4f);
    p.h.Step(3);
    if (shot) p.Shot("hidden-items-dragging");
    p.h.Release();
}

// One wrong thing into the box, then the thing to find until the level is won.
void WinHiddenItems(PlayThrough& p, int difficulty) {
    ASSERT_TRUE(p.h.RunUntil([] { return ThingOnShelves(true) != nullptr && !Level().changing; }, 10));
    // Past the transition star.
    p.h.Advance(0.8f);
    p.Shot("hidden-items-" + std::to_string(difficulty));
    HI_Item* wrong = ThingOnShelves(false);
    ASSERT_NE(wrong, nullptr);
    IntoTheBox(p, *wrong);
    p.h.Advance(0.2f);
    p.Shot("hidden-items-cross");
    EXPECT_FALSE(Level().NoWrong);
    for (int found = 0; found < Level().ItemsHiddenBase; ++found) {
        ASSERT_TRUE(p.h.RunUntil([] { return ThingOnShelves(true) != nullptr && !Level().changing; }, 10)) << found;
        IntoTheBox(p, *ThingOnShelves(true), found == 0);
        p.h.Step();
        EXPECT_EQ(Level().ItemsFound, found + 1);
        if (found == 0) p.Shot("hidden-items-tick");
    }
    EXPECT_EQ(Widgets::GetText(Level().Count.get()), std::to_string(3 * difficulty) + "/" + std::to_string(3 * difficulty));
}
}  // namespace

TEST(PlayThroughHiddenItems, TutorialThenEveryDifficultyThenATimeOut) {
    PlayThrough p("hidden-items");
    p.h.Step(2);
    // The tutorial shows the way and ends in its popup; no drop in it could be right.
    p.WinEveryDifficulty(ActivityId::HiddenItems, "hidden-items", nullptr, [&](int difficulty) { WinHiddenItems(p, difficulty); });
    if (HasFatalFailure()) return;
    EXPECT_EQ(PlayThrough::gm().Lvl2_curMaxDifficulty, 4) << "every level done";

    p.PlayFromMap(ActivityId::HiddenItems, 2, "hidden-items-popup-time-out");
    if (HasFatalFailure()) return;
    p.TimeOutRetryAndExit(ActivityId::HiddenItems);
}
