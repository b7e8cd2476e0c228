/*
 * Starts the local services through their loadable module, sends one GET to the address they
 * report, and checks that it was answered and recorded.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/net/http_client.h"
#include "tools/local_services.h"

namespace {

using namespace std::chrono_literals;

// The module the game loads for --local-services, found from this test program one folder below
// the game, answers through the interface as the host linked into the game did.
TEST(LocalServicesModule, LoadsStartsAndRecordsWhatArrives) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velloway-module-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        tools::LocalServicesOptions options;
        options.dataDir = folder;
        auto started = tools::StartLocalServices(options);
        ASSERT_TRUE(started.ok()) << started.error();
        const tools::LocalServices& host = **started;
        // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
        // port free.
        ASSERT_EQ(host.Address().rfind("http://127.0.0.1:", 0), 0u) << host.Address();
        EXPECT_EQ(host.GameSettings().at("LogServerURL"), host.Address());
        EXPECT_EQ(host.RequestFile().parent_path(), folder);

        engine::HttpClient client;
        std::optional<engine::HttpResponse> answer;
        client.Send(engine::HttpRequest::Get(host.Address() + "/reachability"),
                    [&](const engine::HttpResponse& response) { answer = response; });
        // Waits at most 400 times 25 ms, about ten seconds, and stops once the callback has filled
        // the answer.
        for (int i = 0; i < 400 && !answer; ++i) client.WaitForActivity(25ms);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->status, 200);
        const auto kept = host.FindRequests("/reachability");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].method, "GET");
    }
    // Removed after the inner block, when the host and client that used the folder are gone.
    std::filesystem::remove_all(folder);
}

}  // namespace
