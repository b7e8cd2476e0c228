#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/net/http_client.h"
#include "engine/net/http_stage.h"
#include "engine/platform/platform_test_support.h"
#include "tools/service_host/service_host.h"

// The project's service host on a free loopback port, with its store in a folder of the test's own.
class LoopbackServices {
public:
    explicit LoopbackServices(tools::ServiceFaults faults = {}) {
        tools::ServiceHostOptions options;
        options.dataDir = folder_.Path();
        options.faults = faults;
        auto started = tools::ServiceHost::Start(std::move(options));
        if (!started) {
            ADD_FAILURE() << "the service host did not start: " << started.error();
            return;
        }
        host_ = std::move(*started);
    }

    tools::ServiceHost& Host() { return *host_; }
    // The host's address followed by `path`.
    std::string Url(const std::string& path) const { return host_ ? host_->Address() + path : std::string(); }

private:
    test_support::TempFolder folder_;
    std::unique_ptr<tools::ServiceHost> host_;
};

// The game's HTTP client polled by the engine's frames, as the app connects it.
class EngineNetwork {
public:
    explicit EngineNetwork(engine::Engine& engine) : engine_(engine), stage_(client_) {
        engine_.AddStage(stage_);
        engine_.SetHttpClient(&client_);
    }
    ~EngineNetwork() { engine_.SetHttpClient(nullptr); }
    EngineNetwork(const EngineNetwork&) = delete;
    EngineNetwork& operator=(const EngineNetwork&) = delete;

    engine::HttpClient& Client() { return client_; }

    // Runs frames until `done` holds or `seconds` of wall time have passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine_.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    engine::Engine& engine_;
    engine::HttpClient client_;
    engine::HttpStage stage_;
};
