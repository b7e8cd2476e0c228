#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/net/http_client.h"
#include "engine/net/http_stage.h"
#include "engine/trace/trace_writer.h"
#include "tools/service_host/service_host.h"

namespace services_test {

// The real service host on a loopback port, an engine whose frames poll a real HTTP client, and
// fresh core services: what the game's service code meets at run time, with no window.
class LoopbackServices : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::filesystem::temp_directory_path() / ("velloway-services-" + std::to_string(::getpid()));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    void SetUp() override {
        core::ResetServices();
        tools::ServiceHostOptions options;
        options.dataDir = folder;
        auto started = tools::ServiceHost::Start(options);
        ASSERT_TRUE(started.ok()) << started.error();
        host = std::move(*started);
        host->Requests().Clear();
        trace.OpenSink([this](std::string_view line) { traceLines.emplace_back(line); });
        client = std::make_unique<engine::HttpClient>(engine::HttpClientSettings{}, &trace);
        engine = std::make_unique<engine::Engine>();
        stage = std::make_unique<engine::HttpStage>(*client);
        engine->AddStage(*stage);
        engine->SetHttpClient(client.get());
        core::Services().gameSettings.GameServerURL = host->Address() + tools::ServiceHost::GAME_SERVER_PATH;
    }

    void TearDown() override {
        engine->SetHttpClient(nullptr);
        stage.reset();
        engine.reset();
        client.reset();
        host.reset();
        core::ResetServices();
    }

    // Runs frames (waiting for the network between them) until `done` holds; bounded in frames
    // and so in time.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine->Frame();
            client->WaitForActivity(std::chrono::milliseconds(10));
        }
        return done();
    }
    // A few frames (so that new objects start their work), frames until nothing is in flight,
    // then a few more so that waiting sequences resume.
    void Settle() {
        engine->RunFrames(2);
        RunUntil([this] { return client->PendingCount() == 0; });
        engine->RunFrames(3);
    }

    static inline std::filesystem::path folder;
    std::unique_ptr<tools::ServiceHost> host;
    engine::TraceWriter trace;
    std::vector<std::string> traceLines;
    std::unique_ptr<engine::HttpClient> client;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HttpStage> stage;
};

}  // namespace services_test
