// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of a program run on its tests, and the names of the signals that end one.
#include "platform/Platform.h"

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace Platform {

void isolateTestedProgram(qint64 fileSizeLimit)
{
    ::setsid();
    const rlimit fileSize{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

bool isFileSizeLimitSignal(int signal)
{
    return signal == SIGXFSZ;
}

QByteArray signalName(int signal)
{
    if (const char *abbreviation = ::sigabbrev_np(signal))
        return QByteArray("SIG") + abbreviation;
    return QByteArray::number(signal);
}

} // namespace Platform
