// SPDX-License-Identifier: GPL-3.0-or-later
// What the Linux implementation files share: a whole buffer written to a file descriptor.
#pragma once

#include <QtGlobal>

#include <cerrno>
#include <unistd.h>

// Writes size bytes to fd, again where a signal interrupted a write; returns 0, or the errno of
// the first failure (ENOSPC for a write that takes nothing).
inline int writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}
