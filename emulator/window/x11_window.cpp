/*
 * Provides two Xlib helpers for the GLUT window. checkX11Display opens and closes a connection
 * only to learn whether one can be opened. setCurrentWindowIcon writes _NET_WM_ICON on the
 * drawable that is current in GLX.
 */
#include "x11_window.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

bool checkX11Display(std::string& problem) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        // The message names DISPLAY only when it is set and not empty.
        problem = name && *name ? std::string("cannot open the X display ") + name
                                : std::string("cannot open an X display (DISPLAY is not set)");
        return false;
    }
    XCloseDisplay(display);
    return true;
}

void setCurrentWindowIcon(const std::vector<unsigned long>& property) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    // Without a current GLX display and drawable, nothing is set.
    if (!display || !window) return;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    // Format 32 takes the values as an array of unsigned long, and the count is the number of
    // values, not bytes.
    XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(property.data()), static_cast<int>(property.size()));
    XFlush(display);
}
