// Everything that differs between operating systems; one implementation file per OS.
#pragma once

#include <QString>

namespace Platform {

// The system's own reason for an errno value, as error texts quote it.
QString systemErrorReason(int errorCode);

// The suffix of an executable file name: empty here, ".exe" on Windows.
QString executableSuffix();

} // namespace Platform
