/*
 * Checks a stage row, then lays out its sections in track order: the start, size - 2 middle runs
 * with optional one-tile runs after them, and the goal. Corners are chosen in a second pass, once
 * every middle run exists, by reshaping some of those runs in place. The sequence of random draws
 * decides the result, so adding, dropping or moving a draw changes the track a given seed
 * produces.
 */
#include "track/section_builder.h"

#include <string>

#include "engine/base/random.h"

namespace track {

engine::Result<std::vector<Section>> SectionBuilder::CreateSections(const Stage& stage,
                                                                    float groundInsertProp) {
    if (stage.size < 2)
        return engine::Error{"stage of level " + std::to_string(stage.level) + ": size " +
                             std::to_string(stage.size) + " is less than 2"};
    // Only the size - 2 middle sections can become corners, so this bound also keeps the candidate
    // list from running empty in the corner loop.
    if (stage.corner < 0 || stage.corner > stage.size - 2)
        return engine::Error{"stage of level " + std::to_string(stage.level) + ": corner " +
                             std::to_string(stage.corner) + " is outside 0..size - 2"};
    if (stage.minSideLength > stage.maxSideLength || stage.minSideLength < 0)
        return engine::Error{"stage of level " + std::to_string(stage.level) + ": side lengths " +
                             std::to_string(stage.minSideLength) + ".." +
                             std::to_string(stage.maxSideLength) + " are not a range"};

    std::vector<Section> sections;
    // Candidates are kept as indices into `sections`, which only grows, so they stay valid.
    std::vector<size_t> cornerCandidates;
    for (int32_t i = 0; i < stage.size; ++i) {
        // Drawn for the start and goal too, where the fixed lengths are used instead, so that each
        // i consumes one length draw.
        const int32_t length = engine::Random::Range(stage.minSideLength, stage.maxSideLength);
        if (i == 0) {
            sections.emplace_back(START_LENGTH, Section::TYPE::START);
            sections.back().Init(Section::TYPE::START);
        } else if (i == stage.size - 1) {
            sections.emplace_back(END_LENGTH, Section::TYPE::END);
            sections.back().Init(Section::TYPE::END);
        } else {
            sections.emplace_back(length, Section::TYPE::DEFAULT);
            sections.back().Init(Section::TYPE::DEFAULT);
            // Recorded before the insertion below, so an inserted one-tile section is never a
            // candidate for a corner.
            cornerCandidates.push_back(sections.size() - 1);
            // A probability of 1 must insert every time, also on a draw of exactly 1.
            const float r = engine::Random::Value();
            if (r < groundInsertProp || groundInsertProp >= 1.0f) {
                sections.emplace_back(INSERTED_LENGTH, Section::TYPE::DEFAULT);
                sections.back().Init(Section::TYPE::DEFAULT);
            }
        }
    }
    // Each chosen index is erased so that no section is picked twice. With size 5 and corner 2,
    // the first draw has 3 candidates and the second has 2. Init gives the chosen section the
    // fixed corner shape, whatever side length was drawn for it.
    for (int32_t c = 0; c < stage.corner; ++c) {
        const int k = engine::Random::Range(0, static_cast<int>(cornerCandidates.size()));
        sections[cornerCandidates[static_cast<size_t>(k)]].Init(Section::TYPE::CORNER);
        cornerCandidates.erase(cornerCandidates.begin() + k);
    }
    return sections;
}

}  // namespace track
