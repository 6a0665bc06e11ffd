#pragma once
// Paints round-ended strokes into a picture in memory: a segment from one point to the next
// covers every pixel within the brush's radius of it, so a fast finger leaves a solid line, not
// a row of dots. Points are in pixels of the picture (x right, y down).
#include "engine/math.h"
#include "engine/texture2d.h"

namespace BrushStroke {
// A brush of colour `from` at the segment's start turning to `to` at its end, edges softened by
// one pixel. Only the pixels near the segment are touched. A segment that carries on a stroke
// leaves out its round start (`startCap` false): the previous segment's end already covers it,
// and painting it again would lay a ring of the start colour over the stroke.
void PaintSegment(Texture2D& picture, Vector2 a, Vector2 b, float radius, Color from, Color to, bool startCap = true);
// Every pixel clear.
void Clear(Texture2D& picture);
// A picture of this size, clear.
void Resize(Texture2D& picture, int width, int height);
}  // namespace BrushStroke
