#pragma once

#include <functional>
#include <string>

#include "engine/platform/system_language.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
namespace core {
struct Settings;
}  // namespace core

namespace services {

class PopupZelGoogleFamiliesPolicy;

// Object names of the question, for taps by name.
inline constexpr const char* AGE_FIELD = "AgeField";
inline constexpr const char* AGE_ACCEPT_BUTTON = "AgeAcceptButton";
inline constexpr const char* AGE_PRIVACY_LINK = "AgePrivacyLink";
inline constexpr const char* AGE_TERMS_LINK = "AgeTermsLink";

// Builds the age gate's pop-up on a canvas of its own, above the game's popups and below the
// loading screens, as a new root object of the engine's active scene (the gate moves itself to the
// objects that survive scene loads): a dimmed backdrop and a card with the prompt, a digits-only
// age field, the description, the two policy links and the accept button. The question is hidden
// until the gate asks it.
PopupZelGoogleFamiliesPolicy& BuildAgeGatePopup(engine::Engine& engine);

// The gate as this build sets it up: the policy service address, the studio and app ids and the two
// policy addresses from the settings, the CJK fonts of the localisation, the device's language, and
// the one thing its passing does here: it lets go of the level's touches, held by a screen-wide
// catcher from start-up until then, so no run starts under the question or before the answer.
PopupZelGoogleFamiliesPolicy& StartAgeGate(engine::Engine& engine, const core::Settings& settings,
                                           std::function<engine::SystemLanguage()> systemLanguage);

}  // namespace services
