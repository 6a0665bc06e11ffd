/*
 * Dresses the officer in the outfit and hat held by the game manager, and creates officers for the
 * world or for an interface through one shared rig hook. InWorld and InInterface both make the
 * object first, let the hook fill it, and then adjust what the hook added. Touchable and StartIn
 * take a finished officer, because they look for its skeleton or animator and do nothing without
 * one.
 */
#include "core/player.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/skeleton.h"
#include "engine/skin_mix_and_match.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

void Player::ChangeClothing() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    const int id = gm->curClothingTorsoID;
    // An id below zero, past the end or on an empty entry changes neither outfit nor hat. With an
    // empty list, id 0 already fails as 0 >= 0 and leaves without an error.
    if (id < 0 || id >= static_cast<int>(gm->ClothingTorso.size()) || !gm->ClothingTorso[static_cast<size_t>(id)]) {
        // No outfits at all is a game without a dress-up; an outfit number outside them is a bad save.
        if (!gm->ClothingTorso.empty()) Log::Error("Player: there is no outfit {}; \"{}\" keeps its look", id, sceneObject().name());
        return;
    }
    const Clothing& outfit = *gm->ClothingTorso[static_cast<size_t>(id)];
    // No hat chosen yet (a save from before the dress-up stored none) is the rig's own first hat, not a bad save.
    auto* skeleton = GetComponent<Skeleton>();
    if (skeleton && !gm->hatSkinName.empty()) skeleton->SetSkin(gm->hatSkinName);
    if (auto* mix = GetComponent<SkinMixAndMatch>()) {
        mix->SetPictures(outfit.TorsoSprite, outfit.LeftArmSprite, outfit.RightArmSprite);
        mix->Apply();
    }
}

void Player::OnTouchDown() {
    if (auto* animator = GetComponent<Animator>()) animator->Play("Poke", 0);
    SoundManager* sound = SoundManager::instance;
    if (sound && !sound->Hey.empty()) StartRoutine(sound->PlaySoundEffect(0, sound->Hey.front()));
}

namespace PlayerCharacter {
namespace {
void Build(SceneObject& root) {
    // With no rig set the object stays bare, which is why the callers test for a skeleton before
    // using it.
    if (rig) rig.build(root);
}
}  // namespace

SceneObject& InWorld(SceneObject* parent, const std::string& name, Vector3 at, float scale, int sortingOrder) {
    SceneObject& officer = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
    officer.transform.localPosition = at;
    officer.transform.localScale = {scale, scale, 1};
    Build(officer);
    if (auto* skeleton = officer.GetComponent<Skeleton>()) skeleton->SetSortingOrder(sortingOrder);
    return officer;
}

SceneObject& Touchable(SceneObject& officer) {
    if (auto* skeleton = officer.GetComponent<Skeleton>(); skeleton && skeleton->Data()) {
        const Rect b = skeleton->Data()->bounds;
        // The bounds need not be centred on the officer's origin, so the offset moves the box onto
        // the drawn figure.
        officer.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {b.width, b.height}, .offset = b.Center(), .isTrigger = true});
    }
    return officer;
}

SceneObject& InInterface(SceneObject& parent, const std::string& name, Vector2 at, float height) {
    SceneObject& officer = CreateUIObject(name, parent, {height, height}, at);
    Build(officer);
    if (auto* skeleton = officer.GetComponent<Skeleton>(); skeleton && skeleton->Data()) {
        const Rect bounds = skeleton->Data()->bounds;
        // Keeps the height asked for and fits the width to the figure: bounds of 300 by 600 at
        // height 560 give 280 by 560. Bounds without height would divide by zero, so the square
        // size stays.
        if (bounds.height > 0) officer.GetComponent<RectTransform>()->sizeDelta = {height * bounds.width / bounds.height, height};
    }
    // Must follow the build, which may add the graphics; the officer then leaves touches to
    // whatever it overlaps.
    for (auto* graphic : officer.GetComponents<Graphic>()) graphic->raycastTarget = false;
    return officer;
}

void StartIn(SceneObject& officer, const std::string& state) {
    auto* animator = officer.GetComponent<Animator>();
    if (!animator) return;
    animator->SetDefaultState(state);
    // One that starts celebrating keeps at it; the dress-up's short cheer goes back to standing.
    animator->AddParameter("Celebrating", state == "Celebrate");
}
}  // namespace PlayerCharacter
