#pragma once

namespace tools {

class LocalServices;

// What the developer tools take from outside, in the style of core::CoreServices; the app fills it
// (src/app/game_app.cpp) and puts the defaults back when it goes.
struct ToolsPorts {
    // The host started in this process by --local-services, whose record of what arrived the
    // service panel shows; null (the default) when the game talks to servers elsewhere.
    const LocalServices* localServices = nullptr;
};

ToolsPorts& Services();

}  // namespace tools
