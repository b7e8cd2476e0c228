#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/loop/sequence.h"
#include "engine/scene/component.h"

namespace services {

// Tells the maker's log server about launches: once when it starts, and again for every return
// from the background after more than 30 minutes away (on the wall clock, so a long pause counts
// however little game time passed). Also offers the purchase log message. Every message is one
// form POST with the single field "reqData"; answers and failures are ignored.
class GameServerLogManager : public engine::Component {
public:
    inline static std::optional<std::string> AdvertisingID;
    // A return after more than this many seconds away sends a "resume" message.
    static constexpr int64_t RESUME_AFTER_SECONDS = 30 * 60;

    // The log server's address for a host address: the host followed by "/tamblin_ng/" (not
    // doubled when the address already ends in it); empty stays empty.
    static std::string UrlForHost(const std::string& hostAddress);

    void SendInAppLog(const std::string& order_id, const std::string& price, const std::string& receipt);

    // Unix seconds of the last pause (the creation time until the first pause).
    int64_t lastSessionTime = 0;

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Sequence connectGameServer(bool isAppStart);
    static int64_t Now();
};

}  // namespace services
