/*
 * Drives the game's editor scene with scripted taps and checks the JSON maps it leaves on disk,
 * the trace it writes and its exit code. A test lists the objects to tap; the names become a timed
 * JSONL script, the game runs over that script with its output pointed at the test's own maps
 * folder, and the saved file is read back after the run has ended. Map data is compared as one
 * flat list, row after row, so in a grid 3 wide tile 3 is the first cell of the second row.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "play/play_fixture.h"
#include "tools/editor/obstacle_map_file.h"
#include "track/table_loader.h"

namespace play {
namespace {

// Taps by object name, in order, `spacing` game seconds apart from `start`; a name of "" is a pause.
std::string TapScript(const std::vector<std::string>& targets, double start = 0.2, double spacing = 0.04) {
    std::ostringstream script;
    double t = start;
    for (const std::string& target : targets) {
        // Names go into the JSON as they are, so a target must hold no quote or backslash.
        if (!target.empty())
            script << R"({"t": )" << t << R"(, "type": "tap", "target": ")" << target << "\"}\n";
        // Time moves on even when no line was written, which is what makes an empty name a pause:
        // {"A", "", "B"} puts A at 0.2 and B at 0.28.
        t += spacing;
    }
    return script.str();
}

// `times` must not be negative: the cast would turn it into an enormous length.
std::vector<std::string> Repeat(const std::string& target, int times) {
    return std::vector<std::string>(static_cast<size_t>(times), target);
}

// Grows its own copy of `first`, so the result of Repeat can be passed straight in and a caller's
// list stays as it was.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// A file that cannot be opened reads as an empty string, not as an error; the caller notices it
// when the comparison or the parse fails.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Editor : public PlayTest {
protected:
    // Only a path: a test may leave the folder missing, fill it, or put a plain file in its place
    // before the run.
    std::filesystem::path Maps() const { return Path("maps"); }

    // Runs the editor over the taps; every tap must find its object.
    GameResult RunEditor(const std::vector<std::string>& taps, double quitAfter = 1.5,
                         std::vector<std::string> extra = {}) {
        // The counter gives each run of a test its own script, from taps1.jsonl on, so a later run
        // does not overwrite an earlier one's.
        const std::filesystem::path script = Path("taps" + std::to_string(++scripts_) + ".jsonl");
        WriteFile(script, TapScript(taps));
        RunSettings settings;
        // The run has to outlast its last tap: n taps end at 0.2 + 0.04 * (n - 1) seconds. Longer
        // scripts need a larger quitAfter.
        settings.quitAfter = quitAfter;
        std::vector<std::string> arguments{"--scene",       "editor",  "--editor-out",
                                           Maps().string(), "--input", script.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        GameResult run = RunGame(arguments, settings);
        // An EXPECT, because gtest's ASSERT macros need a function that returns void; a missed tap
        // is recorded and the run still goes back to the test.
        EXPECT_EQ(run.err.find("to tap"), std::string::npos) << run.err;
        return run;
    }

    // Lists every entry of the folder whatever its extension, so a leftover temporary file counts
    // as well.
    std::vector<std::filesystem::path> SavedFiles() const {
        std::vector<std::filesystem::path> files;
        // directory_iterator throws on a missing folder; here that simply means nothing was saved.
        if (!std::filesystem::exists(Maps())) return files;
        for (const auto& entry : std::filesystem::directory_iterator(Maps())) files.push_back(entry.path());
        // Directory order is unspecified, so sorting keeps the indices used by the tests stable.
        std::sort(files.begin(), files.end());
        return files;
    }

    // The one saved map, read back through the table's own row reader.
    track::ObstacleMapSheetData OnlySavedMap() {
        const auto files = SavedFiles();
        EXPECT_EQ(files.size(), 1u);
        // The size check above does not stop the test, so this keeps files[0] from reading past an
        // empty list.
        if (files.empty()) return {};
        auto row = track::ParseObstacleMapRow(ReadText(files[0]), files[0].filename().string());
        if (row) return *row;
        // A 0 x 0 map is no table row; read it by hand.
        const auto json = nlohmann::json::parse(ReadText(files[0]));
        track::ObstacleMapSheetData map;
        // at() throws on a missing field, which gtest reports as a failure of the test.
        map.width = json.at("width").get<int32_t>();
        map.height = json.at("height").get<int32_t>();
        *map.data = json.at("data").get<std::vector<int32_t>>();
        return map;
    }

    int scripts_ = 0;
};

TEST_F(Editor, AnEmptyGridSavesAZeroByZeroMapWhoseNameIsLogged) {
    // The minus buttons stop at 0.
    const GameResult run = RunEditor({"WidthMinus", "HeightMinus", "SaveButton"});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // The save tap falls at 0.28 s, still in the clock's first second, so the time in the name
    // stays 000000.
    const auto files = SavedFiles();
    ASSERT_EQ(files.size(), 1u);
    // The headless clock starts at 2026-01-01 00:00:00.
    EXPECT_EQ(files[0].filename(), "obs01012026000000.json");
    // ordered_json keeps the keys as they stand in the file, so the comparison also fixes the
    // order of the fields.
    const auto saved = nlohmann::ordered_json::parse(ReadText(files[0]));
    EXPECT_EQ(saved.dump(), R"({"width":0,"height":0,"data":[]})");
    bool logged = false;
    for (const auto& line : run.OfKind("log")) {
        logged |= line.value("message", "") == "saved obstacle map 0 x 0 as " + files[0].filename().string();
    }
    EXPECT_TRUE(logged) << run.traceText;
}

TEST_F(Editor, ASaveThatCannotBeWrittenIsReportedAndTheEditorGoesOn) {
    // The output "folder" is a file: nothing can be made inside it.
    WriteFile(Maps(), "in the way");
    const GameResult run = RunEditor({"WidthPlus", "HeightPlus", "SaveButton", "EditorTile0", "SaveButton"});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    int errors = 0;
    for (const auto& line : run.OfKind("log")) {
        if (line.value("level", "") == "error" &&
            line.value("message", "").starts_with("cannot save the obstacle map: cannot make the folder"))
            ++errors;
    }
    // One error for each SaveButton: the second shows that the editor still took taps after the
    // first failure.
    EXPECT_EQ(errors, 2) << run.traceText;
    EXPECT_EQ(ReadText(Maps()), "in the way");
}

TEST_F(Editor, SizesStopAtTheTilePool) {
    // Two taps more than the 24 columns expected below. The 28 taps end at 1.28 s, hence the
    // longer run.
    const GameResult run = RunEditor(Then(Repeat("WidthPlus", 26), {"HeightPlus", "SaveButton"}), 2.0);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const track::ObstacleMapSheetData map = OnlySavedMap();
    EXPECT_EQ(map.width, 24);
    EXPECT_EQ(map.height, 1);
    EXPECT_EQ(*map.data, std::vector<int32_t>(24, 0));
}

TEST_F(Editor, MarkedTilesHiddenByAShrinkingGridComeBackMarked) {
    // A 3 x 2 grid with the bottom row drawn; the grid loses that row and gets it back.
    const auto taps =
        Then(Repeat("WidthPlus", 3), {"HeightPlus", "HeightPlus", "EditorTile3", "EditorTile5", "EditorTile5",
                                      "HeightMinus", "HeightPlus", "SaveButton"});
    const GameResult run = RunEditor(taps);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // Tile 5 is row 1, column 2 (1 * 3 + 2). HeightMinus hides tiles 3 to 5, and HeightPlus must
    // show them with their marks kept.
    const track::ObstacleMapSheetData map = OnlySavedMap();
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 2);
    // Pressed twice, tile 5 is still simply marked.
    EXPECT_EQ(*map.data, (std::vector<int32_t>{0, 0, 0, 1, 0, 1}));
}

TEST_F(Editor, TwoSavesInOneSecondWriteOneFileHoldingTheLaterDrawing) {
    // The saves come at 0.32 s and 0.40 s, so both get the same file name and the second replaces
    // the first.
    const auto taps = Then(Repeat("WidthPlus", 2), {"HeightPlus", "SaveButton", "EditorTile1", "SaveButton"});
    const GameResult run = RunEditor(taps);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const track::ObstacleMapSheetData map = OnlySavedMap();
    EXPECT_EQ(*map.data, (std::vector<int32_t>{0, 1}));
    // The temporary file of the write is gone.
    EXPECT_EQ(SavedFiles().size(), 1u);
}

TEST_F(Editor, AHeldPointerPaintsEveryTileItCrossesAndAHoveringOneNone) {
    // A 3 x 2 grid; a press on tile 0 dragged over the top row, then a hover over the bottom row.
    RunSettings settings;
    settings.quitAfter = 1.0;
    // Calls RunGame directly because a drag cannot be written as a list of tap names.
    const GameResult run = RunGame({"--scene", "editor", "--editor-out", Maps().string(), "--input",
                                    Script("editor_drag_paint.jsonl").string()},
                                   settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(*OnlySavedMap().data, (std::vector<int32_t>{1, 1, 1, 0, 0, 0}));
}

TEST_F(Editor, ClearEmptiesEveryTileShownOrHidden) {
    const auto taps =
        Then(Repeat("WidthPlus", 2), {"HeightPlus", "HeightPlus", "EditorTile0", "EditorTile3", "HeightMinus",
                                      "ClearButton", "HeightPlus", "SaveButton"});
    const GameResult run = RunEditor(taps);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // The 2 x 2 grid hides tiles 2 and 3 while it is cleared. Had the button reached only the
    // visible tiles, this would be {0, 0, 0, 1}.
    EXPECT_EQ(*OnlySavedMap().data, (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(Editor, AMapOfTheTableOpensForEditingAndSavesBackAsTheSameRow) {
    const GameResult run = RunEditor({"SaveButton"}, 1.0, {"--editor-load", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const auto table = track::ParseObstacleMapSheet(
        ReadText(std::filesystem::path(VELLOWAY_SOURCE_ASSETS) / "data" / "ObstacleMapDB.json"));
    ASSERT_TRUE(table) << table.error();
    const track::ObstacleMapSheetData saved = OnlySavedMap();
    // --editor-load counts maps from 1, so map 5 is index 4.
    const track::ObstacleMapSheetData& row = table->dataArray[4];
    EXPECT_EQ(saved.width, row.width);
    EXPECT_EQ(saved.height, row.height);
    EXPECT_EQ(*saved.data, *row.data);

    RunSettings settings;
    settings.quitAfter = 0.5;
    // A number past the end of the table stops the run with exit code 1 and a message giving the
    // valid range.
    const GameResult missing = RunGame({"--scene", "editor", "--editor-load", "99"}, settings);
    EXPECT_EQ(missing.exitCode, 1) << missing.Describe();
    EXPECT_NE(missing.err.find("--editor-load 99: ObstacleMapDB has maps 1 to"), std::string::npos)
        << missing.err;
}

TEST_F(Editor, TheLevelButtonsMoveTheSavedLevelAndTheCaptionFollows) {
    const GameResult run = RunEditor({"LevelUp", "LevelUp", "LevelDown", "LevelDown", "LevelDown"});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    int updates = 0;
    for (const auto& line : run.OfKind("event")) {
        if (line.value("type", "") == "UPDATE_LEVEL_UI") {
            EXPECT_EQ(line.value("sender", ""), "TempLevelSet");
            ++updates;
        }
    }
    // One update for each of the five taps, including the third LevelDown, which asks for a level
    // below the starting one.
    EXPECT_EQ(updates, 5);
}

TEST_F(Editor, GatheringPrintsTheTableWithTheGoodFilesAndNamesTheBrokenOne) {
    std::filesystem::create_directories(Maps());
    WriteFile(Maps() / "obs01012026000001.json", R"({"width": 2, "height": 1, "data": [1, 0]})");
    // Three cells for a 2 x 1 map: this is the file the error has to name.
    WriteFile(Maps() / "obs01012026000002.json", R"({"width": 2, "height": 1, "data": [1, 0, 1]})");
    WriteFile(Maps() / "notes.txt", "not a map");
    RunSettings settings;
    settings.headless = false;
    settings.seed.reset();
    // Without a quit time the run has to end by itself once the table is printed.
    settings.quitAfter.reset();
    settings.trace = false;
    settings.dataDir = false;
    const GameResult run = RunGame({"--gather-maps", Maps().string()}, settings);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("obs01012026000002.json field \"data\": has 3 cells, width x height is 2"),
              std::string::npos)
        << run.err;

    // All of standard output is parsed, so it may hold nothing but the table.
    auto gathered = track::ParseObstacleMapSheet(run.out);
    ASSERT_TRUE(gathered) << gathered.error() << "\n" << run.out;
    const auto shipped = track::ParseObstacleMapSheet(
        ReadText(std::filesystem::path(VELLOWAY_SOURCE_ASSETS) / "data" / "ObstacleMapDB.json"));
    ASSERT_TRUE(shipped);
    // One row more than shipped: the good file is added, while the broken map and notes.txt are
    // left out. The shipped rows come first and the new one last.
    ASSERT_EQ(gathered->dataArray.size(), shipped->dataArray.size() + 1);
    EXPECT_EQ(gathered->SheetName, shipped->SheetName);
    EXPECT_EQ(*gathered->dataArray.front().data, *shipped->dataArray.front().data);
    EXPECT_EQ(*gathered->dataArray.back().data, (std::vector<int32_t>{1, 0}));
}

}  // namespace
}  // namespace play
