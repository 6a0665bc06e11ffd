#pragma once
// The base of everything drawn in the world: a sorting layer by name, an order inside it, and
// whether a mask clips it. Active renderers keep themselves in one list the render list reads.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render/mesh.h"
#include "engine/sprite.h"

enum class SpriteMaskInteraction { None, VisibleInsideMask };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // Creation order: the last tie-break when layer, order and depth are equal.
    uint64_t Sequence() const { return sequence; }
    // The triangles to draw this frame, in world space; empty when there is nothing to draw.
    virtual void BuildMesh(Mesh& out) const = 0;
    // The sprite whose picture the mesh samples, or nullptr for untextured triangles.
    virtual SpritePtr MeshSprite() const { return nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<Renderer*>& Active();
    // Renderers there are, active or not: the active list always has room for them all, so a
    // pooled object switched on in play grows no list.
    static size_t Count();

private:
    void Unlist();
    uint64_t sequence;
    bool listed = false;
};
