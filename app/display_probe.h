// Whether the window can be shown at all, asked before the toolkit starts:
// Qt would only abort with a plugin error.
#pragma once

struct xcb_connection_t;

namespace sol {

// A connection to an X display (named as in DISPLAY), made only to learn
// whether the display answers. Keep it until Qt has made its own: an X
// server may refuse a connection that comes right after one was closed.
class X11DisplayProbe {
public:
    explicit X11DisplayProbe(const char* name);
    ~X11DisplayProbe();
    X11DisplayProbe(const X11DisplayProbe&) = delete;
    X11DisplayProbe& operator=(const X11DisplayProbe&) = delete;

    [[nodiscard]] bool reachable() const;

private:
    xcb_connection_t* connection;
};

}  // namespace sol
