// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ForeignWindow.h"

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace Platform {

// Asks through a _NET_ACTIVE_WINDOW message to the root window, sent over Qt's own X11 connection.
// True means that the request was sent, not that the window manager granted it.
bool activateForeignWindow(quint64 windowId)
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || windowId == 0)
        return false;
    static const char name[] = "_NET_ACTIVE_WINDOW";
    // Waits for the server's answer; the reply is the caller's to free, done once its atom is in
    // the event.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!atom)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    QWidget *active = QApplication::activeWindow();
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(windowId);
    event.type = atom->atom;
    // An application's request, on behalf of the window that has the keyboard now.
    event.data.data32[0] = 1;
    event.data.data32[1] = XCB_CURRENT_TIME;
    event.data.data32[2] = active ? xcb_window_t(active->winId()) : XCB_NONE;
    std::free(atom);
    // Goes to the root, not to the target window: the window manager listens there with the
    // redirect mask.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    // xcb only buffers the event; unflushed, it could stay in this process.
    xcb_flush(connection);
    return true;
}

} // namespace Platform
