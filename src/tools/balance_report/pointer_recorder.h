#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/result.h"
#include "engine/input/input_script.h"
#include "engine/input/pointer_target.h"

namespace tools::balance_report {

// Passes the pointer stream on unchanged and keeps every press, move and release as a line of an
// input script, so the same touches can be played again with --input (or played later).
class PointerRecorder : public engine::PointerTarget {
public:
    // `runningTime` is the app's running time, the clock input scripts count; `screenToCanvas` maps
    // screen pixels to the script's canvas units.
    PointerRecorder(engine::PointerTarget& target, std::function<double()> runningTime,
                    std::function<glm::vec2(glm::vec2)> screenToCanvas);

    void Send(const engine::PointerInput& sample) override;
    std::optional<glm::vec2> CentreOf(std::string_view objectName) const override {
        return target_.CentreOf(objectName);
    }
    void SendText(std::string_view utf8) override { target_.SendText(utf8); }
    void SendTextKey(engine::TextEditKey key) override { target_.SendTextKey(key); }
    bool WantsTextInput() const override { return target_.WantsTextInput(); }

    const std::vector<engine::ScriptedInput>& Recorded() const { return recorded_; }

private:
    engine::PointerTarget& target_;
    std::function<double()> runningTime_;
    std::function<glm::vec2(glm::vec2)> screenToCanvas_;
    std::vector<engine::ScriptedInput> recorded_;
};

// Half a frame of the headless clock: a line is written this much before the frame it happened in,
// so that it falls due in that frame and not the one before, whatever the rounding of the clock.
inline constexpr double SCRIPT_TIME_LEAD = 0.01;

// Input script text for pointer lines, exact to the bit: times and positions with every digit.
std::string WriteInputScript(const std::vector<engine::ScriptedInput>& events);
engine::Result<void> SaveInputScript(const std::vector<engine::ScriptedInput>& events,
                                     const std::filesystem::path& file);

}  // namespace tools::balance_report
