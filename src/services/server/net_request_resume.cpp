/*
 * Sends the resume command through the network manager.
 */
#include "services/server/net_request_resume.h"

#include "services/server/network_manager.h"

namespace services {

void NetRequestResume::Request() {
    auto req = std::make_shared<ReqPacketBase>();
    auto command =
        WebCommand<ResPacketBase>::MakeForm("resume", std::move(req), nullptr, false, false, false);
    NetworkManager* manager = NetworkManager::Instance();
    // Set before the push, because PushWebCommand clears it again when the network is offline.
    manager->IsConnecting = true;
    manager->PushWebCommand(std::move(command));
}

}  // namespace services
