#pragma once
// A polyline of a width that runs from startWidth to endWidth, coloured by a gradient from
// startColor to endColor along its length. Points are in world space, or local to the object
// when useWorldSpace is off.
#include <vector>

#include "engine/math.h"
#include "engine/render/renderer.h"

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;

    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(Color c) { startColor = endColor = c; }
    void SetPositions(std::vector<Vector3> p) { points = std::move(p); }
    int positionCount() const { return static_cast<int>(points.size()); }

    void BuildMesh(Mesh& out) const override;
};

// The strip of two vertices a point along a world-space polyline, mitred at the corners.
void BuildLineMesh(const std::vector<Vector2>& points, float startWidth, float endWidth, Color startColor, Color endColor, Mesh& out);
