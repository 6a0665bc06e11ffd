#pragma once
// Paints round-ended strokes into a picture in memory: a segment from one point to the next
// covers every pixel within the brush's radius of it, so a fast finger leaves a solid line, not
// a row of dots. Points are in pixels of the picture (x right, y down).
#include "engine/math.h"
#include "engine/texture2d.h"

namespace BrushStroke {
// A brush of colour `from` at the segment's start turning to `to` at its end, edges softened by
// one pixel. Only the pixels near the segment are touched.
void PaintSegment(Texture2D& picture, Vector2 a, Vector2 b, float radius, Color from, Color to);
// Every pixel clear.
void Clear(Texture2D& picture);
// A picture of this size, clear.
void Resize(Texture2D& picture, int width, int height);
}  // namespace BrushStroke
