#pragma once

#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/canvas2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/lighting.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_pass.h"

// A small runner scene for the rendering tests and for looking at the renderer: a track of tiles,
// an instanced wall with an opening, jewels, a character with its beam, a trail, and the HUD or a
// popup with a live character in a cell.
class PreviewScene {
public:
    explicit PreviewScene(std::shared_ptr<engine::TextRasterizer> rasterizer);

    // Rebuilds the draw lists and canvas for a frame of `size` pixels.
    void Build(glm::ivec2 size, bool popup);
    engine::FrameDescription Frame(bool popup) const;

    engine::Camera camera;
    engine::Lighting lighting;
    std::shared_ptr<engine::Material> sky, tileLight, tileDark, tileSide, blocks, jewel, body, eye, cheek,
        beam, trail, shadow;
    std::vector<glm::vec3> jewelPositions;
    std::shared_ptr<engine::SpriteAtlas> atlas;
    std::shared_ptr<engine::TextCache> text;
    engine::DrawList world, overlay;
    engine::Canvas2D canvas, popupCanvas;
    engine::ParticleSystem trailParticles;
    int wallBlocks = 0;

private:
    void AddTrack();
    void AddWall(float z, glm::vec4 color);
    void AddBlobShadow(glm::vec3 position, glm::vec2 size);
    void AddCharacter(engine::DrawList& list, const glm::mat4& root);
    void DrawHud(glm::vec2 canvasSize);
    void DrawPopup(glm::vec2 canvasSize);

    std::shared_ptr<engine::Mesh> box_, roundedBox_, tile_, sphere_, capsule_, gem_, quad_;
    bool radialBlur_ = false;
};
