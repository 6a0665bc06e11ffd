/*
 * Runs one round of finding things in the cupboard. Start either plays the tutorial or draws the
 * full list of targets, and Update then treats the front of HiddenItems as the thing to find.
 * FoundObject takes that entry off and starts either a refresh, which redraws the rest of the
 * list, or the completion screen. These steps share the changing flag, which keeps Update away
 * from the targets while a refresh swaps things.
 */
#include "minigames/hidden_items/level_manager_hidden_items.h"

#include "core/achievements_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "minigames/hidden_items/hi_item.h"
#include "minigames/hidden_items/hi_spawner.h"
#include "minigames/hidden_items/hidden_items_rules.h"

namespace {
void Show(const Ref<SceneObject>& o, bool on) { Widgets::Show(o.get(), on); }
bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

// Moves the marker's parent (the demonstration thing it sits on) under another object, keeping
// where it is on screen.
void MoveParentUnder(const Ref<SceneObject>& marker, const Ref<SceneObject>& parent) {
    // It is the parent that moves, not the marker; the marker stays its child and so travels
    // along.
    Transform* thing = marker ? marker->transform.Parent() : nullptr;
    if (thing && parent) thing->SetParent(&parent->transform, true);
}
}  // namespace

void LevelManager_HiddenItems::Start() {
    LevelManager::Start();
    ItemsFound = 0;
    if (TutorialDue()) {
        ItemsHidden = 1;
        useTimer = false;
        for (auto& o : ObjectsToDisableForTutorial) Show(o, false);
        // No thing is drawn to find, so every drop in the tutorial is a wrong one.
        StartRoutine(TutorialMode());
    } else {
        Show(TutorialGO, false);
        // The clock starts full here, and InitCompletionScreen later compares what is left of it
        // with OverallTime.
        currentTime = OverallTime;
        Difficulty = Slot().difficulty;
        ItemsHidden = HiddenItemsRules::FindsFor(Difficulty);
        if (SpawnedItems.empty()) Log::Error("LevelManager_HiddenItems: the cupboard has no places holding things; nothing can be found");
        DrawTargets(ItemsHidden);
        StartRoutine(ShowYourTurnText());
    }
    // ItemsHidden shrinks with every refresh, so the starting number is kept apart as the total
    // for the count text.
    ItemsHiddenBase = ItemsHidden;
}

// Appends to HiddenItems without clearing it, so a redraw has to empty the list first. With no
// thing held anywhere it adds nothing.
void LevelManager_HiddenItems::DrawTargets(int count) {
    // Each draw picks an entry of SpawnedItems (a refilled place is in it more than once, and
    // the same place may come up twice). Only places holding a thing are drawn from: a thing
    // dropped a moment ago is fading away and can never be found.
    std::vector<HI_Item*> holding;
    for (const Ref<HI_Spawner>& place : SpawnedItems)
        if (HI_Item* item = place ? place->HeldItem() : nullptr) holding.push_back(item);
    if (holding.empty()) return;
    for (int i = 0; i < count; ++i)
        HiddenItems.push_back(Ref<HI_Item>(holding[static_cast<size_t>(Random::Range(0, static_cast<int>(holding.size())))]));
}

Routine LevelManager_HiddenItems::ShowYourTurnText() {
    Show(YourTurnText, true);
    co_await WaitSeconds{HiddenItemsRules::kCaptionSeconds};
    Show(YourTurnText, false);
}

void LevelManager_HiddenItems::Update() {
    LevelManager::Update();
    Widgets::SetText(Count.get(), HiddenItemsRules::CountText(ItemsFound, ItemsHiddenBase));
    // During a refresh the things are fading and the list is about to be replaced, so the picture
    // and the spoken line wait until changing is off again.
    if (!changing) {
        // Every held thing is turned back first, so that a former target does not stay mirrored
        // once another one is at the front.
        for (const Ref<HI_Spawner>& place : SpawnedItems)
            if (HI_Item* item = place ? place->HeldItem() : nullptr)
                if (SpriteRenderer* r = item->Renderer()) r->flipX = false;
        // Only a front thing not yet flagged is announced; without this test its line would be
        // asked for on every frame.
        if (!HiddenItems.empty() && HiddenItems.front() && !HiddenItems.front()->isHiddenItem) ShowTarget(*HiddenItems.front());
        if (!HiddenItems.empty() && HiddenItems.front()) {
            SpriteRenderer* r = HiddenItems.front()->Renderer();
            if (r) r->flipX = true;
            if (HiddenItem && r) {
                Widgets::SetSprite(HiddenItem.get(), r->sprite);
                // The picture is mirrored through a negative x scale to match the flipped thing in
                // the cupboard.
                HiddenItem->transform.localScale = r->flipX ? Vector3{-1, 1, 1} : Vector3{1, 1, 1};
            }
        }
    }
    // NoWrong is never set back here, so a single wrong selection costs the no-mistakes
    // achievement for the whole level.
    if (!WrongSelections.empty()) NoWrong = false;
    // With the collider off, CupboardOpen turns false, so the cupboard closes once a win or lose
    // caption is up.
    if ((Shown(WinText) || Shown(LoseText)) && CupboardCollider) CupboardCollider->SetEnabled(false);
}

void LevelManager_HiddenItems::ShowTarget(HI_Item& target) {
    target.ToggleHiddenItem();
    SpriteRenderer* r = target.Renderer();
    // Lines are looked up by the sprite's address, so the thing must use the very sprite object
    // that was registered. A thing with no renderer or no entry is shown without speech.
    auto line = r ? FindLines.find(r->sprite.get()) : FindLines.end();
    // The first name waits for the your-turn line; later ones follow the refresh at once.
    if (line != FindLines.end()) SceneKit::Say(*this, line->second, firstTargetShown ? 0.2f : 1.5f);
    firstTargetShown = true;
}

// The argument is ignored: the find is credited to the front of HiddenItems, so callers must have
// checked that the dropped thing is the target.
void LevelManager_HiddenItems::FoundObject(HI_Item&) {
    changing = true;
    ItemsFound += 1;
    if (!HiddenItems.empty()) {
        if (HiddenItems.front()) HiddenItems.front()->isHiddenItem = false;
        HiddenItems.erase(HiddenItems.begin());
    }
    // Tested after the erase, so entries left mean more finds to go. On the last find no refresh
    // runs, and changing stays set through the completion screen.
    if (!HiddenItems.empty()) {
        StartRoutine(PickNewHiddenItem());
    } else {
        useTimer = false;
        StartRoutine(InitCompletionScreen());
    }
}

// Swaps the targets in two halves: things fade out, the list is redrawn while they are faded, then
// they fade in. With 3 finds the list holds 3; the first find leaves 2 and the redraw draws 2, the
// second leaves 1 and draws 1, and the third empties it and wins.
Routine LevelManager_HiddenItems::PickNewHiddenItem() {
    for (const Ref<HI_Spawner>& place : SpawnedItems)
        if (HI_Item* item = place ? place->HeldItem() : nullptr) {
            // Clearing the flag lets a thing be announced again if the new draw picks it.
            item->isHiddenItem = false;
            Clips::Play(&item->sceneObject(), "FadeOut");
        }
    co_await WaitSeconds{HiddenItemsRules::kRefreshHalf};
    // The old draws must go, since DrawTargets appends and Update would go on using the stale
    // front entry.
    HiddenItems.clear();
    ItemsHidden -= 1;
    CycleToFindNewItems();
    co_await WaitSeconds{HiddenItemsRules::kRefreshHalf};
    // The places are asked again after the wait, because the refill may have changed what they
    // hold.
    for (const Ref<HI_Spawner>& place : SpawnedItems)
        if (HI_Item* item = place ? place->HeldItem() : nullptr) Clips::Play(&item->sceneObject(), "FadeIn");
    changing = false;
}

// Refills just the empty places and leaves the others alone. The draw comes last so that it works
// on the refilled cupboard.
void LevelManager_HiddenItems::CycleToFindNewItems() {
    for (const Ref<SceneObject>& o : Spawners)
        if (HI_Spawner* place = o ? o->GetComponent<HI_Spawner>() : nullptr; place && !place->HeldItem()) place->SpawnItem();
    DrawTargets(ItemsHidden);
}

Routine LevelManager_HiddenItems::InitCompletionScreen() {
    Show(LoseText, false);
    if (CupboardCollider) CupboardCollider->SetEnabled(false);
    if (AchievementsManager* am = AchievementsManager::instance.get()) {
        // Needs difficulty 3 or higher and no wrong selection.
        if (NoWrong && Slot().difficulty > 2) am->hiddenItems_HardNoWrong = true;
        // Strictly more than half must be left: with an OverallTime of 60, 30 does not count but
        // 30.1 does.
        if (currentTime > OverallTime * 0.5f) am->hiddenItems_HalfTime = true;
    }
    // ShowText runs alongside this routine, which waits out the caption time before completing the
    // level.
    StartRoutine(ShowText());
    co_await WaitSeconds{HiddenItemsRules::kCaptionSeconds};
    CompleteLevel(5);
}

void LevelManager_HiddenItems::CompleteLevel(int stars) {
    LevelManager::CompleteLevel(stars);
    UnlockNextDifficulty();
}

void LevelManager_HiddenItems::SetFlashSpeed(float speed) {
    if (Animator* a = BackgroundFlash ? BackgroundFlash->GetComponent<Animator>() : nullptr) a->speed = speed;
}

// A level with no cupboard collider counts as open.
bool LevelManager_HiddenItems::CupboardOpen() const { return !CupboardCollider || CupboardCollider->enabled(); }

// The waits are cues against the hand's two clips, so a change to either clip's timing needs a
// change here. From the start, the first clip plays at 1 s, the wrong thing is taken at 6 and
// dropped at 7; the second clip plays at 8, the right thing is taken at 9.4 and dropped at 11.1,
// and the popup comes at 13.1.
Routine LevelManager_HiddenItems::TutorialMode() {
    co_await WaitSeconds{1};
    Show(tutorialHand, true);
    Clips::Play(tutorialHand.get(), "HiddenItemTutorial");
    SceneKit::Say(*this, Line1, 2.5f);
    Show(TutText1, true);
    co_await WaitSeconds{3};
    Show(Mask, true);
    Show(TutText1, false);
    Show(TutText2, true);
    co_await WaitSeconds{2};
    // The cross's item now travels with the hand into the box.
    MoveParentUnder(Cross, tutorialHand);
    co_await WaitSeconds{1};
    Show(TutText1, false);
    Show(TutText2, false);
    Show(TutText3, true);
    Show(Mask, false);
    Show(Cross, true);
    // Back under TutorialGO, the thing stays where it was dropped while the hand moves on.
    MoveParentUnder(Cross, TutorialGO);
    co_await WaitSeconds{1};
    Clips::Play(tutorialHand.get(), "HiddenItemTutorialPart2");
    co_await WaitSeconds{1.4f};
    MoveParentUnder(Tick, tutorialHand);
    co_await WaitSeconds{1.7f};
    SceneKit::Say(*this, Line2);
    Show(Tick, true);
    MoveParentUnder(Tick, TutorialGO);
    Show(Cross, false);
    co_await WaitSeconds{2};
    Show(TutorialPopup, true);
}
