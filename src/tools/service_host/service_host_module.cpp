// The entry points of the service host module the game loads for --local-services
// (tools/local_services.h). Only these two names leave the module.

#include <memory>

#include "tools/local_services.h"
#include "tools/service_host/service_host.h"

namespace tools {
namespace {

// The LocalServices object the caller receives. It owns the running host and passes each question
// on to it, so destroying this object destroys the host too.
class HostedServices final : public LocalServices {
public:
    explicit HostedServices(std::unique_ptr<ServiceHost> host) : host_(std::move(host)) {}

    std::string Address() const override { return host_->Address(); }
    std::map<std::string, std::string> GameSettings() const override { return host_->GameSettings(); }
    std::filesystem::path RequestFile() const override { return host_->Requests().File(); }
    std::vector<RecordedRequest> FindRequests(const std::string& pathPrefix) const override {
        return host_->Requests().Find(pathPrefix);
    }

private:
    std::unique_ptr<ServiceHost> host_;
};

}  // namespace
}  // namespace tools

extern "C" __attribute__((visibility("default"))) int velloway_local_services_interface() {
    return tools::LOCAL_SERVICES_INTERFACE;
}

// The outcome goes into `started`, an error as well as a running host, so the caller has to look
// there after the call.
extern "C" __attribute__((visibility("default"))) void velloway_start_local_services(
    const tools::LocalServicesOptions& options,
    engine::Result<std::unique_ptr<tools::LocalServices>>& started) {
    // Just the data folder and the line printer are taken from the caller; port, faults and
    // campaign settings keep the defaults of ServiceHostOptions.
    tools::ServiceHostOptions host;
    host.dataDir = options.dataDir;
    host.printLine = options.printLine;
    auto running = tools::ServiceHost::Start(std::move(host));
    if (!running) {
        started = engine::Error{running.error()};
        return;
    }
    // Converted to a pointer to the interface first, so that `started` is assigned exactly the
    // type it holds.
    started =
        std::unique_ptr<tools::LocalServices>(std::make_unique<tools::HostedServices>(std::move(*running)));
}
