#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/input/pointer_target.h"

namespace engine {
class Engine;
}

namespace tools::autoplay {

// What the command line asks of the bot.
struct AutoplaySettings {
    bool revive = false;        // --autoplay-revive: take the revive and watch its video
    bool shop = false;          // --autoplay-shop: spend jewels in the skin shop
    std::optional<int> levels;  // --levels: quit (saving) after this many level results
};

// What the app lends the bot; it lives as long as the bot. The bot plays only through `pointer`,
// the same path as the window's touches, never by setting game state directly.
struct AutoplayContext {
    engine::Engine& engine;
    AutoplaySettings settings;
    engine::PointerTarget& pointer;
    // Canvas units (1080 wide, origin bottom-left, y up) to the screen pixels `pointer` takes.
    std::function<glm::vec2(glm::vec2 canvasUnits)> canvasToScreen;
};

// The autoplay bot as the app drives it: once a frame, in the input phase before scripted and
// window input, and once more at exit for the report.
class AutoplayBot {
public:
    virtual ~AutoplayBot() = default;

    virtual void OnInput(engine::Engine& engine) = 0;
    // True once the bot has played what --levels asked for; the app then quits through the normal
    // path, which saves.
    virtual bool Finished() const { return false; }
    // With --report: the bot's own figures (attempts, cleared, failed, jewels collected), one per
    // line; the app adds the timing figures.
    virtual void WriteReport(std::ostream& /*out*/) const {}
};

using AutoplayFactory = std::function<std::unique_ptr<AutoplayBot>(AutoplayContext& context)>;

// The one place a bot registers itself (the app's content wiring does it at start-up). Header only,
// so a subsystem can name these types without linking the app.
class AutoplayHooks {
public:
    static void Register(AutoplayFactory factory) { Slot() = std::move(factory); }
    static bool IsRegistered() { return static_cast<bool>(Slot()); }
    // Nothing when no bot is registered.
    static std::unique_ptr<AutoplayBot> Start(AutoplayContext& context) {
        return Slot() ? Slot()(context) : nullptr;
    }

private:
    static AutoplayFactory& Slot() {
        static AutoplayFactory factory;
        return factory;
    }
};

}  // namespace tools::autoplay
