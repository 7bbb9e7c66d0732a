// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/WindowIcon.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Reads the icon property a window carries on the X server and unpacks it into images. The
// property is one flat run of numbers, a width, a height and then that many pixels, repeated for
// further images, so the loop moves a single index through it. windowIconSizes goes through the
// same reading and keeps the sizes.
QList<QImage> windowIcons(unsigned long window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QList<QImage> images;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1L << 24, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && data && format == 32) {
        // Width, height and the pixels of each image; format 32 items come as longs.
        const auto *items = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long at = 0; at + 2 <= count;) {
            const int width = int(items[at]), height = int(items[at + 1]);
            at += 2;
            // Checked before the pixels are read: a 48 x 48 image needs 2304 more items. A size
            // that is not positive or a run cut short ends the loop, keeping the images already
            // unpacked.
            if (width <= 0 || height <= 0 || count - at < (unsigned long)width * height)
                break;
            QImage image(width, height, QImage::Format_ARGB32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.setPixel(x, y, QRgb(items[at++]));
            images << image;
        }
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return images;
}

QList<QSize> windowIconSizes(unsigned long window)
{
    QList<QSize> sizes;
    for (const QImage &image : windowIcons(window))
        sizes << image.size();
    return sizes;
}
