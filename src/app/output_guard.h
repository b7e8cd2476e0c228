#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/base/result.h"

namespace app {

// The places whose files a run reads or keeps, so that no output may land on them.
struct KeptPlaces {
    std::filesystem::path assetsFolder;
    std::filesystem::path dataFolder;
    // Where the log is; empty when it is the data folder or unknown.
    std::filesystem::path stateFolder;
};

// One file the command line asks the run to write.
struct OutputFile {
    std::string option;  // "--trace", "--screenshot"
    std::filesystem::path path;
};

std::vector<OutputFile> OutputFiles(const Options& options);

// Every output of the command line (the trace, each screenshot, the recorded level and input, the
// editor's and the balance report's folders) is written
// over whatever is there. So none may be a file the run reads or keeps: the input script, the
// settings file, anything in the assets folder, one of the saves, logs and ids of the data folder,
// nor another output of the same run. Links are followed and hard links are recognised. The error
// names the option and both uses of the file; the caller exits with USAGE_EXIT_CODE.
engine::Result<void> CheckOutputTargets(const Options& options, const KeptPlaces& places);

// The same rules for a file that is written by the shell's redirection of standard output (the
// table --gather-maps prints): `output` may not be the table it reads or any file of `mapsFolder`.
engine::Result<void> CheckPrintedTableTarget(int outputDescriptor, const KeptPlaces& places,
                                             const std::filesystem::path& mapsFolder);

}  // namespace app
