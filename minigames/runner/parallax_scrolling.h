#pragma once
// The background behind the chase, in layers that scroll slower the further away they are, all
// at the pace of the level's speed: so they stop when the officer crashes, run backwards while
// the course slides back, race during a dash and ease to a stop at the end. A sliding layer moves
// with a copy beside it and jumps back by one length, so the pair always covers the screen; a
// texture layer scrolls its picture inside itself.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_object.h"

// A sprite whose picture is shifted sideways by a fraction of its width and repeats, so the part
// pushed off one edge comes back in at the other.
class ScrollingTextureRenderer : public SpriteRenderer {
public:
    float textureOffsetX = 0;
    void BuildMesh(Mesh& out) const override;
};

class ParallaxScrolling : public Component {
public:
    enum class Mode { Slide, Texture };
    enum class ScrollDirection { Left, Right, Up, Down, Forwards, Backwards };

    Mode mode = Mode::Slide;
    float speed = 1;
    ScrollDirection direction = ScrollDirection::Left;
    float repeatLength = 19.2f;  // world units a sliding layer travels before it jumps back
    Ref<SceneObject> copy;       // follows a sliding layer, one length behind it

    void Start() override;
    void Update() override;

    static Vector3 DirectionVector(ScrollDirection d);
    // The level's speed, or 1 without a runner controller on the object named "Level".
    static float SpeedFactor();

private:
    Vector3 startPosition, copyStartPosition;
    float travelled = 0;
};
