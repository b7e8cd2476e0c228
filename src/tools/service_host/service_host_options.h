#pragma once

#include <string>
#include <vector>

#include "engine/base/result.h"
#include "tools/service_host/service_host.h"

namespace tools {

struct ServiceHostCommand {
    ServiceHostOptions options;
    bool help = false;
};

// velloway-services [--port N] [--data-dir DIR] [--age-policy 0..3] [--campaign on|off]
//   [--campaign-version N] [--delay-ms N] [--fail-rate P] [--status CODE] [--garbage]
engine::Result<ServiceHostCommand> ParseServiceHostArguments(const std::vector<std::string>& arguments);
std::string ServiceHostHelp();

}  // namespace tools
