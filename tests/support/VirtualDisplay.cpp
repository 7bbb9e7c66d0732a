// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/VirtualDisplay.h"

#include <QtGlobal>

VirtualDisplay::VirtualDisplay(const QString &screen)
{
    m_server.setStandardErrorFile(QProcess::nullDevice());
    // The number arrives on standard output once the server accepts connections. -noreset: what a
    // test set up on the server (monitors) outlives the client that set it up.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                             QStringLiteral("-screen"), QStringLiteral("0"),
                                             screen});
    QByteArray number;
    while (!number.endsWith('\n') && m_server.waitForReadyRead(10000))
        number += m_server.readAllStandardOutput();
    if (!number.endsWith('\n'))
        qFatal("cannot start Xvfb: %s", qPrintable(m_server.errorString()));
    m_name = ':' + number.trimmed();
}

VirtualDisplay::~VirtualDisplay()
{
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
    m_server.waitForFinished();
}
