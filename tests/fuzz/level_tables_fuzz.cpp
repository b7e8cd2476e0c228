// The level tables: stages, obstacle patterns and obstacle maps. The first byte picks the table.
#include "fuzz_input.h"
#include "track/obstacle_table.h"
#include "track/table_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            (void)track::ParseStageSheet(text);
            break;
        case 1:
            (void)track::ParseObstacleSheet(text);
            break;
        default:
            if (auto maps = track::ParseObstacleMapSheet(text)) {
                (void)track::ObstacleTableData::Build(std::move(*maps), track::ObstacleSheet{});
            }
            break;
    }
    return 0;
}
