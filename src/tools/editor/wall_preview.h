#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "track/level_tables.h"
#include "track/wall_fairness.h"

namespace engine {
class CameraView;
class SceneObject;
}  // namespace engine

namespace tools {

// The editor's live 3D view of the wall being drawn: a track tile with the wall on it, built by the
// game's own "Ground" and "Obstacle" templates (so blocks sit exactly where a level would put
// them), and a see-through runner for every range of shapes that passes, judged by the same check
// as the level tool. The camera frames the wall in the top part of the screen and sways gently, so
// the depth of the blocks reads.
class WallPreview : public engine::Component {
public:
    // Where the wall is framed, in the screen's -1..1 height: between the title and the editor's
    // panel, which covers the lower two thirds.
    static constexpr float FRAME_CENTRE = 0.62f;
    static constexpr float FRAME_HALF_HEIGHT = 0.21f;

    // Rebuilds the wall from `map` and returns what it asks of the runner.
    track::WallVerdict Show(const track::ObstacleMap& map);

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void BuildStage();
    void ClearBlocks();
    void ShowRunners(const track::WallVerdict& verdict);
    void Frame(const track::ObstacleMap& map);

    engine::Handle<engine::SceneObject> tile_;
    engine::Handle<engine::SceneObject> obstacle_;
    engine::Handle<engine::CameraView> camera_;
    std::vector<engine::Handle<engine::SceneObject>> runners_;
    std::shared_ptr<engine::Material> tallLook_;
    std::shared_ptr<engine::Material> wideLook_;
    glm::vec3 target_{0.0f};
    float distance_ = 6.0f;
};

// "TALL", "WIDE", "TALL OR WIDE", "ANY SHAPE" or "NO SHAPE PASSES", and the shape ranges.
std::string DescribeVerdict(const track::WallVerdict& verdict);

}  // namespace tools
