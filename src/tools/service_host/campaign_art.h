#pragma once

#include <filesystem>

#include "engine/base/result.h"
#include "engine/render/image.h"

namespace tools {

enum class CampaignArtKind { Icon, Banner, Popup };

// Promotion art for the host's campaign, drawn in code: a sister game's stacked pastel blocks on
// a gradient, with a play button. The version tints it, so a new campaign looks new.
engine::Image DrawCampaignArt(CampaignArtKind kind, int version);
engine::Result<void> SaveCampaignArt(CampaignArtKind kind, int version, const std::filesystem::path& file);

}  // namespace tools
