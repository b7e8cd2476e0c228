/*
 * Keeps the layer's single ServicesPorts object, built on first use.
 */
#include "services/services_ports.h"

namespace services {

ServicesPorts& Services() {
    static ServicesPorts ports;
    return ports;
}

void ResetServices() {
    // Assigns over the object, so references from Services() stay valid.
    Services() = ServicesPorts{};
}

}  // namespace services
