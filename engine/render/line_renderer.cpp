#include "engine/render/line_renderer.h"

#include "engine/scene_object.h"

namespace {
Vector2 Perpendicular(Vector2 d) { return {-d.y, d.x}; }
}  // namespace

void BuildLineMesh(const std::vector<Vector2>& pts, float startWidth, float endWidth, Color startColor, Color endColor, Mesh& out) {
    // Lines are meshed every frame on the drawing thread: the working lists keep their room.
    thread_local std::vector<Vector2> p;
    thread_local std::vector<float> along;
    // Repeated points would have no direction; drop them.
    p.clear();
    for (auto q : pts)
        if (p.empty() || (q - p.back()).SqrMagnitude() > 1e-12f) p.push_back(q);
    if (p.size() < 2) return;

    along.assign(p.size(), 0);
    for (size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + Vector2::Distance(p[i - 1], p[i]);
    float total = along.back();

    int base = static_cast<int>(out.vertices.size());
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 in = i > 0 ? (p[i] - p[i - 1]).Normalized() : (p[1] - p[0]).Normalized();
        Vector2 outDir = i + 1 < p.size() ? (p[i + 1] - p[i]).Normalized() : in;
        Vector2 normal = Perpendicular((in + outDir).Normalized());
        if (normal.SqrMagnitude() < 1e-6f) normal = Perpendicular(in);  // a full turn back
        // Mitre: keep the edges parallel to both segments, limited so sharp turns stay short.
        float cosHalf = Vector2::Dot(normal, Perpendicular(in));
        float mitre = cosHalf > 0.25f ? 1 / cosHalf : 4.0f;
        float t = total > 0 ? along[i] / total : 0;
        float half = Mathf::Lerp(startWidth, endWidth, t) * 0.5f * mitre;
        Color c = Color::Lerp(startColor, endColor, t);
        out.vertices.push_back({p[i] + normal * half, c, {t, 0}});
        out.vertices.push_back({p[i] - normal * half, c, {t, 1}});
    }
    for (int i = 0; i + 1 < static_cast<int>(p.size()); ++i) {
        int a = base + i * 2;
        for (int k : {a, a + 1, a + 3, a, a + 3, a + 2}) out.indices.push_back(k);
    }
}

void LineRenderer::BuildMesh(Mesh& out) const {
    thread_local std::vector<Vector2> world;
    world.clear();
    for (auto p : points) world.push_back(useWorldSpace ? Vector2(p) : Vector2(transform().TransformPoint(p)));
    BuildLineMesh(world, startWidth, endWidth, startColor, endColor, out);
}
