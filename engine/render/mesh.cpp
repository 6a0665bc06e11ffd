/*
 * Appends quads as two triangles, with indices offset past the vertices already there.
 */
#include "engine/render/mesh.h"

void Mesh::AddQuad(const MeshVertex (&corners)[4]) {
    int base = static_cast<int>(vertices.size());
    for (const auto& v : corners) vertices.push_back(v);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}
