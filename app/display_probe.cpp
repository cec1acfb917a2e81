#include "app/display_probe.h"

#include <xcb/xcb.h>

namespace sol {

// A failed connect gives an error connection, never null; it is closed the
// same way.
X11DisplayProbe::X11DisplayProbe(const char* name) : connection(xcb_connect(name, nullptr)) {}

X11DisplayProbe::~X11DisplayProbe() { xcb_disconnect(connection); }

bool X11DisplayProbe::reachable() const { return xcb_connection_has_error(connection) == 0; }

}  // namespace sol
