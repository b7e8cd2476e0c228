#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace tools {

// Answers of the policy and promotion services that a careful client must survive, for tests of
// the age gate and the cross promotion. Normal is the usual answer.
enum class PolicyAnswerKind {
    Normal,
    Empty,       // a 200 with no body at all
    NotARecord,  // valid JSON that is not an object
};

enum class CampaignArtVariant {
    Normal,
    HostileNames,    // file names that try to leave the cache folder or hide in it
    BrokenBanner,    // the banner's bytes are not a picture
    OversizedPopup,  // the pop-up picture claims to be 5000 x 5000 pixels
};

std::optional<PolicyAnswerKind> PolicyAnswerKindNamed(std::string_view name);  // normal, empty, list
std::optional<CampaignArtVariant> CampaignArtVariantNamed(
    std::string_view name);  // normal, hostile-names,
                             // broken-banner, oversized-popup

// The policy answer's body: the usual record text, or the odd one.
std::string PolicyAnswerText(PolicyAnswerKind kind, const std::string& usualRecord);

// The campaign answer with the variant's file names put in.
void ApplyCampaignArtVariant(CampaignArtVariant variant, nlohmann::ordered_json& answer);

// Writes the variant's odd pictures into the images folder (nothing for the others).
engine::Result<void> EnsureOddCampaignArt(CampaignArtVariant variant,
                                          const std::filesystem::path& imagesFolder);

}  // namespace tools
