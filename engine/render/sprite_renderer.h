#pragma once
// A sprite in the world: tint, flips about the pivot, and simple or nine-slice ("sliced")
// drawing at a size in world units.
#include <vector>

#include "engine/color_target.h"
#include "engine/math.h"
#include "engine/render/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_target.h"

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer, public ColorTarget, public SpriteTarget {
public:
    SpritePtr sprite;
    // Other pictures this renderer may be given in play (a car's other colours): made ready
    // with the scene at the same size, so a change of picture is never drawn for the first time
    // mid-play.
    std::vector<SpritePtr> mayShow;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // world units, used when sliced

    // The drawn size in local units: the sprite's size, or `size` when sliced.
    Vector2 DrawSize() const;
    // The axis-aligned world rectangle the sprite covers (for hit areas and culling).
    Rect WorldBounds() const;

    void BuildMesh(Mesh& out) const override;
    SpritePtr MeshSprite() const override { return sprite; }

    // What animation tracks set.
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    SpritePtr GetSprite() const override { return sprite; }
    void SetSprite(SpritePtr s) override { sprite = std::move(s); }
};
