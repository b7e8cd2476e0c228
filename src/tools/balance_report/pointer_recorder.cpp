/*
 * Records pointer samples on their way to another target and turns them into a text script with
 * one JSON object per line. Send stamps and stores each sample before forwarding it;
 * WriteInputScript formats such a list, and SaveInputScript puts that text in a file.
 */
#include "tools/balance_report/pointer_recorder.h"

#include <cstdio>
#include <fstream>

namespace tools::balance_report {

PointerRecorder::PointerRecorder(engine::PointerTarget& target, std::function<double()> runningTime,
                                 std::function<glm::vec2(glm::vec2)> screenToCanvas)
    : target_(target), runningTime_(std::move(runningTime)), screenToCanvas_(std::move(screenToCanvas)) {}

void PointerRecorder::Send(const engine::PointerInput& sample) {
    engine::ScriptedInput line;
    // A sample at 1.00 s is stamped 0.99; one in the first 0.01 s goes negative here and is
    // written as 0 by WriteInputScript.
    line.t = runningTime_() - SCRIPT_TIME_LEAD;
    switch (sample.action) {
        case engine::PointerAction::Down:
            line.type = engine::ScriptedInputType::Down;
            break;
        case engine::PointerAction::Move:
            line.type = engine::ScriptedInputType::Move;
            break;
        case engine::PointerAction::Up:
            line.type = engine::ScriptedInputType::Up;
            break;
    }
    // Only the stored copy is converted; the target still gets the sample's own screen position.
    line.position = screenToCanvas_(sample.position);
    recorded_.push_back(line);
    target_.Send(sample);
}

std::string WriteInputScript(const std::vector<engine::ScriptedInput>& events) {
    std::string text;
    char buffer[160];
    for (const engine::ScriptedInput& event : events) {
        // %.17g of a float widened to double is its exact value, so the script reads back the same bits.
        std::snprintf(buffer, sizeof buffer, "{\"t\": %.17g, \"type\": \"%s\", \"x\": %.17g, \"y\": %.17g}\n",
                      event.t < 0.0 ? 0.0 : event.t,
                      std::string(engine::ScriptedInputTypeName(event.type)).c_str(),
                      static_cast<double>(event.position.x), static_cast<double>(event.position.y));
        text += buffer;
    }
    return text;
}

engine::Result<void> SaveInputScript(const std::vector<engine::ScriptedInput>& events,
                                     const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << WriteInputScript(events);
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    out.close();
    if (!out) return engine::Error{"cannot write " + file.string()};
    return {};
}

}  // namespace tools::balance_report
