#pragma once
// Triangles in world space, as the drawables hand them to the platform. A vertex's uv is a
// fraction of its sprite, (0, 0) at the picture's top left, so the platform can map it into an
// atlas page.
#include <vector>

#include "engine/math.h"

struct MeshVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // A quad from four corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const MeshVertex (&corners)[4]);
};
