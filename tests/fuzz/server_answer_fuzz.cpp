// Answers of the game server: the JSON envelope read into the answer packet, as a command does.
#include "fuzz_input.h"
#include "services/server/web_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = services::web_command_detail::ParseAnswer(std::string(fuzz::Text(data, size)));
    if (!json) return 0;
    services::ResPacketBase packet;
    try {
        packet.ReadFields(*json);
    } catch (const std::exception&) {
        // An unreadable answer is reported as one; only a crash or undefined behaviour is a finding.
    }
    return 0;
}
