// One obstacle-map file as --gather-maps and the editor read it, with the table's size rules.
#include "fuzz_input.h"
#include "track/table_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)track::ParseObstacleMapRow(fuzz::Text(data, size), "fuzz.json");
    return 0;
}
