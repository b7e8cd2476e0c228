#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/base/result.h"
#include "engine/platform/environment.h"

namespace engine {

// The folder that holds saves, the log and the stored ids: `override` (from --data-dir) when given,
// else $XDG_DATA_HOME/velloway, else ~/.local/share/velloway. Created (owner-only) when missing.
Result<std::filesystem::path> ResolveDataFolder(const std::optional<std::filesystem::path>& override,
                                                const Environment& environment);

// The folder of the log: `override` (from --data-dir, so a run given its own folder keeps all it
// writes there) when given, else $XDG_STATE_HOME/velloway, else ~/.local/state/velloway. Created
// (owner-only) when missing.
Result<std::filesystem::path> ResolveStateFolder(const std::optional<std::filesystem::path>& override,
                                                 const Environment& environment);

// Writes `content` to `file` so that a crash leaves either the old file or the complete new one.
Result<void> WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace engine
