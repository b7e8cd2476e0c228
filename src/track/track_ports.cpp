/*
 * Keeps one process-wide TrackPorts; ResetServices overwrites it in place, so references stay
 * valid.
 */
#include "track/track_ports.h"

namespace track {

TrackPorts& Services() {
    static TrackPorts ports;
    return ports;
}

void ResetServices() {
    Services() = TrackPorts{};
}

}  // namespace track
