#include "host.h"
#include "pacing.h"
#include "panel.h"

#include <cmath>

void prepareWindowScreen(EmulatorHost& host) {
    resizeScreen(host.screen(), 950, 504);
    host.waitForWindow();
    // Give the new window a moment to settle before it is moved and drawn on.
    host.clock().sleepMs(100);
}

void centreWindow(EmulatorHost& host, int scale) {
    int desktopWidth = 0, desktopHeight = 0;
    host.desktopSize(desktopWidth, desktopHeight);
    const Screen& screen = host.screen();
    // nearbyint rounds a half to the even neighbour.
    const double x = (desktopWidth - scale * static_cast<double>(screen.width)) / 2;
    const double y = (desktopHeight - scale * static_cast<double>(screen.height)) / 2 - 32;
    host.setPosition(static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)));
}
