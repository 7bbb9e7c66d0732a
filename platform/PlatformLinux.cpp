#include "platform/Platform.h"

#include <cstring>

namespace Platform {

QString systemErrorReason(int errorCode)
{
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

QString executableSuffix()
{
    return {};
}

} // namespace Platform
