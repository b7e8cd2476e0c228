#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/singleton/mono_singleton.h"
#include "engine/loop/sequence.h"
#include "engine/net/http_types.h"
#include "services/server/web_command.h"
#include "services/services_ports.h"

namespace services {

// Sends the game server's commands and hands their answers back, one timed sequence per command
// in flight. A transport failure of any command abandons every command in flight: none of their
// handlers runs. Nothing is sent while the game server's address is empty.
class NetworkManager : public core::MonoSingleton<NetworkManager> {
public:
    enum class URLList { Dev = 0, Release = 1 };

    std::array<std::string, 2> strURLLists;
    URLList ConnectURL = URLList::Dev;
    std::string URL;
    std::string packetKey;
    bool EncryptOn = false;
    bool IsCustomizeTimeOut = false;
    float CustomizeTimeOut = 30.0f;
    bool IsConnecting = false;

    void PushWebCommand(std::shared_ptr<WebCommandBase> cmd);
    void StartNetwork(std::shared_ptr<WebCommandBase> cmd);
    // Clears IsConnecting and abandons every command in flight; the arguments are not used.
    void StopNetwork(const std::string& errMsg = {}, std::shared_ptr<WebCommandBase> cmd = nullptr,
                     bool showErrorPopup = false);
    std::string GetPacketKey() const { return EncryptOn ? packetKey : std::string(); }

protected:
    void OnCreated() override;

private:
    static engine::HttpRequest POST(const WebCommandBase& cmd);
    engine::Sequence WaitForRequest(engine::HttpRequest request, std::shared_ptr<WebCommandBase> cmd);
};

}  // namespace services
