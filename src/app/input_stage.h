#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/keyboard_play.h"
#include "engine/input/input_script.h"
#include "engine/input/pointer_target.h"
#include "engine/loop/frame_stage.h"
#include "engine/platform/quit_request.h"
#include "engine/render/portrait_area.h"
#include "engine/window/platform_event.h"

namespace engine {
class Window;
}

namespace tools::autoplay {
class AutoplayBot;
}

namespace app {

// The first stage of every frame: the autoplay bot, then the input script's events that game time
// has reached, then what the window reports. Pointers from all three go to the same target (the
// UI's input routing); escape is the back key; focus loss and minimising pause the app; closing the
// window, or a scripted quit, asks the app to quit.
class InputStage : public engine::FrameStage {
public:
    InputStage(engine::Window& window, engine::PointerTarget& pointer, engine::QuitRequest& quit);

    void SetScript(engine::InputScript script) { script_ = engine::InputScriptPlayer(std::move(script)); }
    void SetBot(tools::autoplay::AutoplayBot* bot) { bot_ = bot; }
    // Told the drawable size and the portrait area in it at the start of every frame, before any
    // input (the UI and the world's render stage lay out for the area, the renderer places it).
    using ScreenSizeListener = std::function<void(glm::ivec2 window, const engine::PortraitArea& area)>;
    void SetScreenSizeListener(ScreenSizeListener listener) { screenSizeListener_ = std::move(listener); }

    void OnInput(engine::Engine& engine) override;

    // Canvas units of the input script (origin bottom-left, y up) to screen pixels of the portrait
    // area, y up, as the UI's canvas scaler maps them.
    glm::vec2 CanvasToScreen(glm::vec2 canvasUnits) const;

private:
    void Apply(engine::Engine& engine, const engine::ScriptedInput& input);
    void Apply(engine::Engine& engine, const engine::PlatformEvent& event);
    void SetPaused(engine::Engine& engine, bool paused, std::string_view why);
    void SendPointer(engine::PointerAction action, int pointerId, glm::vec2 screenPosition);

    engine::Window& window_;
    engine::PointerTarget& pointer_;
    engine::QuitRequest& quit_;
    engine::InputScriptPlayer script_;
    tools::autoplay::AutoplayBot* bot_ = nullptr;
    ScreenSizeListener screenSizeListener_;
    engine::PortraitArea area_;
    std::vector<engine::PlatformEvent> events_;
    KeyboardPlay keyboard_;
};

}  // namespace app
