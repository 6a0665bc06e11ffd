#include "minigames/runner/parallax_scrolling.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "minigames/runner/level_manager_runner.h"

void ScrollingTextureRenderer::BuildMesh(Mesh& out) const {
    if (!sprite) return;
    Vector2 s = DrawSize();
    if (s.x <= 0 || s.y <= 0) return;
    const float x0 = -sprite->pivot.x * s.x, x1 = x0 + s.x;
    const float y0 = -sprite->pivot.y * s.y, y1 = y0 + s.y;
    // The picture's column at the left edge; the rest of the width shows its start again.
    const float u = textureOffsetX - std::floor(textureOffsetX);
    const float seam = x0 + (1 - u) * s.x;
    const Transform& t = transform();
    auto corner = [&](float x, float y, float cu, float cv) {
        Vector3 local{flipX ? -x : x, flipY ? -y : y, 0};
        return MeshVertex{t.TransformPoint(local), color, {cu, cv}};
    };
    auto quad = [&](float from, float to, float u0, float u1) {
        if (to - from <= 1e-6f) return;
        MeshVertex q[4] = {corner(from, y0, u0, 1), corner(to, y0, u1, 1), corner(to, y1, u1, 0), corner(from, y1, u0, 0)};
        out.AddQuad(q);
    };
    // The picture's own edges meet at the seam; a pixel's inset keeps the sampling off the
    // neighbours it was packed beside, which would show as a thin line there.
    const float inset = std::min(1 / sprite->pixelWidth, 0.01f);
    quad(x0, seam, std::min(u, 1 - inset), 1 - inset);
    quad(seam, x1, inset, std::max(u, inset));
}

Vector3 ParallaxScrolling::DirectionVector(ScrollDirection d) {
    switch (d) {
        case ScrollDirection::Left: return {-1, 0, 0};
        case ScrollDirection::Right: return {1, 0, 0};
        case ScrollDirection::Up: return {0, 1, 0};
        case ScrollDirection::Down: return {0, -1, 0};
        case ScrollDirection::Forwards: return {0, 0, 1};
        case ScrollDirection::Backwards: return {0, 0, -1};
    }
    return {};
}

float ParallaxScrolling::SpeedFactor() {
    LevelManager_Runner* level = LevelManager_Runner::Find();
    return level ? level->GameSpeed : 1.0f;
}

void ParallaxScrolling::Start() {
    startPosition = transform().localPosition;
    if (copy) copyStartPosition = copy->transform.localPosition;
}

void ParallaxScrolling::Update() {
    const float step = SpeedFactor() * Time::deltaTime;
    if (mode == Mode::Texture) {
        auto* texture = GetComponent<ScrollingTextureRenderer>();
        if (!texture) return;
        texture->textureOffsetX += speed / 300 * step;
        if (texture->textureOffsetX > 1) texture->textureOffsetX -= 1;
        return;
    }
    travelled += speed / 10 * step;
    // Past one length the pair is back where it started; running backwards (a crash slides the
    // course back) it wraps the other way, so the screen stays covered both ways.
    if (repeatLength > 0) {
        if (travelled >= repeatLength) travelled -= repeatLength;
        else if (travelled < 0) travelled += repeatLength;
    }
    const Vector3 offset = DirectionVector(direction) * travelled;
    transform().localPosition = startPosition + offset;
    if (copy) copy->transform.localPosition = copyStartPosition + offset;
}
