// SPDX-License-Identifier: GPL-3.0-or-later
// Section and key names and the defaults of config.cfg, and the folder that holds it.
#include "app/ConfigFile.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// Gives typed access to an INI file of user settings. Getters read through m_ini and supply the
// default for a missing key; ConfigFile itself keeps no setting between calls. Setters go through
// forWriting, which makes the user's own folder when needed and then hands out the same m_ini.
// Some setters compare with the stored value first and leave the file alone when nothing changes.
// Recent paths are turned into Latin-1 text and back, so that their bytes survive, and adding one
// holds the file's lock around both the read and the write.
const QString skinSection = QStringLiteral("Skin");
const QString settingsSection = QStringLiteral("Settings");
const QString fontSection = QStringLiteral("Font");
const QString windowSection = QStringLiteral("Window");
const QString recentSection = QStringLiteral("Recent");
const QString compilerSection = QStringLiteral("Compiler");
const QString outputPaneSection = QStringLiteral("OutputPane");
const QString compilerModeSection = QStringLiteral("CompilerMode");

QString recentKey(int number)
{
    return QStringLiteral("File") + QString::number(number);
}

// The settings file holds Latin-1 text: each byte of the path as one character, wrapped in quotes
// when reading would otherwise drop blanks or quotes at its ends.
QString recentValue(const QString &path)
{
    // On a UTF-8 system a name holding ł (bytes C5 82) becomes the two characters U+00C5 and
    // U+0082.
    const QString bytes = QString::fromLatin1(QFile::encodeName(path));
    // trimmed also counts U+0085 and U+00A0 as blanks, so a UTF-8 path ending in ą (C4 85) is
    // wrapped too.
    const bool wrap = bytes != bytes.trimmed() || bytes.startsWith(QLatin1Char('"')) || bytes.startsWith(QLatin1Char('\''));
    return wrap ? QLatin1Char('"') + bytes + QLatin1Char('"') : bytes;
}

// Undoes the byte mapping of recentValue; the quotes are already gone, since reading strips them.
QString pathOfRecentValue(const QString &value)
{
    return QFile::decodeName(value.toLatin1());
}

constexpr std::array<TColor, 8> defaultSkinColors = {
    clHotLight,  // Color1: editor background and right-margin line
    clYellow,    // Color2: text
    clWhite,     // Color3: reserved words
    clOlive,     // Color4: strings
    clLime,      // Color5: numbers
    clScrollBar, // Color6: comments
    clGrayText,  // Color7: selection background
    clHotLight,  // Color8: selected text
};

QString colorKey(int number)
{
    Q_ASSERT(number >= 1 && number <= int(defaultSkinColors.size()));
    return QStringLiteral("Color") + QString::number(number);
}

} // namespace

TColor defaultSkinColor(int number)
{
    Q_ASSERT(number >= 1 && number <= int(defaultSkinColors.size()));
    // Color1 is entry 0. Q_ASSERT checks nothing in a release build, but at() still throws there
    // for a number outside the table.
    return defaultSkinColors.at(std::size_t(number - 1));
}

int defaultWindowLeft(int screenWidth)
{
    // A width of 1920 gives 560; a screen narrower than 800 gives a negative edge, 640 giving -80.
    return screenWidth / 2 - 400;
}

int defaultWindowTop(int screenHeight)
{
    return screenHeight / 2 - 300;
}

ConfigFile::ConfigFile(const QString &folder) : m_folder(folder), m_ini(folder + QStringLiteral("config.cfg")) {}

IniFile &ConfigFile::forWriting()
{
    if (m_folder != userConfigFolder())
        return m_ini;
    // Each missing level only for this user, as a configuration folder is made. A folder that
    // cannot be made shows as the write's own failure.
    const QString folder = QDir::cleanPath(m_folder);
    // Filled from the deepest level upwards and prepended, so outer levels come first: with only
    // /home/u present, /home/u/.config precedes /home/u/.config/vornik.
    QStringList missing;
    for (QString level = folder; !level.isEmpty() && !QFileInfo::exists(level);) {
        missing.prepend(level);
        const QString parent = QFileInfo(level).path();
        // The path of a root is the root itself, so the walk has to stop there.
        if (parent == level)
            break;
        level = parent;
    }
    // mkdir makes a single level, so after a failure the deeper ones would have no parent.
    for (const QString &level : missing)
        if (!QDir().mkdir(level, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            break;
    return m_ini;
}

QString ConfigFile::path() const
{
    return m_ini.path();
}

TColor ConfigFile::skinColor(int number) const
{
    return m_ini.readInteger(skinSection, colorKey(number), defaultSkinColor(number));
}

void ConfigFile::setSkinColor(int number, TColor color)
{
    forWriting().writeInteger(skinSection, colorKey(number), color);
}

bool ConfigFile::wordWrap() const
{
    return m_ini.readBool(settingsSection, QStringLiteral("WordWrap"), false);
}

void ConfigFile::setWordWrap(bool on)
{
    forWriting().writeBool(settingsSection, QStringLiteral("WordWrap"), on);
}

bool ConfigFile::smartIndent() const
{
    return m_ini.readBool(settingsSection, QStringLiteral("SmartIndent"), true);
}

void ConfigFile::setSmartIndent(bool on)
{
    forWriting().writeBool(settingsSection, QStringLiteral("SmartIndent"), on);
}

bool ConfigFile::callTips() const
{
    return m_ini.readBool(settingsSection, QStringLiteral("CallTips"), true);
}

void ConfigFile::setCallTips(bool on)
{
    forWriting().writeBool(settingsSection, QStringLiteral("CallTips"), on);
}

bool ConfigFile::polishCompilerMessages() const
{
    return m_ini.readBool(compilerSection, QStringLiteral("PolishMessages"), true);
}

void ConfigFile::setPolishCompilerMessages(bool on)
{
    forWriting().writeBool(compilerSection, QStringLiteral("PolishMessages"), on);
}

CompilerMode ConfigFile::compilerMode() const
{
    return compilerModeNamed(m_ini.readString(compilerModeSection, QStringLiteral("Mode"), QString()));
}

void ConfigFile::setCompilerMode(CompilerMode mode)
{
    // The comparison is with the mode as read, so choosing the default mode adds no key to a file
    // without one, and an unrecognised value stays until a different mode is chosen.
    if (mode != compilerMode())
        forWriting().writeString(compilerModeSection, QStringLiteral("Mode"), compilerModeName(mode));
}

int ConfigFile::outputPaneHeight() const
{
    return m_ini.readInteger(outputPaneSection, QStringLiteral("Height"), defaultOutputPaneHeight);
}

void ConfigFile::setOutputPaneHeight(int pixels)
{
    // A height of 50 replaces a stored 70 but is not written to a file without the key.
    if (pixels != outputPaneHeight())
        forWriting().writeInteger(outputPaneSection, QStringLiteral("Height"), pixels);
}

int ConfigFile::fontSize() const
{
    return m_ini.readInteger(fontSection, QStringLiteral("Size"), 10);
}

void ConfigFile::setFontSize(int points)
{
    forWriting().writeInteger(fontSection, QStringLiteral("Size"), points);
}

QString ConfigFile::fontFamily() const
{
    return m_ini.readString(fontSection, QStringLiteral("Family"), QStringLiteral("Courier New"));
}

void ConfigFile::setFontFamily(const QString &family)
{
    forWriting().writeString(fontSection, QStringLiteral("Family"), family);
}

bool ConfigFile::maximized() const
{
    return m_ini.readBool(windowSection, QStringLiteral("Maximized"), false);
}

// The screen width matters only when no Left is stored; a stored edge is returned as it is, not
// fitted to the screen.
int ConfigFile::left(int screenWidth) const
{
    return m_ini.readInteger(windowSection, QStringLiteral("Left"), defaultWindowLeft(screenWidth));
}

int ConfigFile::top(int screenHeight) const
{
    return m_ini.readInteger(windowSection, QStringLiteral("Top"), defaultWindowTop(screenHeight));
}

int ConfigFile::width() const
{
    return m_ini.readInteger(windowSection, QStringLiteral("Width"), 800);
}

int ConfigFile::height() const
{
    return m_ini.readInteger(windowSection, QStringLiteral("Height"), 600);
}

// The default arguments suit only a maximized window: with false they would store a Width and
// Height of -1, the values of an empty QSize.
void ConfigFile::setPlacement(bool maximized, QPoint outerTopLeft, QSize clientSize)
{
    QList<std::pair<QString, QString>> values = {{QStringLiteral("Maximized"), QString::number(int(maximized))}};
    if (!maximized) {
        values += {{QStringLiteral("Left"), QString::number(outerTopLeft.x())},
                   {QStringLiteral("Top"), QString::number(outerTopLeft.y())},
                   {QStringLiteral("Width"), QString::number(clientSize.width())},
                   {QStringLiteral("Height"), QString::number(clientSize.height())}};
    }
    forWriting().writeStrings(windowSection, values);
}

QStringList ConfigFile::recentFiles() const
{
    QStringList paths;
    // Empty or missing numbers are skipped, so File1 and File3 alone give a list of two, and a
    // place in the list need not match its key's number.
    for (int number = 1; number <= maxRecentFiles; ++number)
        if (const QString value = m_ini.readString(recentSection, recentKey(number), QString()); !value.isEmpty())
            paths << pathOfRecentValue(value);
    return paths;
}

void ConfigFile::setRecentFiles(const QStringList &paths)
{
    // Only the keys that change, all in one write: opening a file shifts the whole list.
    QList<std::pair<QString, QString>> changed;
    for (int number = 1; number <= maxRecentFiles; ++number) {
        // value() gives an empty string past the end of the list, so a shorter list blanks the
        // leftover keys, which recentFiles then skips.
        const QString path = paths.value(number - 1);
        const QString bytes = QString::fromLatin1(QFile::encodeName(path));
        // Compared without the quotes of recentValue, because reading returns the value without
        // them; otherwise a quoted path would count as changed each time.
        if (m_ini.readString(recentSection, recentKey(number), QString()) != bytes)
            changed.append({recentKey(number), path.isEmpty() ? QString() : recentValue(path)});
    }
    if (!changed.isEmpty())
        forWriting().writeStrings(recentSection, changed);
}

void ConfigFile::addRecentFile(const QString &path)
{
    // forWriting runs before the lock is taken, so the folder has been made by then if it could
    // be. setRecentFiles writes through the same m_ini inside the lock, so locked must allow
    // nested writes.
    forWriting().locked([&] { setRecentFiles(withRecentFile(recentFiles(), path)); });
}

QStringList withRecentFile(const QStringList &recent, const QString &path)
{
    // Symbolic links are not resolved, so one file reached by two names can take two entries. The
    // length test below includes any quotes: a path of 2046 bytes that needs them comes to 2048
    // and is refused.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Longer values are cut when read, and a line break would end the value.
    if (recentValue(absolute).size() > 2047 || absolute.contains(QLatin1Char('\n')) || absolute.contains(QLatin1Char('\r')))
        return recent;
    QStringList list = recent;
    // Removing before prepending keeps a path from appearing twice: a, b, c with c reopened
    // becomes c, a, b. A new path on a full list pushes out the last.
    list.removeAll(absolute);
    list.prepend(absolute);
    return list.mid(0, maxRecentFiles);
}

QString configFolderFor(const QString &programFolder)
{
    if (Platform::canCreateFilesIn(programFolder))
        return programFolder;
    // forWriting recognises the user's folder by comparing strings with this same function, so the
    // result must be passed on unaltered for a missing folder to be made.
    return userConfigFolder();
}

QString userConfigFolder()
{
    return Platform::userConfigFolder();
}
