#pragma once
// Finger painting: while the finger moves over the painting area, a line of the chosen colour
// and brush size follows it. Each line is a child object (a LineRenderer holding its points and
// a LineDrawer); the lines are painted into one picture shown by the area's RawImage, so a long
// painting costs no more to draw each frame than a short one. Destroying lines (the clear button,
// or a game that wipes the area) paints the picture again from the lines that are left.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/texture2d.h"

class LineRenderer;
class RawImage;
class Slider;

// A line's colour: its two ends, and the paint shades between them along the stroke.
struct ColourGradient {
    Color start = Color::White();
    Color end = Color::White();
};

class Facepaint_Creator : public Component {
public:
    Prefab Line;  // one painted line: a LineRenderer and a LineDrawer
    ColourGradient Red, Green, Yellow, Blue;
    ColourGradient col;
    float brushSize = 0.3f;  // world units
    // Where the lines are shown; the area's touch area is its Collider2D, else this rectangle.
    Ref<RawImage> surface;

    Ref<SceneObject> thisLine;
    bool created = false;
    Vector2 MousePosition;

    // Starts a new line at the finger, a child of the painting area.
    void CreateLine();
    void ClearLines();
    void SetColourRed() { col = Red; }
    void SetColourYellow() { col = Yellow; }
    void SetColourGreen() { col = Green; }
    void SetColourBlue() { col = Blue; }
    void UpdateSize(const Slider& slider);

    // Whether a world point lies on the painting area.
    bool IsOver(Vector2 worldPoint) const;
    // The picture the lines are painted into (empty until the area starts).
    const Texture2D* Picture() const { return picture.get(); }
    // Pixel of the picture under a world point.
    Vector2 ToPicture(Vector2 worldPoint) const;
    // A line was destroyed: the picture is painted again on the next frame.
    void LinesChanged() { repaint = true; }

    void Start() override;
    void Update() override;

private:
    void AddPoint(LineRenderer& line, Vector2 worldPoint);
    void Release();
    void PaintLine(const LineRenderer& line, size_t fromPoint);
    void Repaint();
    float PixelsPerUnit() const;
    std::shared_ptr<Texture2D> picture;
    bool repaint = false;
};

// On each painted line: how it is tidied when the finger lifts.
class LineDrawer : public Component {
public:
    Ref<LineRenderer> line;
    bool simplifyLine = false;
    float simplifyTolerance = 0.02f;  // world units
    Ref<Facepaint_Creator> creator;
    float paintedLength = 0;  // world units of stroke painted so far

    void Start() override;
    void OnDestroy() override;
};

// Drops the points that lie within `tolerance` of the line through their neighbours, keeping
// both ends (Ramer-Douglas-Peucker).
std::vector<Vector3> SimplifyPoints(const std::vector<Vector3>& points, float tolerance);
