// Level tables that parse are built as the game builds the first levels, with the size bounds: the
// input is the stage, pattern and map tables separated by NUL bytes (the shipped ones where a part is
// missing), and the run's memory limit finds a table that parses but cannot be built.
#include <string>

#include "engine/base/random.h"
#include "fuzz_input.h"
#include "track/level_bounds.h"
#include "track/obstacle_table.h"
#include "track/recording_track_layer.h"
#include "track/section_builder.h"
#include "track/table_loader.h"
#include "track/track_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const size_t first = text.find('\0');
    const size_t second = first == std::string_view::npos ? first : text.find('\0', first + 1);
    if (second == std::string_view::npos) return 0;
    auto stageDB = track::ParseStageSheet(text.substr(0, first));
    auto obstacleDB = track::ParseObstacleSheet(text.substr(first + 1, second - first - 1));
    auto mapDB = track::ParseObstacleMapSheet(text.substr(second + 1));
    if (!stageDB || !obstacleDB || !mapDB) return 0;
    if (!track::CheckLevelExtents(*stageDB, *obstacleDB, *mapDB)) return 0;
    auto tables = track::ObstacleTableData::Build(std::move(*mapDB), std::move(*obstacleDB));
    if (!tables) return 0;
    for (int32_t level = 0; level < 2; ++level) {
        engine::Random::Seed(static_cast<uint64_t>(level) + 1);
        const track::Stage stage = track::StageForLevel(*stageDB, level);
        auto sections = track::SectionBuilder::CreateSections(stage, 0.5f);
        if (!sections) continue;
        track::TrackGenerator generator(0.5f);
        track::RecordingTrackLayer layer;
        generator.GenerateGrounds(*sections, level, *tables, layer);
        if (static_cast<int64_t>(layer.Plan().tiles.size()) > track::MAX_LEVEL_TILES) __builtin_trap();
    }
    return 0;
}
