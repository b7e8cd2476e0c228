/*
 * Turns a LevelRecord into one line of JSON and back, so that a game process can hand its result
 * to the tool that started it. WriteLevelRecord and ParseLevelRecord must agree on the key names,
 * the order of the position numbers and the outcome words. Reading is strict: a missing key, a
 * wrong type or an unknown outcome gives an error that names the source, not a half-filled record.
 */
#include "tools/balance_report/level_record.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tools::balance_report {

// ParseLevelRecord compares against these same words, so a changed or added outcome has to be
// handled in both places. Unfinished leaves the switch and shares the final return, which also
// gives the function a result for a value outside the enum.
std::string_view OutcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Cleared:
            return "cleared";
        case RunOutcome::Failed:
            return "failed";
        case RunOutcome::Unfinished:
            break;
    }
    return "unfinished";
}

std::string WriteLevelRecord(const LevelRecord& record) {
    nlohmann::json walls = nlohmann::json::array();
    for (const LaidWall& wall : record.walls) {
        // Braced pairs that begin with a string become a JSON object, while the three bare numbers
        // of the position become an array in the order x, y, z.
        walls.push_back({{"tile", wall.tile},
                         {"map", wall.map},
                         {"patternRow", wall.patternRow},
                         {"section", wall.section},
                         {"position", {wall.x, wall.y, wall.z}}});
    }
    const nlohmann::json json = {{"level", record.level},
                                 {"tiles", record.tiles},
                                 {"walls", walls},
                                 {"jewelsPlaced", record.jewelsPlaced},
                                 {"boosterPlaced", record.boosterPlaced},
                                 {"outcome", OutcomeName(record.outcome)},
                                 {"levelLoadedAt", record.levelLoadedAt},
                                 {"startedAt", record.startedAt},
                                 {"endedAt", record.endedAt},
                                 {"jewels", record.jewels},
                                 {"boosterTaken", record.boosterTaken},
                                 {"passes", record.passes},
                                 {"topSpeed", record.topSpeed},
                                 {"progressLength", record.progressLength},
                                 {"fatalWall", record.fatalWall}};
    // The default dump puts no line breaks inside the text, so the record is a single line. A
    // number that is not finite would be written as null, which the parser then refuses as a wrong
    // type.
    return json.dump() + "\n";
}

engine::Result<LevelRecord> ParseLevelRecord(std::string_view text, std::string_view sourceName) {
    // With exceptions switched off, malformed text yields a discarded value. That is not an object
    // either, so broken JSON and a valid array such as [1] end in the same error below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    const std::string where(sourceName);
    if (!json.is_object()) return engine::Error{where + ": not a JSON object"};
    // at() throws when a key or array element is absent and get() throws on a type that doesn't
    // fit, so one handler covers all the fields. Keys that are not asked for are ignored.
    try {
        LevelRecord record;
        record.level = json.at("level").get<int32_t>();
        record.tiles = json.at("tiles").get<int32_t>();
        for (const nlohmann::json& item : json.at("walls")) {
            LaidWall wall;
            wall.tile = item.at("tile").get<int32_t>();
            wall.map = item.at("map").get<int32_t>();
            wall.patternRow = item.at("patternRow").get<int32_t>();
            wall.section = item.at("section").get<int32_t>();
            // A position with fewer than three numbers throws at the first missing index.
            const nlohmann::json& position = item.at("position");
            wall.x = position.at(0).get<float>();
            wall.y = position.at(1).get<float>();
            wall.z = position.at(2).get<float>();
            // The order of the walls must be kept, because fatalWall is an index into this list.
            record.walls.push_back(wall);
        }
        record.jewelsPlaced = json.at("jewelsPlaced").get<int>();
        record.boosterPlaced = json.at("boosterPlaced").get<bool>();
        const std::string outcome = json.at("outcome").get<std::string>();
        if (outcome == "cleared") {
            record.outcome = RunOutcome::Cleared;
        } else if (outcome == "failed") {
            record.outcome = RunOutcome::Failed;
        } else if (outcome == "unfinished") {
            record.outcome = RunOutcome::Unfinished;
        } else {
            // An unknown word is refused instead of being read as unfinished, which would pass for
            // a run that merely hit its time limit.
            return engine::Error{where + ": field \"outcome\": unknown value \"" + outcome + "\""};
        }
        record.levelLoadedAt = json.at("levelLoadedAt").get<double>();
        record.startedAt = json.at("startedAt").get<double>();
        record.endedAt = json.at("endedAt").get<double>();
        record.jewels = json.at("jewels").get<int>();
        record.boosterTaken = json.at("boosterTaken").get<bool>();
        record.passes = json.at("passes").get<int>();
        record.topSpeed = json.at("topSpeed").get<float>();
        record.progressLength = json.at("progressLength").get<float>();
        record.fatalWall = json.at("fatalWall").get<int>();
        return record;
    } catch (const nlohmann::json::exception& error) {
        // The local record is dropped here, so the caller gets either a complete record or none.
        return engine::Error{where + ": " + error.what()};
    }
}

// Only the file name, without its folders, goes into parse errors, whereas the error for a file
// that can't be opened has the full path. An empty file opens normally and then fails as not being
// a JSON object.
engine::Result<LevelRecord> LoadLevelRecord(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Error{"cannot read " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLevelRecord(text.str(), file.filename().string());
}

}  // namespace tools::balance_report
