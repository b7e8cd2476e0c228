/*
 * Sends messages through the global Log and looks at what its sinks receive: which levels reach
 * them, how secrets are masked, and how the file sink sets aside the log of the run before.
 */
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "platform_test_support.h"

using engine::Log;
using engine::LogLevel;

TEST(Log, SinksSeeTheirLevelsAndSecretsAreMasked) {
    std::vector<std::string> warnings;
    test_support::LogCapture all;
    engine::ScopedLogSink warningSink(
        LogLevel::Warning, [&](const engine::LogRecord& record) { warnings.emplace_back(record.message); });
    // The list of secrets is shared by the whole process, so the test empties it again below;
    // otherwise later tests would log under it.
    Log::SetSecrets({"Pw4Ghu8Rk2XcbeqvLMaYtnsJF"});
    Log::Debug("test", "quiet");
    Log::Error("prefs", "key Pw4Ghu8Rk2XcbeqvLMaYtnsJF rejected");
    Log::SetSecrets({});
    EXPECT_EQ(all.Lines(), (std::vector<std::string>{"debug test: quiet", "error prefs: key *** rejected"}));
    EXPECT_EQ(warnings, (std::vector<std::string>{"key *** rejected"}));
}

TEST(Log, TheFileSinkKeepsThePreviousRunBesideIt) {
    test_support::TempFolder folder;
    const auto file = folder / "velloway.log";
    test_support::WriteFile(file, "last run\n");
    test_support::LogCapture quiet;
    {
        auto sink = Log::AddFileSink(file);
        ASSERT_TRUE(sink.ok()) << sink.error();
        engine::ScopedLogSink scoped(*sink);
        Log::Info("app", "started");
    }
    // The sink must move the old file aside when it is added, before "started" is written.
    EXPECT_EQ(test_support::ReadFile(folder / "velloway.log.old"), "last run\n");
    EXPECT_NE(test_support::ReadFile(file).find("info [app] started"), std::string::npos);
}
