// SPDX-License-Identifier: GPL-3.0-or-later
// config.cfg beside the program or in the user's configuration folder: the user's colours, font,
// word wrap, window placement, recent files and the compiler's language and mode.
#pragma once

#include "app/IniFile.h"
#include "base/Colors.h"
#include "compiler/CompilerMode.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// The settings, each read and written on demand with the one default its readers share.
// Writers throw Error("Unable to write to <full path>") like IniFile.
class ConfigFile {
public:
    // folder (configFolderFor) ends with a separator; the file is folder + "config.cfg". A write
    // makes the user's configuration folder first when it is missing; any other folder must exist.
    explicit ConfigFile(const QString &folder);

    QString path() const;

    // Skin/Color1 .. Color8; number is 1 .. 8.
    TColor skinColor(int number) const;
    void setSkinColor(int number, TColor color);

    bool wordWrap() const;
    void setWordWrap(bool on);
    // Settings/SmartIndent: indentation that follows the Pascal being typed; on by default.
    bool smartIndent() const;
    void setSmartIndent(bool on);
    // Settings/CallTips: a routine's parameters shown while its arguments are typed; on by default.
    bool callTips() const;
    void setCallTips(bool on);

    int fontSize() const;
    void setFontSize(int points);
    QString fontFamily() const;
    void setFontFamily(const QString &family);

    bool maximized() const;
    // The outer left and top edges; by default centred for an 800 x 600 window on that screen.
    int left(int screenWidth) const;
    int top(int screenHeight) const;
    // The client area's size.
    int width() const;
    int height() const;
    // Maximized (1 or 0) and, when not maximized, Left, Top, Width and Height, in this order and
    // in one write of the file; a maximized window keeps the normal placement stored before.
    void setPlacement(bool maximized, QPoint outerTopLeft = {}, QSize clientSize = {});

    // Recent/File1 .. File10: the recently opened or saved paths, most recent first. A path keeps
    // its bytes as the file system names them. Only keys whose value changes are written.
    QStringList recentFiles() const;
    void setRecentFiles(const QStringList &paths);
    // Puts path at the front of the list as withRecentFile does, the file locked from the read
    // to the write, so that another instance's entry added meanwhile is kept.
    void addRecentFile(const QString &path);

    // Compiler/PolishMessages: whether the compiler speaks Polish; on by default.
    bool polishCompilerMessages() const;
    void setPolishCompilerMessages(bool on);

    // CompilerMode/Mode: the mode programs are compiled in, "tp", "fpc" or "objfpc"; Turbo
    // Pascal's by default and for any other value. Written only when it differs from what the
    // file gives.
    CompilerMode compilerMode() const;
    void setCompilerMode(CompilerMode mode);

    // OutputPane/Height: the output pane's height in pixels, by default its design height. Written
    // only when it differs from what the file gives, so that an unmoved pane adds nothing.
    int outputPaneHeight() const;
    void setOutputPaneHeight(int pixels);

private:
    IniFile &forWriting();

    QString m_folder;
    IniFile m_ini;
};

// The folder that holds config.cfg for a program folder (both end with a separator): the program
// folder itself when this user can create files in it (a build, an install in the user's own
// folders), else the user's configuration folder (userConfigFolder). The program decides it once
// at start, so that every read and write goes to the same file.
QString configFolderFor(const QString &programFolder);
// $XDG_CONFIG_HOME/vornik/, by default ~/.config/vornik/.
QString userConfigFolder();

constexpr int maxRecentFiles = 10;

// The output pane's height in the window's design.
constexpr int defaultOutputPaneHeight = 50;

// The list with path (made absolute) moved or added to its front, at most maxRecentFiles long.
// A path that the settings file cannot hold on one line is left out.
QStringList withRecentFile(const QStringList &recent, const QString &path);

// Color1 .. Color8 when the file holds none; number is 1 .. 8.
TColor defaultSkinColor(int number);
// Screen width div 2 - 400 and screen height div 2 - 300, truncating toward zero.
int defaultWindowLeft(int screenWidth);
int defaultWindowTop(int screenHeight);
