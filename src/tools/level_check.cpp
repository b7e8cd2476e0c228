/*
 * Loads the level tables, judges each obstacle map as a wall, then lays the chosen levels one
 * after another and prints a row of figures for each. Tables and common values are read once and
 * shared by all levels, while the random generator is seeded afresh per level, so a row does not
 * depend on where the range began. Verdicts are kept in map order because a laid tile names its
 * wall by map number. A broken table or an unbuildable level ends the run at once; an unfair wall
 * is counted and makes the exit code 1 after the last row.
 */
#include "tools/level_check.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <new>
#include <ostream>
#include <string>

#include "core/config/common_value.h"
#include "engine/base/random.h"
#include "engine/platform/assets.h"
#include "track/level_bounds.h"
#include "track/obstacle_table.h"
#include "track/recording_track_layer.h"
#include "track/section_builder.h"
#include "track/table_loader.h"
#include "track/track_generator.h"
#include "track/wall_fairness.h"

namespace tools {

namespace {

using namespace track;

// Values the tool assumes when the assets carry no common-value table.
constexpr float DEFAULT_JEWEL_PROP = 0.5f;
constexpr float DEFAULT_GROUND_INSERT_PROP = 0.15f;

// The two numbers steer the build; source is printed beside them, so that a reader of the report
// knows where they came from.
struct CommonValues {
    float jewelProp = DEFAULT_JEWEL_PROP;
    float groundInsertProp = DEFAULT_GROUND_INSERT_PROP;
    std::string source = "defaults";
};

// Reads the two keys the generator needs from the common-value asset. Without the file the defaults
// stand; a file that is there must be one the game itself would start with.
engine::Result<CommonValues> ReadCommonValues(const std::filesystem::path& assetsDir) {
    CommonValues values;
    const engine::DirectoryAssetSource assets(assetsDir);
    std::error_code missing;
    // The error_code overload does not throw: an asset that cannot be looked up counts as absent
    // and the defaults stand.
    if (!std::filesystem::exists(assets.DataPath("CommonValueDB"), missing)) {
        values.source = "defaults, no CommonValueDB.json";
        return values;
    }
    auto table = core::CommonValue::LoadPlayable(assets);
    if (!table) return engine::Error{table.error()};
    values.source = "CommonValueDB.json";
    values.jewelProp = table->GetCommonValue("jewelProp");
    values.groundInsertProp = table->GetCommonValue("groundInsertProp");
    return values;
}

// Joins the windows as signed ranges, such as "-1.00..+0.50, +1.00..+2.00". The separator depends
// on the text gathered so far, so the first window gets none, and a wall without windows reads
// "none".
std::string Window(const WallVerdict& verdict) {
    std::string text;
    char buffer[32];
    for (const ShapeWindow& window : verdict.windows) {
        std::snprintf(buffer, sizeof buffer, "%s%+.2f..%+.2f", text.empty() ? "" : ", ", window.from,
                      window.to);
        text += buffer;
    }
    return text.empty() ? "none" : text;
}

struct LevelRow {
    int tiles = 0;
    int sections = 0;
    int corners = 0;
    int walls = 0;
    int jewels = 0;
    bool booster = false;
    int changes = 0;
    // Measured as the difference of tile indexes: walls on tiles 10 and 14 are 4 apart.
    int tightest = 0;  // fewest tiles between two walls that share no shape; 0 when there is no change
    // Straight sections for which the obstacle table has no eligible row at this level and length.
    int fallbacks = 0;
    int unfair = 0;
    std::string shapes;
};

// Condenses one laid level into its printed row. The verdicts must stand in the order of the
// tables' obstacle maps, since they are looked up by map number. Each wall is compared with the
// wall just before it: with walls on tiles 10, 14 and 21 and no shape shared by either pair,
// changes becomes 2 and tightest becomes 4, the smaller of the gaps 4 and 7.
LevelRow Summarise(const TrackPlan& plan, const std::vector<Section>& sections, int32_t level,
                   const ObstacleTableData& tables, const std::vector<WallVerdict>& verdicts) {
    LevelRow row;
    row.tiles = static_cast<int>(plan.tiles.size());
    row.sections = static_cast<int>(sections.size());
    for (const Section& section : sections) {
        if (section.GetSectionType() == Section::TYPE::CORNER) ++row.corners;
        if (section.GetSectionType() == Section::TYPE::DEFAULT &&
            tables.EligibleRows(level, section.GetLength()).empty())
            ++row.fallbacks;
    }
    const WallVerdict* previous = nullptr;
    int previousTile = 0;
    for (size_t t = 0; t < plan.tiles.size(); ++t) {
        const PlannedTile& tile = plan.tiles[t];
        row.jewels += tile.money ? 1 : 0;
        row.booster |= tile.booster;
        // Obstacle numbers start at 1 and 0 means a tile without a wall, so this test must come
        // before the subtraction below, which would otherwise give an index of -1.
        if (tile.obstacle == 0) continue;
        const WallVerdict& verdict = verdicts[static_cast<size_t>(tile.obstacle - 1)];
        ++row.walls;
        if (verdict.demand == WallDemand::IMPASSABLE) ++row.unfair;
        if (!row.shapes.empty()) row.shapes += ' ';
        row.shapes += DemandLetter(verdict.demand);
        if (previous != nullptr && !ShareAShape(*previous, verdict)) {
            ++row.changes;
            const int gap = static_cast<int>(t) - previousTile;
            // Zero doubles as "no change yet", so the first gap is taken whatever its size.
            if (row.tightest == 0 || gap < row.tightest) row.tightest = gap;
        }
        // Moves on even when the two walls share a shape, as the comparison is between neighbours.
        // The pointer stays valid because the verdicts do not change during the loop.
        previous = &verdict;
        previousTile = static_cast<int>(t);
    }
    return row;
}

// Sections and recorded layer travel together because the summary needs both after the build has
// returned.
struct BuiltLevel {
    std::vector<Section> sections;
    RecordingTrackLayer layer;
};

// The level as the game builds it: the same section builder and generator, the same draws, every
// pool spawn recorded in order. Whatever escapes the build (memory that ran out, a broken rule) is
// this level's failure, and a build past the level limits is one too.
engine::Result<std::unique_ptr<BuiltLevel>> BuildLevel(const Stage& stage, int32_t level,
                                                       const ObstacleTableData& tables,
                                                       const CommonValues& common) {
    try {
        auto built = std::make_unique<BuiltLevel>();
        auto sections = SectionBuilder::CreateSections(stage, common.groundInsertProp);
        if (!sections) return engine::Error{sections.error()};
        built->sections = std::move(*sections);
        TrackGenerator generator(common.jewelProp);
        generator.GenerateGrounds(built->sections, level, tables, built->layer);
        const TrackPlan& plan = built->layer.Plan();
        // Wall blocks are counted from the recorded spawns by name prefix, which has to match the
        // text the recording layer writes for them.
        const auto blocks =
            std::count_if(plan.spawns.begin(), plan.spawns.end(),
                          [](const std::string& spawn) { return spawn.starts_with("ObstacleUnit@"); });
        // Both limits are inclusive: a level with exactly the allowed number of tiles and blocks
        // passes.
        if (static_cast<int64_t>(plan.tiles.size()) > MAX_LEVEL_TILES || blocks > MAX_LEVEL_BLOCKS)
            return engine::Error{std::to_string(plan.tiles.size()) + " tiles and " + std::to_string(blocks) +
                                 " wall blocks, more than a level may have (" +
                                 std::to_string(MAX_LEVEL_TILES) + " and " +
                                 std::to_string(MAX_LEVEL_BLOCKS) + ")"};
        return built;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so its handler has to stand first or this
        // message would never be reached.
        return engine::Error{"out of memory while building it"};
    } catch (const std::exception& failure) {
        return engine::Error{failure.what()};
    }
}

// Accepts text only if from_chars consumes all of it: "12" parses, while "12x", "+12", an empty
// text and a number too large for 64 bits fail. Negative numbers parse, so callers check the range
// themselves.
bool ParseInt(std::string_view text, int64_t& value) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The range and --seed may come in either order. A second range is refused, whereas a repeated
// --seed replaces the earlier one.
engine::Result<LevelCheckOptions> ParseLevelCheckArgs(const std::vector<std::string_view>& args) {
    LevelCheckOptions options;
    bool rangeSeen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--seed") {
            int64_t seed = 0;
            if (i + 1 >= args.size() || !ParseInt(args[i + 1], seed) || seed < 0)
                return engine::Error{"--check-levels: --seed needs a whole number of 0 or more"};
            options.seed = static_cast<uint64_t>(seed);
            // Steps over the seed's value, which the next turn would otherwise read as a level
            // range.
            ++i;
            continue;
        }
        if (rangeSeen)
            return engine::Error{"--check-levels: unexpected argument \"" + std::string(arg) + "\""};
        rangeSeen = true;
        const size_t dots = arg.find("..");
        int64_t first = 0;
        int64_t last = 0;
        // A single level fills both ends, so "5" means 5..5. In "3..7" the text on each side of
        // the dots must be a number, so "3.." and "..7" fail on their empty side.
        const bool ok = dots == std::string_view::npos
                            ? ParseInt(arg, first) && ParseInt(arg, last)
                            : ParseInt(arg.substr(0, dots), first) && ParseInt(arg.substr(dots + 2), last);
        // The upper bound also makes the casts to int32_t below lossless.
        if (!ok || first < 0 || last < first || last > 1000000)
            return engine::Error{"--check-levels: levels are FIRST..LAST with 0 <= FIRST <= LAST, not \"" +
                                 std::string(arg) + "\""};
        options.first = static_cast<int32_t>(first);
        options.last = static_cast<int32_t>(last);
    }
    return options;
}

// Leaves the two optional common values unset, so they are read from the assets.
int RunLevelCheck(const std::filesystem::path& assetsDir, int32_t first, int32_t last, uint64_t seed,
                  std::ostream& out) {
    LevelCheckOptions options;
    options.first = first;
    options.last = last;
    options.seed = seed;
    return RunLevelCheck(assetsDir, options, out);
}

int RunLevelCheck(const std::filesystem::path& assetsDir, const LevelCheckOptions& options,
                  std::ostream& out) {
    auto loaded = LoadLevelTables(assetsDir);
    if (!loaded) {
        out << "level tables broken: " << loaded.error() << "\n";
        return 1;
    }
    // The stage sheet is copied out, while the two obstacle tables are moved into Build on the
    // next line; from there on they are to be read through tables, not through loaded.
    const StageSheet stageDB = loaded->stageDB;
    auto built = ObstacleTableData::Build(std::move(loaded->obstacleMapDB), std::move(loaded->obstacleDB));
    if (!built) {
        out << "level tables broken: " << built.error() << "\n";
        return 1;
    }
    const ObstacleTableData& tables = *built;

    auto readCommon = ReadCommonValues(assetsDir);
    if (!readCommon) {
        out << "level tables broken: " << readCommon.error() << "\n";
        return 1;
    }
    CommonValues common = *readCommon;
    // Overrides come after the asset has been read, so a broken common-value file fails the run
    // even when both values are given.
    if (options.jewelProp) common.jewelProp = *options.jewelProp;
    if (options.groundInsertProp) common.groundInsertProp = *options.groundInsertProp;
    if (options.jewelProp || options.groundInsertProp) common.source = "given";
    // With 20 stage rows a negative last becomes 19, the index of the last row.
    const int32_t last = options.last < 0 ? static_cast<int32_t>(stageDB.dataArray.size()) - 1 : options.last;

    char line[256];
    out << "level tables sound: " << stageDB.dataArray.size() << " stage rows, "
        << tables.obstacleDB.dataArray.size() << " patterns, " << tables.obstacleMapDB.dataArray.size()
        << " maps\n";
    std::snprintf(line, sizeof line,
                  "jewelProp %.2f, groundInsertProp %.2f (%s); level L laid with seed %llu + L\n",
                  common.jewelProp, common.groundInsertProp, common.source.c_str(),
                  static_cast<unsigned long long>(options.seed));
    out << line;

    std::vector<WallVerdict> verdicts;
    for (size_t i = 0; i < tables.obstacleMaps.size(); ++i) {
        const ObstacleMap& map = tables.obstacleMaps[i];
        // Entry i belongs to map i + 1, the number printed below and the one tiles carry; skipping
        // or reordering a map here would give walls the wrong verdict.
        verdicts.push_back(JudgeWall(map));
        const WallVerdict& verdict = verdicts.back();
        std::snprintf(line, sizeof line, "map %2zu %2dx%-2d %3d blocks  %s  passes %s%s\n", i + 1, map.width,
                      map.height, verdict.blocks, DemandLetter(verdict.demand), Window(verdict).c_str(),
                      verdict.neutralRejected ? "" : "  (neutral passes)");
        out << line;
    }

    out << "level stage       tiles sect corn walls jewel boost chg tight shapes\n";
    int unfairLevels = 0;
    // A wide counter: a range ending at the int limit must end, not wrap around.
    for (int64_t wideLevel = options.first; wideLevel <= last; ++wideLevel) {
        const auto level = static_cast<int32_t>(wideLevel);
        // Must precede the build, which draws from this generator. With seed 1, level 3 is laid
        // with seed 4 whether the range starts at 0 or at 3.
        engine::Random::Seed(options.seed + static_cast<uint64_t>(level));
        const Stage stage = StageForLevel(stageDB, level);
        auto built = BuildLevel(stage, level, tables, common);
        if (!built) {
            out << "level " << level << " cannot be built: " << built.error() << "\n";
            return 1;
        }
        const std::vector<Section>& sections = (*built)->sections;
        const LevelRow row = Summarise((*built)->layer.Plan(), sections, level, tables, verdicts);
        char stageText[32];
        std::snprintf(stageText, sizeof stageText, "%d/%d/%d-%d", stage.size, stage.corner,
                      stage.minSideLength, stage.maxSideLength);
        // The temporary string behind the tightest column lives until this whole call ends, so its
        // c_str() is still valid while it is formatted.
        std::snprintf(line, sizeof line, "%5d %-11s %5d %4d %4d %5d %5d %5s %3d %5s ", level, stageText,
                      row.tiles, row.sections, row.corners, row.walls, row.jewels, row.booster ? "yes" : "no",
                      row.changes, row.tightest == 0 ? "-" : std::to_string(row.tightest).c_str());
        // The shapes are streamed apart from the fixed columns because their text grows with the
        // number of walls and could outgrow the line buffer.
        out << line << row.shapes;
        if (row.fallbacks > 0) out << "  [" << row.fallbacks << " section(s) with no pattern: random wall]";
        if (row.unfair > 0) out << "  [UNFAIR: " << row.unfair << " wall(s) no shape passes]";
        out << "\n";
        // Counts levels, not walls: a level with three impassable walls adds 1.
        unfairLevels += row.unfair > 0 ? 1 : 0;
    }
    if (unfairLevels > 0) {
        out << unfairLevels << " level(s) have walls no reachable shape passes\n";
        return 1;
    }
    return 0;
}

}  // namespace tools
