/*
 * Lays out the town map from the player's rank, then runs it frame by frame. UpdateMap reads the
 * rank from GameManager and either starts the dress-up tutorial or unlocks the icons earned so
 * far. After that, Update slides the town towards slideTarget, plays the achievements shimmer,
 * decides whether the player has control and refreshes the outline markers. A move to either half
 * resets the touch areas first and then sets slideTarget for Update to follow. Touch areas, levels
 * and sprites are reached by walking up from an outline, so its place in the hierarchy matters.
 */
#include "screens/map/map_selection_menu.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "core/rank.h"
#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/animator.h"
#include "engine/color_target.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/time.h"
#include "screens/map/map_level.h"

namespace {
constexpr const char* kSergeant = "Sergeant";
constexpr int kShimmerAchievement = 25;  // completed by opening the map

bool Shown(const Ref<SceneObject>& obj) { return obj && obj->activeSelf(); }
// A missing rank matches no name, so callers need no null check of their own.
bool RankNamed(const GameManager& gm, const char* name) { return gm.currentRank && gm.currentRank->RankName == name; }

// The circular touch area of an icon: on the outline or one of its parents.
CircleCollider2D* IconTouchArea(SceneObject* outline) {
    // The walk starts at the outline itself and stops at the nearest circle, so a circle on the
    // outline hides one on its parent. A null outline gives null.
    for (Transform* t = outline ? &outline->transform : nullptr; t; t = t->Parent())
        if (auto* c = t->sceneObject().GetComponent<CircleCollider2D>()) return c;
    return nullptr;
}

void Tint(SceneObject* obj, Color colour) {
    if (!obj) return;
    // The cast finds whichever components can take a colour, so a new kind of drawable is tinted
    // once it implements ColorTarget. Children are left alone here; TintSprites does those.
    for (auto& c : obj->Components())
        if (auto* target = dynamic_cast<ColorTarget*>(c.get())) target->SetColor(colour);
}

void TintSprites(SceneObject& root, Color colour) {
    Tint(&root, colour);
    for (Transform* child : root.transform.Children()) TintSprites(child->sceneObject(), colour);
}
}  // namespace

void SetTouchAreas(SceneObject* obj, bool on) {
    if (!obj) return;
    for (auto* c : obj->GetComponents<Collider2D>()) c->SetEnabled(on);
}

void Map_SelectionMenu::Start() {
    Log::Info("Minigame Selection");
    Analytics::Active().SetCurrentScreen("Minigame_Selection");
    Widgets::Show(AchievementAlert.get(), false);
    if (AchievementsManager* am = AchievementsManager::instance)
        if (Achievement* a = am->At(kShimmerAchievement); a && !a->Complete) a->CompleteAchievement();
    UpdateMap();
}

void Map_SelectionMenu::UpdateMap() {
    GameManager* gm = GameManager::instance;
    if (!gm) {
        Log::Error("Map_SelectionMenu: no progress to lay out the map from");
        return;
    }
    ReferenceManager* refs = ReferenceManager::Main();
    SceneObject* achievementsButton = refs ? refs->AchievementsButton.get() : nullptr;

    if (!gm->hasPlayedCarWash) Widgets::Show(CarWashPrompt.get(), true);
    if (!gm->currentRank) {
        Widgets::Show(AchievementAlert.get(), false);
        Widgets::Show(achievementsButton, false);
    }
    if (gm->didChangeRankLastLevel) gm->ShowClothingAlert();
    if (gm->ShowDifficultyBubble && DifficultySpeechBubble) {
        Widgets::Show(DifficultySpeechBubble.get(), true);
        // Clearing the flag here makes the bubble a one-time event: the next UpdateMap skips this
        // block unless the flag has been set again.
        gm->ShowDifficultyBubble = false;
        Widgets::Show(achievementsButton, true);
        Widgets::Show(AchievementMask.get(), true);
        gm->canSetAchievementAlert = true;
    }

    // The tutorial branch unlocks no icons in this call; that happens in the other branch, on an
    // UpdateMap that no longer meets both conditions.
    if (gm->firstTimeMinigameScreen && RankNamed(*gm, kSergeant)) {
        SetupDressUpTutorial();
    } else {
        gm->playerHasControl = true;
        if (OpensDressUp(gm->currentRank)) {
            const int r = gm->currentRank->RankID;
            // The mask may have been raised by the bubble block above, so that block has to run
            // first; while the mask is up the newest outline is not turned on here.
            if (!Shown(AchievementMask)) Widgets::Show(NewestOutline(), true);
            // There are more minigames than ranks: the top rank opens the rest too.
            const int count = IsFinalRank(gm->currentRank) ? std::max(r, static_cast<int>(lvlOutlines.size())) : r;
            // RankID counts from 1 and the entries from 0: at RankID 3 the loop unlocks entries 0,
            // 1 and 2, which are slots 1 to 3. Unlock ignores an index past the end.
            for (int i = 0; i < count; ++i) Unlock(i);
        } else {
            // The first minigame only, and no dress-up yet.
            SetTouchAreas(CustomisationCollider.get(), false);
            Widgets::Show(CustomisationLock.get(), true);
            Widgets::Show(NewestOutline(), true);
            Unlock(0);
        }
    }

    // A player without a rank hears this line too, since RankNamed is false then. At the rank of
    // Sergeant it is left out, whether or not the tutorial runs.
    if (!RankNamed(*gm, kSergeant) && SoundManager::instance) StartRoutine(SoundManager::instance->PlayDialogue(0.5f, TapOnScreen));
}

// Opens one icon: touch area, Map_Level flag, colours and padlock change together so that the look
// and the behaviour agree. An index out of range or an empty entry does nothing.
void Map_SelectionMenu::Unlock(int index) {
    if (index < 0 || index >= static_cast<int>(lvlOutlines.size())) return;
    SceneObject* outline = lvlOutlines[static_cast<size_t>(index)].get();
    if (!outline) return;
    if (auto* area = IconTouchArea(outline)) area->SetEnabled(true);
    if (Transform* parent = outline->transform.Parent()) {
        if (auto* level = parent->sceneObject().GetComponent<Map_Level>()) level->isLocked = false;
        // Tinting starts at the parent, so it reaches the outline and its siblings as well as the
        // icon itself.
        TintSprites(parent->sceneObject(), UnlockedColour);
    }
    // lvlLocks may be shorter than lvlOutlines; an icon without a padlock entry is still unlocked.
    if (index < static_cast<int>(lvlLocks.size())) Widgets::Show(lvlLocks[static_cast<size_t>(index)].get(), false);
}

void Map_SelectionMenu::SetupDressUpTutorial() {
    Widgets::Show(UpArrow.get(), false);
    Widgets::Show(DownArrow.get(), false);
    for (auto& outline : lvlOutlines) Widgets::Show(outline.get(), false);
    if (ReferenceManager* refs = ReferenceManager::Main()) Widgets::SetInteractable(refs->AchievementsButton.get(), false);
    Tint(CarWash.get(), Color{150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1});
    Widgets::Show(CarWashLock.get(), true);
    SetTouchAreas(CarWash.get(), false);  // locked for now, as it looks
    Widgets::Show(CarWashPopup.get(), false);
    // The entry wakes with the second line, so the child hears what to do before tapping.
    SetTouchAreas(CustomisationCollider.get(), false);
    StartRoutine(TutorialRoutine());
}

Routine Map_SelectionMenu::TutorialRoutine() {
    Widgets::Show(Tutorial.get(), true);
    // Looks the AudioSource up for each line and stays silent when sound effects are muted or
    // Tutorial has none. The routine carries on either way.
    auto say = [this](const AudioClipPtr& line) {
        auto* voice = Tutorial ? Tutorial->GetComponent<AudioSource>() : nullptr;
        if (!voice || SoundManager::SfxMuted()) return;
        voice->clip = line;
        voice->Play();
    };
    say(TutorialQueue1);
    co_await WaitSeconds{3};
    say(TutorialQueue2);
    // This runs after the 3 seconds even when muted; otherwise a player with the sound off could
    // not tap the entry that the tutorial switched off.
    SetTouchAreas(CustomisationCollider.get(), true);
}

SceneObject* Map_SelectionMenu::NewestOutline() const {
    GameManager* gm = GameManager::instance;
    // RankID 4 gives entry 3, and no rank gives entry 0. A RankID of 0 or one beyond the list
    // gives null.
    int index = gm && gm->currentRank ? gm->currentRank->RankID - 1 : 0;
    if (index < 0 || index >= static_cast<int>(lvlOutlines.size())) return nullptr;
    return lvlOutlines[static_cast<size_t>(index)].get();
}

void Map_SelectionMenu::Update() {
    GameManager* gm = GameManager::instance;
    if (Town) {
        Vector3 p = Town->transform.localPosition;
        // MoveTowards stops exactly at the target, so the slide needs no end check. With the
        // default values, 10.8 units at 24 a second take 0.45 seconds. It runs before the
        // GameManager check and so does not depend on progress.
        p.y = Mathf::MoveTowards(p.y, slideTarget, slideSpeed * Time::deltaTime);
        Town->transform.localPosition = p;
    }
    const bool unseen = AchievementsManager::instance && !AchievementsManager::instance->UnseenAchievements.empty();
    // The shimmer plays only on the change from nothing unseen to something unseen. Without the
    // remembered state it would restart every frame.
    if (unseen && !shimmering) PlayShimmer();
    shimmering = unseen;
    if (!gm) return;

    // Control is written again every frame, so a value set elsewhere lasts only until the next
    // Update. While one of these panels is open the markers are not refreshed either.
    if (Shown(AchMenu) || Shown(LevelMenu) || Shown(RankPopup)) {
        gm->playerHasControl = false;
        Widgets::Show(AchievementMask.get(), false);
        return;
    }
    gm->playerHasControl = true;
    if (gm->ShowDifficultyBubble) Widgets::Show(AchievementMask.get(), true);
    UpdateOutlineMarkers();
}

void Map_SelectionMenu::PlayShimmer() {
    // Play through the Animator where the button has one; otherwise use the clip player with the
    // same name.
    if (auto* animator = AchievmentButton ? AchievmentButton->GetComponent<Animator>() : nullptr) animator->Play("AchievementBttnShimmer");
    else Clips::Play(AchievmentButton.get(), "AchievementBttnShimmer");
}

// Expects a GameManager: Update calls this only after its own null check.
void Map_SelectionMenu::UpdateOutlineMarkers() {
    GameManager* gm = GameManager::instance;
    for (auto& ref : lvlOutlines) {
        SceneObject* outline = ref.get();
        Transform* parent = outline ? outline->transform.Parent() : nullptr;
        Map_Level* level = parent ? parent->sceneObject().GetComponent<Map_Level>() : nullptr;
        if (!level) continue;
        auto child = [outline](int i) {
            // Outlines with fewer children give null here instead of reading past the last child.
            return i < outline->transform.ChildCount() ? &outline->transform.GetChild(i).sceneObject() : nullptr;
        };
        // A curMax of 1 means no level completed yet, so the marker stays; from 2 on the minigame
        // is no longer new.
        if (gm->Slot(level->lvlID).curMax > 1) {
            // The bag scanner's outline sits over its art, so it goes altogether.
            if (level->lvlID == 7) {
                Widgets::Show(outline, false);
            } else {
                Widgets::Show(child(1), false);
                Widgets::Show(child(2), false);
            }
        } else {
            Widgets::Show(child(2), true);
        }
    }
}

void Map_SelectionMenu::MoveToBottomMap() {
    // Everything goes off first and the loop below turns the lower half back on. In the other
    // order the lower icons would be switched off again.
    DisableAllLevels(true);
    // The minigames drawn on the lower half (the driving test, the car park, the chase) are the
    // ones to reach there; like the upper half's, a locked one opens its locked popup.
    for (auto& outline : lvlOutlines)
        if (outline && Town && Town->transform.InverseTransformPoint(outline->transform.Position()).y < -lowerMapShift / 2)
            if (auto* area = IconTouchArea(outline.get())) area->SetEnabled(true);
    if (Shown(DifficultySpeechBubble)) {
        // Remembers that the bubble was up when the upper half was left; MoveToTopMap brings it
        // back only in that case.
        showEffect = true;
        Widgets::Show(DifficultySpeechBubble.get(), false);
        Widgets::Show(AchievementMask.get(), false);
    }
    Widgets::Show(NewestOutline(), false);
    if (AchievementsManager* am = AchievementsManager::instance) am->CloudyTownFound = true;
    Clips::Play(&sceneObject(), "MoveToBottom");
    slideTarget = lowerMapShift;
    if (SoundManager::instance) StartRoutine(SoundManager::instance->PlayDialogue(0.25f, FoundBottomMap));
}

void Map_SelectionMenu::MoveToTopMap() {
    DisableAllLevels(false);
    if (showEffect) StartRoutine(ShowBubbleAgain());
    Widgets::Show(NewestOutline(), true);
    Clips::Play(&sceneObject(), "MoveToTop");
    slideTarget = 0;
}

Routine Map_SelectionMenu::ShowBubbleAgain() {
    co_await WaitSeconds{1};
    Widgets::Show(DifficultySpeechBubble.get(), true);
    // Cleared only after the bubble is back, so later moves to the top do not bring it back unless
    // it was showing on the way down.
    showEffect = false;
    Widgets::Show(AchievementMask.get(), false);
}

// Changes colliders only. Each Map_Level keeps its isLocked, so a locked icon that can be touched
// again still counts as locked.
void Map_SelectionMenu::DisableAllLevels(bool disable) {
    SetTouchAreas(CustomisationCollider.get(), !disable);
    for (auto& outline : lvlOutlines)
        if (auto* area = IconTouchArea(outline.get())) area->SetEnabled(!disable);
}
