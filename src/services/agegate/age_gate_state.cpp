/*
 * Turns the gate's static flags and stored age into one line of text, then asks the live gate
 * object, if there is one, whether it is still waiting.
 */
#include "services/agegate/age_gate_state.h"

#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "services/agegate/popup_zel_google_families_policy.h"

namespace services {

std::string DescribeAgeGate() {
    using Gate = PopupZelGoogleFamiliesPolicy;
    std::string text;
    // Shutdown is tested first and hides the other outcomes, including any known age.
    if (Gate::ShutDown) {
        text = "every player a child";
    } else if (Gate::ShowPopup) {
        text = Gate::Age() > 0 ? "age asked  \xC2\xB7  " + std::to_string(Gate::Age())
                               : "age asked  \xC2\xB7  none yet";
    } else {
        text = Gate::Age() > 0 ? "no question  \xC2\xB7  stored age " + std::to_string(Gate::Age())
                               : "no question asked";
    }
    // The flags can be read without an engine; finding the gate object cannot. With the popup
    // requested, age 12 and the question open, the line reads "age asked · 12 · waiting for the
    // player".
    if (engine::Engine::HasCurrent()) {
        if (const Gate* gate = engine::Engine::Current().Scenes().FindObjectOfType<Gate>();
            gate && gate->IsAsking())
            text += "  \xC2\xB7  waiting for the player";
    }
    return text;
}

}  // namespace services
