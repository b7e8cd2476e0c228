/*
 * Records the start of the local attribution, whether its key equals the one set before, and which
 * inputs were given, never their values.
 */
#include "core/ui/attribution.h"

#include "core/log.h"

namespace core {

void LocalAttribution::InitSdk(std::string_view devKey) {
    started_ = true;
    startKeyMatches_ = devKey == devKey_;
    core::Log(core::LogLevel::Info, "attribution",
              "started for app \"" + appId_ + "\", customer id " +
                  (customerUserId_.empty() ? "missing" : "given") + ", developer key " +
                  (devKey.empty() ? "missing" : "given"));
}

}  // namespace core
