// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DisplaySetup.h"

// Xlib's macros (Bool, None, Status ...) stay in this file, away from Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

// Changes an X server's monitors and keyboard map over a connection that each function opens and
// closes for itself, returning false when it cannot be opened. Requests go out in a loop, and
// XSync then waits until the server has handled them, so programs started afterwards find the new
// setup.
bool defineMonitors(const QByteArray &display, const QList<QRect> &monitors, int primary)
{
    Display *connection = XOpenDisplay(display.constData());
    if (!connection)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Monitor objects came with RandR 1.5; an older server leaves done false, which also skips the
    // loop.
    bool done = XRRQueryExtension(connection, &eventBase, &errorBase) &&
                XRRQueryVersion(connection, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
    for (qsizetype i = 0; done && i < monitors.size(); ++i) {
        XRRMonitorInfo *monitor = XRRAllocateMonitor(connection, 0);
        const QByteArray name = "vornik-" + QByteArray::number(i);
        monitor->name = XInternAtom(connection, name.constData(), False);
        // An index outside the list marks no monitor as primary.
        monitor->primary = i == primary;
        monitor->x = monitors[i].x();
        monitor->y = monitors[i].y();
        monitor->width = monitors[i].width();
        monitor->height = monitors[i].height();
        // Sizes in millimetres at 96 dots an inch.
        monitor->mwidth = monitors[i].width() * 254 / 960;
        // Multiplying by 254/960 is 25.4/96 in whole numbers: 1920 pixels give 508 mm.
        monitor->mheight = monitors[i].height() * 254 / 960;
        XRRSetMonitor(connection, DefaultRootWindow(connection), monitor);
        XRRFreeMonitors(monitor);
    }
    XSync(connection, False);
    XCloseDisplay(connection);
    return done;
}

// Walks the keycodes once from the top down, carrying on below the last key taken. A failure stops
// at that name, and the keys given to earlier names stay changed.
bool addKeySymbols(const QByteArray &display, const QList<QByteArray> &names)
{
    Display *connection = XOpenDisplay(display.constData());
    if (!connection)
        return false;
    int first = 0;
    int last = 0;
    XDisplayKeycodes(connection, &first, &last);
    int perKey = 0;
    // A flat table with perKey symbols for each keycode: with first 8 and perKey 7, the row of
    // keycode 10 starts at index 14.
    KeySym *map = XGetKeyboardMapping(connection, KeyCode(first), last - first + 1, &perKey);
    bool done = map != nullptr;
    int key = last;
    for (const QByteArray &name : names) {
        const KeySym symbol = XStringToKeysym(name.constData());
        if (!done || symbol == NoSymbol) {
            done = false;
            break;
        }
        // A free key from the top down: every symbol of it unset.
        auto isFree = [&](int code) {
            for (int i = 0; i < perKey; ++i)
                if (map[(code - first) * perKey + i] != NoSymbol)
                    return false;
            return true;
        };
        while (key >= first && !isFree(key))
            --key;
        if (key < first) {
            done = false;
            break;
        }
        // The same symbol without and with Shift, so the Shift state does not alter what the key
        // types.
        KeySym symbols[2] = {symbol, symbol};
        XChangeKeyboardMapping(connection, key, 2, symbols, 1);
        // Updates only the local copy of the map; the server's was changed by the call above.
        map[(key - first) * perKey] = symbol;
        --key;
    }
    if (map)
        XFree(map);
    XSync(connection, False);
    XCloseDisplay(connection);
    return done;
}
