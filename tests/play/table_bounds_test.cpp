#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "play/play_fixture.h"

namespace play {
namespace {

using nlohmann::json;

class TableBounds : public PlayTest {
protected:
    // A copy of the assets with one table changed in place.
    std::filesystem::path AssetsWith(const std::string& table, const std::function<void(json&)>& change) {
        const std::filesystem::path assets = CopyAssets();
        const std::filesystem::path file = assets / "data" / table;
        json root = json::parse(std::ifstream(file));
        change(root);
        WriteFile(file, root.dump());
        return assets;
    }
};

json Map(int width, int height, int cell) {
    return json{
        {"width", width}, {"height", height}, {"data", std::vector<int>(size_t(width) * height, cell)}};
}

RunSettings Bare() {
    RunSettings settings;
    settings.quitAfter.reset();
    settings.trace = false;
    settings.dataDir = false;
    return settings;
}

// Sizes no table may hold stop start-up and --check-levels alike, naming the file, the row and the
// field, instead of building a level that never draws a frame or runs out of memory.
TEST_F(TableBounds, ATablePastWhatTheGameCanBuildStopsStartUpAndTheCheck) {
    struct Case {
        std::string table;
        std::function<void(json&)> change;
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases = {
        {"StageDB.json", [](json& t) { t["dataArray"][0]["size"] = 100000; }, {"row 0 field \"size\""}},
        {"StageDB.json",
         [](json& t) { t["dataArray"][2]["maxsidelength"] = 2147483647; },
         {"row 2 field \"maxsidelength\""}},
        // Each field within its bound, the track they make together is not.
        {"StageDB.json",
         [](json& t) {
             t["dataArray"][1]["size"] = 64;
             t["dataArray"][1]["maxsidelength"] = 128;
         },
         {"row 1 field \"maxsidelength\"", "tiles"}},
        {"ObstacleMapDB.json",
         [](json& t) { t["dataArray"][3] = Map(300, 300, 1); },
         {"ObstacleMapDB.json row 3 field \"data\""}},
        {"ObstacleMapDB.json",
         [](json& t) { t["dataArray"][0] = Map(25, 2, 1); },
         {"ObstacleMapDB.json row 0 field \"width\""}},
        // Twelve full 24 x 24 walls are each fine, but a shipped stage row can then lay too many blocks.
        {"ObstacleMapDB.json",
         [](json& t) {
             for (int i = 0; i < 12; ++i) t["dataArray"][i] = Map(24, 24, 1);
         },
         {"StageDB.json row", "field \"size\"", "blocks"}},
        {"ObstacleDB.json",
         [](json& t) { t["dataArray"][0]["pattern"] = std::vector<int>(65, 1); },
         {"ObstacleDB.json row 0 field \"pattern\""}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path assets = AssetsWith(c.table, c.change);
        const GameResult start = RunGame({"--assets", assets.string()});
        const GameResult check = RunGame({"--check-levels", "--assets", assets.string()}, Bare());
        for (const GameResult* run : {&start, &check}) {
            EXPECT_EQ(run->exitCode, 1) << c.mentions[0] << "\n" << run->Describe();
            EXPECT_FALSE(run->timedOut);
            for (const std::string& mention : c.mentions)
                EXPECT_NE((run->out + run->err).find(mention), std::string::npos) << mention << "\n"
                                                                                  << run->Describe();
        }
        EXPECT_TRUE(start.Scenes("load").empty());
    }
}

TEST_F(TableBounds, GatheringLeavesOutAMapPastTheEditorsSize) {
    const std::filesystem::path maps = Path("maps");
    std::filesystem::create_directories(maps);
    WriteFile(maps / "wide.json", Map(30, 3, 1).dump());
    WriteFile(maps / "huge.json", Map(200, 200, 0).dump());  // past the size of a map file
    WriteFile(maps / "fine.json", Map(24, 24, 1).dump());
    const GameResult run = RunGame({"--gather-maps", maps.string()}, Bare());
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("left out wide.json field \"width\": 30 is more than 24"), std::string::npos)
        << run.Describe();
    EXPECT_NE(run.err.find("left out huge.json: is "), std::string::npos) << run.Describe();
    const json table = json::parse(run.out);
    EXPECT_EQ(table["dataArray"].size(), 13u);  // the twelve maps and the one that fits
}

}  // namespace
}  // namespace play
