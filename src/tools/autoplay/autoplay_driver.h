#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/handle.h"
#include "tools/autoplay/autoplay_hooks.h"
#include "tools/autoplay/shape_planner.h"

namespace engine {
class BoxVolume;
class Engine;
class SceneObject;
}  // namespace engine

namespace runner {
class Player;
}  // namespace runner

namespace level {
class SwipeArea;
}  // namespace level

namespace services {
class LocalAdsScreen;
}

namespace tools::autoplay {

class AutoplayWatcher;
class ShopVisit;

// Plays the game through the pointer path a finger uses: presses the swipe area to start a level,
// then holds the finger down and drags it up or down so the runner fits the opening of the next
// wall, stretching tall for a high jewel when the wall ahead allows. Between levels it waits for the
// game to move on: "No, Thanks" on each result (or, asked to, the revive and its video), full-screen
// ads sat out and closed once they may be, the rating request declined. Only if the result screen
// offers no way on does it reload the game scene itself.
class AutoplayDriver : public AutoplayBot {
public:
    // How far inside a passing range of shapes the bot aims, and the room it keeps from every block.
    static constexpr float SHAPE_MARGIN = 0.08f;
    static constexpr float CLEARANCE = 0.06f;
    // A finger moves at most this many screen pixels a frame.
    static constexpr float MAX_DRAG_PER_FRAME = 36.0f;

    explicit AutoplayDriver(AutoplayContext& context);
    ~AutoplayDriver() override;

    void OnInput(engine::Engine& engine) override;
    bool Finished() const override;
    void WriteReport(std::ostream& out) const override;

    const AutoplayWatcher* Watcher() const;

private:
    struct Wall {
        engine::Handle<engine::SceneObject> object;
    };
    struct Jewel {
        engine::Handle<engine::SceneObject> object;
    };

    void Rescan(engine::Engine& engine);
    void StartLevel(level::SwipeArea& area);
    void Steer(const runner::Player& player);
    void AfterResult(engine::Engine& engine);
    // True while a full-screen ad is up; closes it once its countdown is over.
    bool SitOutAd(engine::Engine& engine);
    // The shape the bot wants now, or nothing to hold the current one.
    std::optional<float> DesiredShape(const runner::Player& player);
    void MoveFinger(float pixelsUp);
    void Press(glm::vec2 at);
    void Release();
    void Tap(glm::vec2 at, std::string_view name);

    engine::PointerTarget& pointer_;
    std::function<glm::vec2(glm::vec2)> canvasToScreen_;
    AutoplaySettings settings_;
    engine::Handle<AutoplayWatcher> watcher_;
    engine::Handle<level::SwipeArea> area_;
    engine::Handle<runner::Player> player_;
    std::vector<Wall> walls_;
    std::vector<Jewel> jewels_;
    int framesSinceScan_ = 0;
    // Rescan's working room, kept between scans.
    std::vector<engine::SceneObject*> scanFound_;
    std::vector<engine::BoxVolume*> scanVolumes_;
    engine::Handle<engine::SceneObject> judgedWall_;
    std::vector<ShapeRange> judgedRanges_;
    std::vector<BlockBox> judgedBlocks_;
    // The last boxes the shapes were worked out for, with the runner's feet, and the answer.
    struct Plan {
        bool known = false;
        std::vector<BlockBox> blocks;
        float bottom = 0.0f;
        std::vector<ShapeRange> ranges;
    };
    Plan planned_;
    int judgementFrames_ = 0;
    int framesWithArea_ = 0;
    int framesSinceTry_ = 0;
    bool fingerDown_ = false;
    glm::vec2 finger_{0.0f};
    glm::vec2 screen_{0.0f};
    int handledResults_ = 0;
    double resultSeenAt_ = -1.0;
    double wayOnSeenAt_ = -1.0;
    engine::Handle<services::LocalAdsScreen> adsScreen_;
    int framesSinceAdsLookup_ = 0;
    bool adsLookedUp_ = false;
    bool reloadAsked_ = false;
    bool reviveTried_ = false;
    double now_ = 0.0;
    // With --autoplay-shop: the trips to the skin shop before a run.
    std::unique_ptr<ShopVisit> shop_;
};

// Registers the driver with the app's autoplay hook.
void InstallAutoplay();

}  // namespace tools::autoplay
