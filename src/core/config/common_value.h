#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace engine {
class AssetSource;
}  // namespace engine

namespace core {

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

    // Whether the rows make a game that can be played: every key the game reads is present, no key is
    // unknown (a misspelt one would silently read as 0), and each value lies in its playable range
    // (speeds above 0, probabilities 0 to 1, prices and times not negative). The error names
    // `fileName`, the row and the field. Start-up runs this on the shipped table.
    engine::Result<void> CheckPlayable(std::string_view fileName) const;

    // The shipped table as the game loads it: the "CommonValueDB" data asset, parsed and checked
    // playable. Start-up and the developer tools that reason about the shipped numbers read it here.
    static engine::Result<CommonValue> LoadPlayable(const engine::AssetSource& assets);
};

// One key the game reads from "CommonValueDB" and the values it can play with.
struct CommonValueRule {
    std::string_view key;
    float lowest;
    float highest;
    bool lowestIncluded;  // false: the value must lie above `lowest` (a speed of 0 never arrives)
    bool whole;           // counts of jewels, which the game holds as integers
};

// Every key the game reads, in the shipped table's order.
std::span<const CommonValueRule> CommonValueRules();

}  // namespace core
