#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/pointer_target.h"
#include "engine/scene/handle.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace level {
class SwipeArea;
}  // namespace level

namespace runner {
namespace shop {
class SkinUI;
}
}  // namespace runner

namespace tools::autoplay {

// The bot's trip to the skin shop while a level waits for its first touch. Whenever the jewels
// cover the price of a page that still has skins to win, it taps the HUD's skin button, turns to
// that page with a drag if it has to, buys, waits for the roulette, taps the won cell to wear it
// and, once nothing more is affordable, closes the shop, all as a finger would. It only reads the
// game's state to decide; everything it does goes through the pointer.
class ShopVisit {
public:
    // Pointer id of the shopping finger, apart from the one that steers the runner.
    static constexpr int FINGER = 2;
    // The shop's buttons pop in after it opens; a tap before that lands on nothing.
    static constexpr double OPEN_WAIT = 0.8;
    // How far the finger drags the page strip sideways, in canvas units (a third of a page turns it).
    static constexpr float PAGE_DRAG = 480.0f;
    // Longest wait for any step to show its effect before the bot leaves the shop alone for the level.
    static constexpr double STEP_TIMEOUT = 6.0;

    ShopVisit(engine::PointerTarget& pointer, std::function<glm::vec2(glm::vec2)> canvasToScreen);

    // Called every frame while `level` waits for its first touch, with the finger that starts runs
    // lifted. True while the bot is busy with the shop: the level must not be started yet.
    bool Busy(engine::Engine& engine, const level::SwipeArea& level, double now);

    int SkinsBought() const { return skinsBought_; }
    // "skins bought: N" and, after a visit, the character the runner wore once the shop was closed.
    void WriteReport(std::ostream& out) const;

private:
    enum class Step {
        Idle,         // not shopping; opens the shop when a page is affordable
        Opening,      // tapped the skin button, waiting for the shop and its buttons
        Choosing,     // in the shop, deciding what to do next
        TurningPage,  // dragging the strip to the other page, then waiting for it to settle
        Buying,       // tapped the buy button, waiting for the roulette to start
        Spinning,     // the roulette runs
        Wearing,      // tapped the won cell, waiting for the choice to take
        Closing,      // tapped the close button, waiting for the shop to go
    };

    void Go(Step step, double now);
    bool TimedOut(double now) const;
    void Tap(glm::vec2 at);
    bool TapObject(const std::string& name);
    // Leaves the shop for the rest of this level (a step did not take).
    void GiveUp(double now);
    void Choose(runner::shop::SkinUI& shop, double now);
    // One frame of the page drag; true once the finger is lifted.
    bool DragPage();
    void NoteWornSkin(engine::Engine& engine);

    engine::PointerTarget& pointer_;
    std::function<glm::vec2(glm::vec2)> canvasToScreen_;
    Step step_ = Step::Idle;
    double stepStartedAt_ = 0.0;
    // The level this visit belongs to; a level where the bot gave up is not shopped again.
    engine::Handle<engine::SceneObject> level_;
    bool gaveUpOnLevel_ = false;
    int targetPage_ = 0;
    int dragFrame_ = -1;
    glm::vec2 dragFrom_{0.0f};
    glm::vec2 dragTo_{0.0f};
    double shopSeenAt_ = -1.0;
    int retaps_ = 0;
    int wonSkin_ = -1;
    int skinsBought_ = 0;
    std::optional<std::string> wornAfterVisit_;
};

}  // namespace tools::autoplay
