#pragma once

#include <memory>

namespace engine {
struct PlatformServices;
}

namespace core {

class PlatformConnectionParts;
struct Settings;

// Points the core services at the platform's: preference store, settings (cipher key, attribution
// key, application id, store page, game server, cross-promotion key), data and text assets, device
// id, language and advertising id, URL opening, vibration and the device clock. Everything else
// (sound player, ad calls, UI input, shader warm-up, app events) stays for the app to connect.
// While it lives the core only observes the platform services, so it must go before them; going,
// it puts the headless defaults back.
class PlatformConnection {
public:
    PlatformConnection(engine::PlatformServices& platform, const Settings& settings);
    ~PlatformConnection();
    PlatformConnection(const PlatformConnection&) = delete;
    PlatformConnection& operator=(const PlatformConnection&) = delete;

private:
    std::unique_ptr<PlatformConnectionParts> parts_;
};

}  // namespace core
