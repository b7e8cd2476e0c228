#pragma once

#include <memory>

namespace track {

class TrackLayer;

// What the track takes from outside, in the style of core::CoreServices; the app fills it
// (src/app/game_app.cpp) and puts the defaults back when it goes.
struct TrackPorts {
    // Told every call of every ground generator's laying pass after the pool has served it, so a
    // tool (the balance report's recorder) sees what the game laid without drawing anything itself.
    // Observed only: none by default, and once its owner lets it go nothing is told.
    std::weak_ptr<TrackLayer> layingObserver;
};

TrackPorts& Services();
// Back to the defaults.
void ResetServices();

}  // namespace track
