// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal emulator that runs console programs on Linux, and the UTF-8 locale it is given.
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace {

// The executable file that name stands for, by its absolute path, or an empty text.
QString executablePath(const QString &name, const QString &folder)
{
    // A name with a separator is a path; findExecutable takes a bare name from PATH only.
    const QString found = name.contains(QLatin1Char('/')) ? name : QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        return {};
    const QFileInfo file(QDir(folder).absoluteFilePath(found));
    return file.isFile() && file.isExecutable() ? QDir::cleanPath(file.absoluteFilePath()) : QString();
}

// xterm itself or Debian's wrappers that start it with the options given (lxterm, uxterm).
bool isXterm(const QString &path)
{
    static const QStringList names = {QStringLiteral("xterm"), QStringLiteral("lxterm"), QStringLiteral("uxterm")};
    return names.contains(QFileInfo(QFileInfo(path).canonicalFilePath()).fileName());
}

// As a console window opens: light grey on black, 80 x 25. DejaVu Sans Mono has the Polish
// letters and the box-drawing characters that programs written for code page 852 draw with.
const QStringList consoleLikeXterm = {
    QStringLiteral("-bg"), QStringLiteral("black"), QStringLiteral("-fg"), QStringLiteral("#c0c0c0"),
    QStringLiteral("-geometry"), QStringLiteral("80x25"),
    QStringLiteral("-fa"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("-fs"), QStringLiteral("12")};

// How each terminal known here is given its window's title, by its file's name, or by the name it
// was started by: x-terminal-emulator has to take xterm's "-T", whichever terminal it is.
QString titleOptionOf(const QString &path)
{
    static const QStringList dashT = {
        QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm"), QStringLiteral("lxterm"),
        QStringLiteral("uxterm"), QStringLiteral("koi8rxterm"), QStringLiteral("rxvt"), QStringLiteral("urxvt"),
        QStringLiteral("rxvt-unicode"), QStringLiteral("xfce4-terminal"), QStringLiteral("terminator"),
        QStringLiteral("kitty"), QStringLiteral("alacritty"), QStringLiteral("gnome-terminal.wrapper")};
    static const QStringList dashDashTitle = {QStringLiteral("gnome-terminal"), QStringLiteral("mate-terminal"),
                                              QStringLiteral("tilix"), QStringLiteral("lxterminal"),
                                              QStringLiteral("sakura")};
    for (const QString &name : {QFileInfo(path).fileName(), QFileInfo(QFileInfo(path).canonicalFilePath()).fileName()}) {
        if (dashT.contains(name))
            return QStringLiteral("-T");
        if (dashDashTitle.contains(name))
            return QStringLiteral("--title");
    }
    return {};
}

bool isInstalledUtf8Locale(const QByteArray &name)
{
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, name.constData(), locale_t(nullptr));
    if (locale == locale_t(nullptr))
        return false;
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    ::freelocale(locale);
    return utf8;
}

} // namespace

namespace Platform {

TerminalEmulator findTerminalEmulator(const QString &folder)
{
    TerminalEmulator terminal;
    const QString variable = qEnvironmentVariable("TERMINAL");
    if (QStringList words = QProcess::splitCommand(variable); !words.isEmpty()) {
        terminal.program = executablePath(words.takeFirst(), folder);
        if (!terminal.program.isEmpty()) {
            terminal.options = words;
            terminal.titleOption = titleOptionOf(terminal.program);
            return terminal;
        }
        terminal.unusableTerminalVariable = variable;
    }
    for (const QString &name : {QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm")}) {
        terminal.program = executablePath(name, folder);
        if (!terminal.program.isEmpty()) {
            if (isXterm(terminal.program))
                terminal.options = consoleLikeXterm;
            terminal.titleOption = titleOptionOf(terminal.program);
            return terminal;
        }
    }
    return terminal;
}

QProcessEnvironment withUtf8Locale(QProcessEnvironment environment)
{
    QByteArray name = "C";
    for (const QString &variable : {QStringLiteral("LC_ALL"), QStringLiteral("LC_CTYPE"), QStringLiteral("LANG")}) {
        if (const QString value = environment.value(variable); !value.isEmpty()) {
            name = value.toLocal8Bit();
            break;
        }
    }
    if (isInstalledUtf8Locale(name))
        return environment;
    // The same language and country: pl_PL.ISO-8859-2@euro -> pl_PL.UTF-8
    qsizetype end = name.size();
    for (const char separator : {'.', '@'})
        if (const qsizetype at = name.indexOf(separator); at >= 0)
            end = qMin(end, at);
    QByteArray utf8 = name.left(end) + ".UTF-8";
    if (!isInstalledUtf8Locale(utf8))
        utf8 = "C.UTF-8";
    // LC_ALL outranks every other variable, so the characters' locale cannot be left to them.
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLocal8Bit(utf8));
    return environment;
}

bool prepareConsoleWindow(QProcess &)
{
    return false;
}

QString userConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vornik/");
}

} // namespace Platform
