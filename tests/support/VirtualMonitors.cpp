/*
 * Defines one RandR monitor per rectangle on an X display, over a connection opened and closed
 * within the call. The result is false when the display does not open or its RandR is older than
 * 1.5, the version that brought monitors.
 */
#include "tests/support/VirtualMonitors.h"

// Xlib's macros (Bool, None, Status ...) stay in this file, away from Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

bool defineMonitors(const QByteArray &display, const QList<QRect> &monitors, int primary)
{
    Display *connection = XOpenDisplay(display.constData());
    if (!connection)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    bool done = XRRQueryExtension(connection, &eventBase, &errorBase) &&
                XRRQueryVersion(connection, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
    for (qsizetype i = 0; done && i < monitors.size(); ++i) {
        XRRMonitorInfo *monitor = XRRAllocateMonitor(connection, 0);
        const QByteArray name = "vornik-" + QByteArray::number(i);
        monitor->name = XInternAtom(connection, name.constData(), False);
        // An index outside the list, such as -1, leaves no monitor marked primary.
        monitor->primary = i == primary;
        monitor->x = monitors[i].x();
        monitor->y = monitors[i].y();
        monitor->width = monitors[i].width();
        monitor->height = monitors[i].height();
        // Sizes in millimetres at 96 dots an inch.
        monitor->mwidth = monitors[i].width() * 254 / 960;
        // The factor is 25.4 / 96 in whole numbers: 768 pixels give 203 mm.
        monitor->mheight = monitors[i].height() * 254 / 960;
        XRRSetMonitor(connection, DefaultRootWindow(connection), monitor);
        XRRFreeMonitors(monitor);
    }
    // Waits until the server has handled the requests, so other clients can see the monitors on
    // return.
    XSync(connection, False);
    XCloseDisplay(connection);
    return done;
}
