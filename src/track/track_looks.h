#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace track {

// Meshes and materials of the track's templates, made once per process and shared by every
// instance. The level director recolours the ground and the walls by setting "_Color" on
// GroundMaterial() and ObstacleMaterial(): every tile and every block changes at once.
struct TrackLooks {
    std::shared_ptr<const engine::Mesh> tile;
    std::shared_ptr<const engine::Mesh> block;
    std::shared_ptr<const engine::Mesh> gem;
    std::shared_ptr<const engine::Mesh> box;
    std::shared_ptr<const engine::Mesh> disc;
    std::shared_ptr<const engine::Mesh> chevron;

    std::shared_ptr<engine::Material> ground;
    std::shared_ptr<engine::Material> obstacle;
    std::shared_ptr<engine::Material> jewel;
    std::shared_ptr<engine::Material> goalWhite;
    std::shared_ptr<engine::Material> goalDark;
    std::shared_ptr<engine::Material> goalArch;
    std::shared_ptr<engine::Material> boosterRing;
    std::shared_ptr<engine::Material> boosterArrow;
    std::shared_ptr<const engine::Texture> glow;
};

const TrackLooks& Looks();

// Shared material of every ground tile's top (its sides stay a soft white whatever the colour).
std::shared_ptr<engine::Material> GroundMaterial();
// Shared material of every obstacle block.
std::shared_ptr<engine::Material> ObstacleMaterial();

}  // namespace track
