#pragma once
// One thing in the cupboard. The child drags it, held a little above the finger, and lets go:
// outside the box it goes back where it was picked up; in the box it is the thing to find (a
// tick) or not (a cross), and fades away either way.
#include <vector>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/sprite.h"

class LevelManager_HiddenItems;
class SpriteRenderer;

class HI_Item : public Component {
public:
    bool isHiddenItem = false;
    std::vector<SpritePtr> ObjectiveSprites;
    Ref<SceneObject> Cross, Tick;
    bool isInDropZone = false;
    Vector2 DefaultPos;
    AudioClipPtr Correct, Incorrect;

    // Flips the target mark; becoming the target it takes a random objective sprite, one that no
    // other thing in the cupboard shows where there is one, so the picture matches it alone.
    void ToggleHiddenItem();
    // Dropped in the box: it is fading away, takes no touch and is no longer in the cupboard.
    bool Dropped() const { return dropped; }
    SpriteRenderer* Renderer() const;

    void Update() override;
    void OnTouchDown() override;
    void OnTouchDrag() override;
    void OnTouchUp() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

private:
    LevelManager_HiddenItems* Level() const;
    void Drop(bool right);
    bool held = false, dropped = false;
};
