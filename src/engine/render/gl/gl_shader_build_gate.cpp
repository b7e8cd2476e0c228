#include "engine/render/gl/gl_shader_build_gate.h"

namespace engine::gl {

void ShaderBuildGate::BeginFrame() {
    frameStart_ = Clock::now();
    holding_ = false;
    firstDraws_ = 0;
}

bool ShaderBuildGate::AllowsFirstDraw() {
    if (holding_) return false;
    if (budgetMilliseconds_ > 0.0 && heldInARow_ < kMostHeldInARow) {
        const double drawn = std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count();
        holding_ = drawn > budgetMilliseconds_;
        if (holding_) return false;
    }
    ++firstDraws_;
    return true;
}

bool ShaderBuildGate::EndFrame() {
    heldInARow_ = holding_ ? heldInARow_ + 1 : 0;
    return holding_;
}

}  // namespace engine::gl
