#pragma once
// Small stand-ins for the drawing components: something with a colour and a sprite to animate.
#include "engine/color_target.h"
#include "engine/component.h"
#include "engine/sprite_target.h"

class FakeTint : public Component, public ColorTarget, public SpriteTarget {
public:
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    SpritePtr GetSprite() const override { return sprite; }
    void SetSprite(SpritePtr s) override { sprite = std::move(s); }

    Color color = Color::White();
    SpritePtr sprite;
};

inline SpritePtr NamedSprite(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}
