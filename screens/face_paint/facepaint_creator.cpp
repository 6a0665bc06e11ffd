/*
 * Turns pointer movement into lines of world points and paints each new piece into one shared
 * picture as it arrives. CreateLine opens a line with the current colour and width, Update feeds
 * it points while the pointer is held over the area, and Release tidies its points when the
 * pointer lifts. The child lines are the lasting record and the picture is derived from them.
 * Destroying a line sets a flag through LineDrawer, and the next Update clears the picture and
 * paints it again from the remaining children.
 */
#include "screens/face_paint/facepaint_creator.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "screens/face_paint/brush_stroke.h"

namespace {
// Pixels of the picture per canvas unit, and the largest side it may have.
constexpr float kPictureScale = 1.0f;
// Larger areas are shrunk with their proportions kept: 2000 by 1000 would become 1600 by 800,
// while 880 by 940 stays as it is.
constexpr int kLargestSide = 1600;
// The paint turns from a line's start colour to its end colour and back over this many world
// units of stroke, like a brush running low and dipping again.
constexpr float kShadeLength = 2.5f;

// A cosine makes the turn smooth at both ends: 0 units gives the start colour, 1.25 the end
// colour, and 2.5 the start colour again.
Color ShadeAt(const LineRenderer& line, float along) {
    const float t = 0.5f - 0.5f * std::cos(along / kShadeLength * 2 * 3.14159265f);
    return Color::Lerp(line.startColor, line.endColor, t);
}
}  // namespace

// Without a surface the picture stays null, and CreateLine takes that as the sign to leave each
// line's own renderer on.
void Facepaint_Creator::Start() {
    if (!surface) {
        Log::Error("Facepaint_Creator: \"{}\" has no surface to paint on; lines are drawn as plain lines", name());
        return;
    }
    const Rect r = surface->rectTransform() ? surface->rectTransform()->CanvasRect() : Rect{};
    const float longest = std::max(r.width, r.height) * kPictureScale;
    const float fit = longest > kLargestSide ? kLargestSide / longest : 1.0f;
    picture = std::make_shared<Texture2D>();
    BrushStroke::Resize(*picture, static_cast<int>(std::lround(r.width * kPictureScale * fit)),
                        static_cast<int>(std::lround(r.height * kPictureScale * fit)));
    surface->texture = picture;
    Repaint();
}

// A collider, if there is one, decides alone. Otherwise the test is made in screen space against
// the surface's rectangle, and a missing camera or an inactive rectangle counts as outside, so no
// point is added.
bool Facepaint_Creator::IsOver(Vector2 worldPoint) const {
    if (auto* area = GetComponent<Collider2D>()) return area->OverlapPoint(worldPoint);
    Camera* cam = Camera::main();
    RectTransform* rect = surface ? surface->rectTransform() : GetComponent<RectTransform>();
    if (!rect || !cam || !rect->isActiveAndEnabled()) return false;
    return rect->ScreenRect().Contains(cam->WorldToScreenPoint(Vector3(worldPoint)));
}

// Goes through the screen: the point's fraction across the surface is scaled to the picture. A
// quarter of the way across a picture 880 wide is pixel 220. Anything missing gives the zero
// point.
Vector2 Facepaint_Creator::ToPicture(Vector2 worldPoint) const {
    Camera* cam = Camera::main();
    if (!picture || !surface || !cam) return {};
    const Rect r = surface->ScreenRect();
    const Vector2 s = cam->WorldToScreenPoint(Vector3(worldPoint));
    if (r.width <= 0 || r.height <= 0) return {};
    return {(s.x - r.x) / r.width * static_cast<float>(picture->width), (s.y - r.y) / r.height * static_cast<float>(picture->height)};
}

// Converts brush widths to pixels: a picture 880 wide shown over 8.8 world units gives 100.
// PaintLine treats 0 as nothing to paint on.
float Facepaint_Creator::PixelsPerUnit() const {
    Camera* cam = Camera::main();
    if (!picture || !surface || !cam) return 0;
    const float worldWidth = surface->ScreenRect().width * cam->UnitsPerPixel();
    return worldWidth > 0 ? static_cast<float>(picture->width) / worldWidth : 0;
}

void Facepaint_Creator::CreateLine() {
    const Vector3 at = Input::PointerWorldPosition();
    MousePosition = {at.x, at.y};
    SceneObject* made;
    if (Line) {
        made = &Instantiate(Line, &transform(), {at.x, at.y, 0}, 0);
    } else {
        made = &SceneObject::Create("Line(Clone)", &transform());
        made->transform.SetPosition({at.x, at.y, 0});
    }
    auto* renderer = made->GetComponent<LineRenderer>();
    if (!renderer) renderer = &made->AddComponent<LineRenderer>();
    auto* drawer = made->GetComponent<LineDrawer>();
    if (!drawer) drawer = &made->AddComponent<LineDrawer>();
    renderer->useWorldSpace = true;
    renderer->points.clear();
    // Colour and width are copied into the line, so choosing another pot or size leaves older
    // strokes as they were, even when they are repainted.
    renderer->startColor = col.start;
    renderer->endColor = col.end;
    renderer->SetWidth(brushSize);
    // Drawn through the picture; a plain line only when there is none.
    renderer->SetEnabled(!picture);
    drawer->line = *renderer;
    // Lets the line report its own destruction, so that its paint leaves the picture.
    drawer->creator = *this;
    thisLine = *made;
    created = true;
}

// Every child of the area counts as a line here. The picture is not touched; it is repainted after
// the lines' OnDestroy has called LinesChanged.
void Facepaint_Creator::ClearLines() {
    for (Transform* child : transform().Children()) Destroy(child->sceneObject());
}

void Facepaint_Creator::UpdateSize(const Slider& slider) { brushSize = slider.value(); }

void Facepaint_Creator::Update() {
    if (repaint) Repaint();
    if (!Input::PointerHeld() && !Input::PointerUp()) return;
    const Vector3 p = Input::PointerWorldPosition();
    const Vector2 at{p.x, p.y};
    if (!IsOver(at)) return;
    // After a clear, thisLine may still name an object that is about to go, and points added to it
    // would be lost.
    if (Input::PointerHeld() && thisLine && !thisLine->IsDestroyPending())
        if (auto* line = thisLine->GetComponent<LineRenderer>()) AddPoint(*line, at);
    if (Input::PointerUp()) Release();
}

void Facepaint_Creator::AddPoint(LineRenderer& line, Vector2 worldPoint) {
    // A finger resting still adds nothing new to see.
    if (!line.points.empty() && Vector2(line.points.back()) == worldPoint) return;
    line.points.push_back({worldPoint.x, worldPoint.y, 0});
    PaintLine(line, line.points.size() - 1);
}

// The simplified points replace the drawn ones, but the picture is left alone; they show the next
// time Repaint runs. thisLine stays set until another line takes its place.
void Facepaint_Creator::Release() {
    created = false;
    if (!thisLine) return;
    auto* drawer = thisLine->GetComponent<LineDrawer>();
    auto* line = thisLine->GetComponent<LineRenderer>();
    if (drawer && line && drawer->simplifyLine) line->points = SimplifyPoints(line->points, drawer->simplifyTolerance);
    if (drawer) drawer->SetEnabled(false);
}

// Paints the line's segments that end at `fromPoint` and after.
void Facepaint_Creator::PaintLine(const LineRenderer& line, size_t fromPoint) {
    const float scale = PixelsPerUnit();
    if (!picture || scale <= 0 || line.points.empty()) return;
    auto* drawer = line.GetComponent<LineDrawer>();
    // How far along the stroke the paint has got, for its shade.
    float along = drawer && fromPoint > 0 ? drawer->paintedLength : 0;
    // The line's width is a diameter: 0.3 units at 100 pixels per unit gives a radius of 15.
    const float radius = line.startWidth * 0.5f * scale;
    for (size_t i = fromPoint; i < line.points.size(); ++i) {
        // The first point is paired with itself, which paints the round dot that begins the
        // stroke; later segments leave out their start cap.
        const Vector2 a = i > 0 ? Vector2(line.points[i - 1]) : Vector2(line.points[i]);
        const Vector2 b = Vector2(line.points[i]);
        const float next = along + Vector2::Distance(a, b);
        BrushStroke::PaintSegment(*picture, ToPicture(a), ToPicture(b), radius, ShadeAt(line, along), ShadeAt(line, next), i == 0);
        along = next;
    }
    // Kept on the line so the next point carries on the shading where this one stopped. Starting
    // from point 0 counts from zero again.
    if (drawer) drawer->paintedLength = along;
}

void Facepaint_Creator::Repaint() {
    repaint = false;
    if (!picture) return;
    BrushStroke::Clear(*picture);
    // Children are painted in order, so a later one lies over an earlier one.
    for (Transform* child : transform().Children()) {
        // A line waiting to be destroyed can still be in the child list, and would be painted
        // straight back.
        if (child->sceneObject().IsDestroyPending()) continue;
        if (auto* line = child->sceneObject().GetComponent<LineRenderer>()) PaintLine(*line, 0);
    }
}

void LineDrawer::Start() {
    if (!line) line = GetComponent<LineRenderer>();
}

void LineDrawer::OnDestroy() {
    // Raises a flag instead of painting, so clearing many lines together does not repaint once per
    // line.
    if (creator) creator->LinesChanged();
}

namespace {
// Measured to the segment, not the endless line. When both ends coincide, as in a closed loop, it
// is the distance to that point.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float lengthSq = ab.SqrMagnitude();
    const float t = lengthSq > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / lengthSq) : 0;
    return Vector2::Distance(p, a + ab * t);
}

// Looks strictly between first and last, whose points the caller has already kept. If the farthest
// point is beyond the tolerance it is kept and both halves are treated the same way. With
// tolerance 0.01, the middle of (0,0), (1,0.005), (2,0) is dropped, while (1,0.5) there would
// stay.
void KeepFarthest(const std::vector<Vector3>& points, size_t first, size_t last, float tolerance, std::vector<bool>& keep) {
    if (last <= first + 1) return;
    float farthest = -1;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
        const float d = DistanceToSegment(Vector2(points[i]), Vector2(points[first]), Vector2(points[last]));
        if (d > farthest) farthest = d, at = i;
    }
    if (farthest <= tolerance) return;
    keep[at] = true;
    KeepFarthest(points, first, at, tolerance, keep);
    KeepFarthest(points, at, last, tolerance, keep);
}
}  // namespace

std::vector<Vector3> SimplifyPoints(const std::vector<Vector3>& points, float tolerance) {
    if (points.size() < 3) return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    KeepFarthest(points, 0, points.size() - 1, tolerance, keep);
    std::vector<Vector3> out;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}
