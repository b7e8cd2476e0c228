#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/texture.h"

namespace engine {

enum class SpriteKind {
    Solid,        // a plain rectangle
    RoundedRect,  // corners of `radius`, optional `border` ring, all computed per pixel
    Circle,       // a circle in a square rect, a pill in a longer one
    Ring,         // a circle outline `border` thick
    Shadow,       // a rounded rectangle blurred by `softness`
    Icon,         // a distance-field icon from the sprite atlas
    Texture,      // any picture (downloaded banners, render results)
};

// What a UI image shows. Shapes are drawn exactly at any size; icons come from the atlas made at
// start-up; radius, border and softness are in canvas units.
struct Sprite {
    std::string name;
    SpriteKind kind = SpriteKind::Solid;
    float radius = 0.0f;
    float border = 0.0f;
    float softness = 0.0f;
    glm::vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in the texture, rows from the top
    glm::vec2 nativeSize{100.0f, 100.0f};
    std::shared_ptr<const Texture> texture;  // Icon: the atlas; Texture: the picture

    static Sprite Solid() { return Named("white", SpriteKind::Solid); }
    static Sprite RoundedRect(float radius, float border = 0.0f) {
        Sprite sprite = Named("rounded", SpriteKind::RoundedRect);
        sprite.radius = radius;
        sprite.border = border;
        return sprite;
    }
    static Sprite Circle() { return Named("circle", SpriteKind::Circle); }
    static Sprite Ring(float thickness) {
        Sprite sprite = Named("ring", SpriteKind::Ring);
        sprite.border = thickness;
        return sprite;
    }
    static Sprite Shadow(float radius, float softness) {
        Sprite sprite = Named("shadow", SpriteKind::Shadow);
        sprite.radius = radius;
        sprite.softness = softness;
        return sprite;
    }
    static Sprite FromTexture(std::shared_ptr<const Texture> texture);
    static Sprite Named(std::string name, SpriteKind kind) {
        Sprite sprite;
        sprite.name = std::move(name);
        sprite.kind = kind;
        return sprite;
    }
};

}  // namespace engine
