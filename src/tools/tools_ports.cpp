/*
 * Holds the developer tools' one shared set of ports, built on first use.
 */
#include "tools/tools_ports.h"

namespace tools {

ToolsPorts& Services() {
    static ToolsPorts ports;
    return ports;
}

}  // namespace tools
