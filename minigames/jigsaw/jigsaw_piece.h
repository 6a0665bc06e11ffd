#pragma once
// A loose piece of the picture. The child drags it (it turns upright under the finger); once it
// has stayed over its own slot for a moment, held or let go, it lands there.
#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "minigames/jigsaw/jigsaw_rules.h"

class Jigsaw_Piece : public Component {
public:
    JigsawRules::PuzzlePosition pos = JigsawRules::PuzzlePosition::TL;
    AudioClipPtr PickUpSound, PlacedSound;
    bool colliding = false, started = false;

    Routine WaitThenPlace(Ref<SceneObject> slot);

    void OnTouchDown() override;
    void OnTouchDrag() override;
    void OnTouchUp() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    // Drawn above the other loose pieces while held.
    static constexpr int kLooseOrder = 10, kHeldOrder = 40;

private:
    bool held = false;
};
