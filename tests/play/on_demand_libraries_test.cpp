#include <string>
#include <vector>

#include "play/play_fixture.h"

namespace play {
namespace {

// The loader's own account of every library it maps, written to the run's stderr.
RunSettings WithLoaderLog() {
    RunSettings settings;
    settings.environment["LD_DEBUG"] = "files";
    return settings;
}

bool Mapped(const GameResult& run, const std::string& soname) {
    return run.err.find("file=" + soname) != std::string::npos;
}

class OnDemandLibraries : public PlayTest {};

// Offline and headless, nothing is requested, heard or encoded and no local server runs: the
// network stack, OpenSSL, the mixer with its decoders, the image codecs and the service host
// with its HTTP server stay out of the process.
TEST_F(OnDemandLibraries, AnOfflineHeadlessRunMapsNoneOfThem) {
    const GameResult run = RunGame({"--input", Script("drag_session.jsonl").string()}, WithLoaderLog());
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    ASSERT_TRUE(Mapped(run, "libSDL2-2.0.so.0")) << "the loader log is missing: " << run.Describe();
    for (const std::string soname :
         {"libcurl.so.4", "libcrypto.so.3", "libSDL2_mixer-2.0.so.0", "libSDL2_image-2.0.so.0",
          "libcpp-httplib.so.0.11", "velloway-service-host.so"}) {
        EXPECT_FALSE(Mapped(run, soname)) << soname;
    }
}

// Each is loaded by the first use that needs it, and that use works: a screenshot is encoded,
// requests reach the local services.
TEST_F(OnDemandLibraries, TheFirstUseLoadsTheLibraryItNeeds) {
    const std::string shot = Path("shot.png").string();
    const GameResult pictured = RunGame({"--screenshot", shot, "--at", "1"}, WithLoaderLog());
    ASSERT_EQ(pictured.exitCode, 0) << pictured.Describe();
    EXPECT_TRUE(Mapped(pictured, "libSDL2_image-2.0.so.0"));
    EXPECT_TRUE(std::filesystem::file_size(shot) > 0);

    const GameResult online = RunGame({"--local-services"}, WithLoaderLog());
    ASSERT_EQ(online.exitCode, 0) << online.Describe();
    EXPECT_TRUE(Mapped(online, "libcurl.so.4"));
    EXPECT_NE(online.err.find("velloway-service-host.so"), std::string::npos)
        << "the host's module was not loaded";
    EXPECT_FALSE(online.OfKind("http_done").empty()) << online.Describe();
}

}  // namespace
}  // namespace play
