#pragma once

#include <filesystem>

namespace engine {
class Engine;
}  // namespace engine
namespace core {
struct Settings;
}  // namespace core

namespace services {

// Sets the promotion up from the build's settings (PromotionServerURL, ZelCrossPromotionAppID) and,
// when the service has an address, places the component that asks it at start-up, kept across scene
// loads. `dataFolder` holds the pictures between runs; empty keeps them for this run only. With no
// address nothing is asked and every placement stays hidden.
void StartPromotion(engine::Engine& engine, const core::Settings& settings,
                    const std::filesystem::path& dataFolder);

}  // namespace services
