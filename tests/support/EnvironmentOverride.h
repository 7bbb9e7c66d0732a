// SPDX-License-Identifier: GPL-3.0-or-later
// Sets one environment variable for the lifetime of a test's scope and puts the old value back.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class EnvironmentOverride {
public:
    EnvironmentOverride(const char *name, const QByteArray &value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~EnvironmentOverride()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    const char *m_name;
    std::optional<QByteArray> m_old;
};
