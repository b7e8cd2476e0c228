#pragma once

#include <string>
#include <string_view>

namespace engine {

// Set by whatever wants the app to end (the back key, --quit-after, the window closing); the loop
// checks it once a frame and runs the normal quit path, which saves.
class QuitRequest {
public:
    void Request(std::string_view reason);
    bool IsRequested() const { return requested_; }
    const std::string& Reason() const { return reason_; }

private:
    bool requested_ = false;
    std::string reason_;
};

}  // namespace engine
