#pragma once

#include <filesystem>

#include "app/command_line.h"
#include "engine/base/result.h"

namespace app {

// The trace file is opened for writing, and emptied, before anything else is read. So it may not be
// a file the run reads or keeps: the input script, the settings file, anything in the assets folder,
// or one of the saves, logs and ids of `dataFolder`. The error names both uses of the file.
engine::Result<void> CheckTraceTarget(const Options& options, const std::filesystem::path& assetsFolder,
                                      const std::filesystem::path& dataFolder);

}  // namespace app
