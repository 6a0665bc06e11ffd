/*
 * Takes one thing from touch to drop. Touch down accepts or refuses it, dragging moves it, and
 * touch up either puts it back or hands it to Drop, which marks the result, tells the level and
 * schedules the removal. The trigger callbacks keep isInDropZone current during the drag, and
 * touch up relies on that flag. The level's HiddenItems list decides what is right: its front
 * entry is the thing being looked for.
 */
#include "minigames/hidden_items/hi_item.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/audio_source.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/hidden_items/hi_spawner.h"
#include "minigames/hidden_items/hidden_items_rules.h"
#include "minigames/hidden_items/level_manager_hidden_items.h"

// Looked up afresh on each call; it gives nullptr when a link of the chain is missing, and the
// callers check for that.
LevelManager_HiddenItems* HI_Item::Level() const {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager_HiddenItems>() : nullptr;
}

SpriteRenderer* HI_Item::Renderer() const { return GetComponent<SpriteRenderer>(); }

void HI_Item::ToggleHiddenItem() {
    isHiddenItem = !isHiddenItem;
    SpriteRenderer* renderer = Renderer();
    // Losing the mark leaves the picture as it is.
    if (!isHiddenItem || !renderer || ObjectiveSprites.empty()) return;
    // A target that looked like another thing in the cupboard would give that other thing's
    // right-looking drop a cross, so it takes a look no other thing shows while there is one.
    std::vector<SpritePtr> unshown;
    LevelManager_HiddenItems* level = Level();
    // If the looks are A, B and C and other things show A and B, the choice is C alone. With A, B
    // and C all taken, it falls back to the full list, which the check above has shown is not
    // empty.
    for (const SpritePtr& look : ObjectiveSprites) {
        bool shown = false;
        if (level)
            for (const Ref<HI_Spawner>& place : level->SpawnedItems)
                if (HI_Item* other = place ? place->HeldItem() : nullptr; other && other != this && other->Renderer())
                    shown = shown || other->Renderer()->sprite == look;
        if (!shown) unshown.push_back(look);
    }
    const auto& from = unshown.empty() ? ObjectiveSprites : unshown;
    renderer->sprite = from[static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())))];
}

void HI_Item::Update() {
    // Recomputed each frame because a drag changes the height: y -2.5 gives 250, while y 0 or
    // higher gives the minimum of 5.
    const int order = HiddenItemsRules::SortingOrderAt(transform().Position().y);
    if (SpriteRenderer* renderer = Renderer()) renderer->sortingOrder = order;
    // The markers sit on the item, so they follow its drawing order.
    for (const Ref<SceneObject>& marker : {Cross, Tick})
        if (marker)
            if (auto* r = marker->GetComponent<SpriteRenderer>()) r->sortingOrder = order + 1;
}

void HI_Item::OnTouchDown() {
    LevelManager_HiddenItems* level = Level();
    // Without a game manager the child counts as having control, and without a level the cupboard
    // counts as open.
    const bool control = !GameManager::instance || GameManager::instance->playerHasControl;
    if (dropped || !control || (level && !level->CupboardOpen())) return;
    held = true;
    if (level) level->SetFlashSpeed(HiddenItemsRules::kHeldFlashSpeed);
    // Kept in local coordinates, relative to the place, although the drag sets the world position.
    DefaultPos = {transform().localPosition.x, transform().localPosition.y};
}

void HI_Item::OnTouchDrag() {
    if (!held) return;
    const Vector3 finger = Input::PointerWorldPosition();
    // The lift moves the collider too, so the thing, not the finger, has to reach the box: a
    // finger at y -2.6 holds it at -1.6.
    transform().SetPosition({finger.x, finger.y + HiddenItemsRules::kLiftAboveFinger, 0});
}

void HI_Item::OnTouchUp() {
    if (!held) return;
    held = false;
    LevelManager_HiddenItems* level = Level();
    // Done before the drop is judged, so the flash slows down again whatever the outcome.
    if (level) level->SetFlashSpeed(1);
    if (!isInDropZone) {
        transform().localPosition = {DefaultPos.x, DefaultPos.y, transform().localPosition.z};
        return;
    }
    // A marked thing further back in the list still gets a cross; it has to be the front one.
    const bool right = isHiddenItem && level && !level->HiddenItems.empty() && level->HiddenItems.front().get() == this;
    Drop(right);
}

void HI_Item::Drop(bool right) {
    // Set first, so from here on HeldItem skips this thing and it refuses new touches.
    dropped = true;
    LevelManager_HiddenItems* level = Level();
    Clips::Play(&sceneObject(), "FadeOut");
    SpriteRenderer* renderer = Renderer();
    AudioSource* source = GetComponent<AudioSource>();
    if (right) {
        // Called while this thing is still in HiddenItems. The loop below then removes it by
        // identity, which works even if it is no longer at the front.
        if (level) level->FoundObject(*this);
        if (renderer) renderer->color = Color{0.5f, 0.5f, 0.5f, 1};
        Widgets::Show(Tick.get(), true);
        if (!SoundManager::SfxMuted()) PlayOnce(source, Correct);
        if (level) {
            auto& list = level->HiddenItems;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == this) {
                    list.erase(it);
                    // The erase invalidates the iterator, so the loop must stop here.
                    break;
                }
        }
    } else {
        if (renderer) renderer->color = Color{0.25f, 0.25f, 0.25f, 1};
        Widgets::Show(Cross.get(), true);
        if (!SoundManager::SfxMuted()) PlayOnce(source, Incorrect);
        if (level) level->WrongSelections.push_back(Ref<HI_Item>(this));
    }
    // Gone once the fade has played through; its place is empty from then on.
    Destroy(sceneObject(), Clips::Length(&sceneObject(), "FadeOut"));
}

void HI_Item::OnTriggerEnter2D(Collider2D& other) {
    // The box is recognised by its object's name; renaming it in the scene would send dropped
    // things back to the cupboard.
    if (other.sceneObject().name() == "DropCollider") isInDropZone = true;
}

void HI_Item::OnTriggerExit2D(Collider2D& other) {
    if (other.sceneObject().name() == "DropCollider") isInDropZone = false;
}
