#include "track/track_templates.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/events/event_payload.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"
#include "engine/world/box_volume.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/physics_body.h"
#include "engine/world/world_sprite.h"
#include "track/ground.h"
#include "track/ground_generator.h"
#include "track/item.h"
#include "track/item_spin.h"
#include "track/obstacle.h"
#include "track/obstacle_unit.h"
#include "track/pass.h"
#include "track/stage_builder.h"
#include "track/track_dimensions.h"
#include "track/track_events.h"
#include "track/track_looks.h"
#include "track/track_trace.h"

namespace track {
namespace {

using engine::SceneObject;

// Position and scale are local to the parent. The child is returned so that a caller can go on to
// rotate it or add components, as the booster's disc and the jewel's gem do.
SceneObject& AddShape(SceneObject& parent, const char* name, const std::shared_ptr<const engine::Mesh>& mesh,
                      const std::shared_ptr<engine::Material>& material, glm::vec3 position,
                      glm::vec3 scale) {
    SceneObject& child = parent.CreateChild(name);
    child.GetTransform().SetLocalPosition(position);
    child.GetTransform().SetLocalScale(scale);
    child.AddComponent<engine::MeshRenderer>(mesh, material);
    return child;
}

// A checkered band across the tile and an arch over it, seen from behind as the finish.
void BuildGoalLine(SceneObject& tile, Ground& ground) {
    const TrackLooks& looks = Looks();
    // Everything belonging to the finish hangs under this one object, so a single SetActive shows
    // or hides it all.
    SceneObject& line = tile.CreateChild("GoalLine");
    line.GetTransform().SetLocalPosition({0.0f, TILE_TOP, GOAL_LINE_Z});
    constexpr int COLUMNS = 12;
    constexpr int ROWS = 2;
    // 4.88 / 12 is about 0.407, so twelve squares span exactly the visible width of the slab.
    const float square = (TILE_SIZE - TILE_GAP) / COLUMNS;
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const bool white = (row + column) % 2 == 0;
            // Centres the row on the line: column 0 lies 5.5 squares to the left, about -2.24, and
            // column 11 equally far to the right.
            const float x = (static_cast<float>(column) - (COLUMNS - 1) * 0.5f) * square;
            const float z = (static_cast<float>(row) - (ROWS - 1) * 0.5f) * square;
            // The squares are 0.01 thick and raised by half of that, so their undersides rest on
            // the tile's top instead of sharing its plane and flickering.
            AddShape(line, "Square", looks.box, white ? looks.goalWhite : looks.goalDark, {x, 0.005f, z},
                     {square, 0.01f, square});
        }
    }
    constexpr float POST_HEIGHT = 3.4f;
    // Comes to 2.35. A post 0.22 wide then reaches out to 2.46, still inside the tile's half width
    // of 2.5.
    const float postX = TILE_SIZE * 0.5f - 0.15f;
    for (const float side : {-1.0f, 1.0f}) {
        // Raised by half its height, because the box is centred on its origin and the post's foot
        // has to stand on the tile.
        AddShape(line, "Post", looks.box, looks.goalArch, {side * postX, POST_HEIGHT * 0.5f, 0.0f},
                 {0.22f, POST_HEIGHT, 0.22f});
    }
    SceneObject& banner = line.CreateChild("Banner");
    banner.GetTransform().SetLocalPosition({0.0f, POST_HEIGHT - 0.25f, 0.0f});
    constexpr int BANNER_COLUMNS = 16;
    // 4.7 / 16 is about 0.294, so the banner runs from post centre to post centre. Its two rows
    // cover heights from about 2.86 to 3.44, just over the 3.4 of the posts.
    const float cell = (postX * 2.0f) / BANNER_COLUMNS;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < BANNER_COLUMNS; ++column) {
            const bool white = (row + column) % 2 == 0;
            const float x = (static_cast<float>(column) - (BANNER_COLUMNS - 1) * 0.5f) * cell;
            AddShape(banner, "Cell", looks.box, white ? looks.goalWhite : looks.goalDark,
                     {x, (static_cast<float>(row) - 0.5f) * cell, 0.0f}, {cell, cell, 0.08f});
        }
    }
    // Every tile is built with a finish, so it starts hidden. Ground keeps a handle to it and can
    // reach it without a search by name.
    line.SetActive(false);
    ground.goalLine = line.GetHandle();
}

void BuildGround(SceneObject& root) {
    const TrackLooks& looks = Looks();
    // Kept by reference because BuildGoalLine, at the end, stores the finish line's handle in it.
    Ground& ground = root.AddComponent<Ground>();
    // The trigger the runner's feet dip into: corners and the goal hear the runner through it. The
    // blocks knocked onto the tile sink into it a little as they rest; it need not hear them.
    root.AddComponent<engine::BoxVolume>(glm::vec3(TILE_SIZE, TILE_TRIGGER_HEIGHT, TILE_SIZE),
                                         glm::vec3(0.0f, TILE_TRIGGER_HEIGHT * 0.5f, 0.0f), true)
        .SetIgnoredLayers(engine::LayerBit(BEAM_LAYER));
    SceneObject& slab = root.CreateChild("Slab");
    // The centre is at 0.15, which puts the slab's top at exactly 0.5 and its underside at -0.2.
    slab.GetTransform().SetLocalPosition({0.0f, TILE_TOP - TILE_THICKNESS * 0.5f, 0.0f});
    // The visible mesh is 4.88 wide, but the floor volume added next is the full 5, so the floors
    // of neighbouring tiles meet and a tumbling block finds no gap at the seam.
    slab.AddComponent<engine::MeshRenderer>(looks.tile, looks.ground);
    // Solid floor for blocks knocked off a wall to land and tumble on.
    slab.AddComponent<engine::BoxVolume>(glm::vec3(TILE_SIZE, TILE_THICKNESS, TILE_SIZE));
    BuildGoalLine(root, ground);
}

// Creates no blocks: those come from the "ObstacleUnit" template once the wall's map is known. The
// unit-sized volume on the child is only a starting value.
void BuildObstacle(SceneObject& root) {
    root.AddComponent<Obstacle>();
    SceneObject& pass = root.CreateChild("Pass");
    // On the beam's layer too: the runner's beam then ends just behind the wall even through the
    // opening, so the player sees their cross-section arrive at the wall they are about to meet.
    pass.SetLayer(BEAM_LAYER);
    // Sized to each wall's drawing by Obstacle::OnCreate. Knocked blocks tumble through it unheard.
    pass.AddComponent<engine::BoxVolume>(glm::vec3(1.0f), glm::vec3(0.0f), true)
        .SetIgnoredLayers(engine::LayerBit(BEAM_LAYER));
    pass.AddComponent<Pass>();
}

void BuildObstacleUnit(SceneObject& root) {
    root.SetLayer(BEAM_LAYER);
    root.AddComponent<engine::MeshRenderer>(Looks().block, Looks().obstacle);
    root.AddComponent<engine::BoxVolume>(glm::vec3(1.0f));
    auto& body = root.AddComponent<engine::PhysicsBody>();
    body.SetMass(BLOCK_MASS);
    body.SetUseGravity(true);
    body.SetConstraints(engine::Constraints::FreezeAll);
    body.SetPauseUnseen(true);
    root.AddComponent<ObstacleUnit>();
}

void BuildMoney(SceneObject& root) {
    // A trigger rather than a solid, so the runner passes through the jewel instead of bumping
    // into it.
    root.AddComponent<engine::BoxVolume>(glm::vec3(JEWEL_VOLUME), glm::vec3(0.0f), true);
    root.AddComponent<Money>();
    SceneObject& gem = AddShape(root, "Gem", Looks().gem, Looks().jewel, glm::vec3(0.0f), glm::vec3(1.0f));
    // The spin goes on the gem child and not on the root, which carries the pick-up volume and
    // takes the float height.
    gem.AddComponent<ItemSpin>(ItemSpin::JEWEL_DEGREES_PER_SECOND);
}

void BuildBooster(SceneObject& root) {
    const TrackLooks& looks = Looks();
    root.AddComponent<engine::BoxVolume>(
        glm::vec3(BOOSTER_VOLUME_WIDTH, BOOSTER_VOLUME_HEIGHT, BOOSTER_VOLUME_DEPTH), glm::vec3(0.0f), true);
    root.AddComponent<Booster>();
    SceneObject& halo = root.CreateChild("Halo");
    // Slightly further along +z than the badge, so the glow appears behind it to a runner arriving
    // from -z.
    halo.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.1f});
    auto& sprite = halo.AddComponent<engine::WorldSprite>();
    sprite.SetTexture(looks.glow);
    sprite.size = {2.4f, 2.4f};
    sprite.color = glm::vec4(1.0f, 0.78f, 0.3f, 0.75f);
    SceneObject& badge = root.CreateChild("Badge");
    // The disc stands up and faces the runner coming from behind.
    SceneObject& disc =
        AddShape(badge, "Disc", looks.disc, looks.boosterRing, glm::vec3(0.0f), {1.1f, 0.12f, 1.1f});
    // The cylinder's axis is y, so its 0.12 scale is the thickness; a quarter turn about x lays
    // that axis along z and shows the flat face.
    disc.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    // The arrows sit at heights -0.12 and 0.14. At z -0.08 with a depth of 0.08 they reach from
    // -0.12 to -0.04, so their backs sink slightly into the disc, whose face is at -0.06.
    for (int i = 0; i < 2; ++i) {
        AddShape(badge, "Chevron", looks.chevron, looks.boosterArrow,
                 {0.0f, -0.12f + 0.26f * static_cast<float>(i), -0.08f}, glm::vec3(1.0f));
    }
    // Placed on the badge so that disc and arrows sway as one, while the halo, a sibling, keeps
    // still.
    badge.AddComponent<ItemSpin>(ItemSpin::BOOSTER_SWAY_DEGREES, true);
}

void RegisterTracePayloads() {
    // The trace shows the records as before the level travelled with them.
    core::EventPayload::RegisterConverter<StageRequest>(
        [](const StageRequest& request) { return StageToJson(request.stage); });
    core::EventPayload::RegisterConverter<GroundsRequest>(
        [](const GroundsRequest& request) { return SectionsToJson(request.sections); });
}

}  // namespace

void RegisterTrackTemplates(engine::TemplateRegistry& templates) {
    RegisterTracePayloads();
    // Made now, before the loading screen, which uploads their pictures.
    Looks();
    templates.Register("Ground", BuildGround);
    templates.Register("Obstacle", BuildObstacle);
    templates.Register("ObstacleUnit", BuildObstacleUnit);
    templates.Register("Money", BuildMoney);
    templates.Register("Booster", BuildBooster);
}

void AddTrackObjects(engine::Scene& scene) {
    scene.CreateObject("StageBuilder").AddComponent<StageBuilder>();
    scene.CreateObject("GroundGenerator").AddComponent<GroundGenerator>();
}

}  // namespace track
