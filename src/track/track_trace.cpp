/*
 * Turns a stage row and a list of sections into JSON for the trace. The ordered variant keeps keys
 * in the order written here instead of sorting them by name.
 */
#include "track/track_trace.h"

namespace track {

nlohmann::ordered_json StageToJson(const Stage& stage) {
    return {{"level", stage.level},
            {"size", stage.size},
            {"corner", stage.corner},
            {"minSideLength", stage.minSideLength},
            {"maxSideLength", stage.maxSideLength}};
}

nlohmann::ordered_json SectionsToJson(const std::vector<Section>& sections) {
    // Started explicitly as an array, so an empty track shows as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Section& section : sections)
        list.push_back({{"sectionType", ToString(section.GetSectionType())}, {"data", section.data}});
    return list;
}

}  // namespace track
