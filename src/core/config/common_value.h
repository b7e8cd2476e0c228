#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

// One named tuning number.
struct CommonValueData {
    std::string key;
    float val = 0.0f;

    const std::string& Key() const { return key; }
    float Val() const { return val; }
};

// The tuning table "CommonValueDB": the runner's speeds, the track's probabilities, the shop's prices.
struct CommonValue {
    std::string SheetName;      // where the rows were authored; not read at run time
    std::string WorksheetName;  // likewise
    std::vector<CommonValueData> dataArray;

    // The first row whose key equals `key` exactly (case-sensitive); 0 when no row has it.
    float GetCommonValue(std::string_view key) const;

    // Reads the asset's JSON text: {"SheetName", "WorksheetName", "dataArray": [{"key", "val"}, ...]}.
    // A missing "dataArray" is an empty table. Anything malformed is an error naming `fileName`, the
    // row and the field, so that a broken table stops start-up with a message that says where.
    static engine::Result<CommonValue> Parse(std::string_view text, std::string_view fileName);
};
