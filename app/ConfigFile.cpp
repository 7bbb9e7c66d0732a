// Section and key names and the defaults of config.cfg.
#include "app/ConfigFile.h"

#include <array>

namespace {

const QString skinSection = QStringLiteral("Skin");
const QString settingsSection = QStringLiteral("Settings");
const QString fontSection = QStringLiteral("Font");
const QString windowSection = QStringLiteral("Window");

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
    return defaultSkinColors.at(std::size_t(number - 1));
}

int defaultWindowLeft(int screenWidth)
{
    return screenWidth / 2 - 400;
}

int defaultWindowTop(int screenHeight)
{
    return screenHeight / 2 - 300;
}

ConfigFile::ConfigFile(const QString &programFolder) : m_ini(programFolder + QStringLiteral("config.cfg")) {}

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
    m_ini.writeInteger(skinSection, colorKey(number), color);
}

bool ConfigFile::wordWrap() const
{
    return m_ini.readBool(settingsSection, QStringLiteral("WordWrap"), false);
}

void ConfigFile::setWordWrap(bool on)
{
    m_ini.writeBool(settingsSection, QStringLiteral("WordWrap"), on);
}

int ConfigFile::fontSize() const
{
    return m_ini.readInteger(fontSection, QStringLiteral("Size"), 10);
}

void ConfigFile::setFontSize(int points)
{
    m_ini.writeInteger(fontSection, QStringLiteral("Size"), points);
}

QString ConfigFile::fontFamily() const
{
    return m_ini.readString(fontSection, QStringLiteral("Family"), QStringLiteral("Courier New"));
}

void ConfigFile::setFontFamily(const QString &family)
{
    m_ini.writeString(fontSection, QStringLiteral("Family"), family);
}

bool ConfigFile::maximized() const
{
    return m_ini.readBool(windowSection, QStringLiteral("Maximized"), false);
}

void ConfigFile::setMaximized(bool on)
{
    // Written as the integer 1 or 0, which is what writeBool writes.
    m_ini.writeBool(windowSection, QStringLiteral("Maximized"), on);
}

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

void ConfigFile::setLeft(int left)
{
    m_ini.writeInteger(windowSection, QStringLiteral("Left"), left);
}

void ConfigFile::setTop(int top)
{
    m_ini.writeInteger(windowSection, QStringLiteral("Top"), top);
}

void ConfigFile::setWidth(int width)
{
    m_ini.writeInteger(windowSection, QStringLiteral("Width"), width);
}

void ConfigFile::setHeight(int height)
{
    m_ini.writeInteger(windowSection, QStringLiteral("Height"), height);
}
