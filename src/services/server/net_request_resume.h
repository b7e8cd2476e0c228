#pragma once

namespace services {

// The game's one server command, "resume"; no game code starts it yet.
class NetRequestResume {
public:
    NetRequestResume() = delete;

    static void Request();
};

}  // namespace services
