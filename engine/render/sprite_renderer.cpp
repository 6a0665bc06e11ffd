#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/scene_object.h"

namespace {
// The four cut lines of one axis: outer edges and the two borders, squeezed evenly when the
// drawn size is smaller than the borders together.
void Cuts(float lo, float hi, float borderLo, float borderHi, float (&out)[4]) {
    float span = hi - lo;
    float sum = borderLo + borderHi;
    if (sum > span && sum > 0) {
        borderLo *= span / sum;
        borderHi *= span / sum;
    }
    out[0] = lo;
    out[1] = lo + borderLo;
    out[2] = hi - borderHi;
    out[3] = hi;
}
}  // namespace

Vector2 SpriteRenderer::DrawSize() const {
    if (drawMode == SpriteDrawMode::Sliced) return size;
    return sprite ? sprite->WorldSize() : Vector2{};
}

Rect SpriteRenderer::WorldBounds() const {
    // Asked every frame (the renderer checks whether a backdrop covers the view): one mesh whose
    // room stays.
    thread_local Mesh mesh;
    mesh.Clear();
    BuildMesh(mesh);
    if (mesh.vertices.empty()) return {};
    Vector2 lo = mesh.vertices[0].position, hi = lo;
    for (auto& v : mesh.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SpriteRenderer::BuildMesh(Mesh& out) const {
    if (!sprite) return;
    Vector2 s = DrawSize();
    if (s.x <= 0 || s.y <= 0) return;
    // Local rectangle around the pivot; flipping mirrors it about the pivot.
    float x0 = -sprite->pivot.x * s.x, x1 = x0 + s.x;
    float y0 = -sprite->pivot.y * s.y, y1 = y0 + s.y;

    float xs[4], ys[4], us[4], vs[4];
    if (drawMode == SpriteDrawMode::Sliced) {
        float ppu = sprite->pixelsPerUnit;
        Cuts(x0, x1, sprite->borderLeft / ppu, sprite->borderRight / ppu, xs);
        Cuts(y0, y1, sprite->borderBottom / ppu, sprite->borderTop / ppu, ys);
        us[0] = 0;
        us[1] = sprite->borderLeft / sprite->pixelWidth;
        us[2] = 1 - sprite->borderRight / sprite->pixelWidth;
        us[3] = 1;
        // v runs down the picture while y runs up.
        vs[0] = 1;
        vs[1] = 1 - sprite->borderBottom / sprite->pixelHeight;
        vs[2] = sprite->borderTop / sprite->pixelHeight;
        vs[3] = 0;
    }
    int cells = drawMode == SpriteDrawMode::Sliced ? 3 : 1;
    if (cells == 1) {
        xs[0] = x0;
        xs[1] = x1;
        ys[0] = y0;
        ys[1] = y1;
        us[0] = 0;
        us[1] = 1;
        vs[0] = 1;
        vs[1] = 0;
    }
    const Transform& t = transform();
    auto corner = [&](float x, float y, float u, float v) {
        Vector3 local{flipX ? -x : x, flipY ? -y : y, 0};
        return MeshVertex{t.TransformPoint(local), color, {u, v}};
    };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            MeshVertex q[4] = {corner(xs[i], ys[j], us[i], vs[j]), corner(xs[i + 1], ys[j], us[i + 1], vs[j]),
                               corner(xs[i + 1], ys[j + 1], us[i + 1], vs[j + 1]), corner(xs[i], ys[j + 1], us[i], vs[j + 1])};
            out.AddQuad(q);
        }
}
