// SPDX-License-Identifier: GPL-3.0-or-later
// One entry of the help: a level-2 heading of a topic file and what stands under it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct HelpSection {
    QString title; // the bold line: "Deklaracja", "Przykład", "Źle" …
    QString text;  // what follows it, up to the next section
};

struct HelpEntry {
    QString name;      // the heading, as Pascal writes it: "WriteLn"
    QStringList keys;  // lower case, the name's among them
    bool builtIn = false; // built into the compiler or overloaded: no procedural type to check
    QString topicFile; // "system-we-wy.md"
    int line = 0;      // the heading's line in its file, 1-based
    QString summary;   // the text between the heading and the first section
    QList<HelpSection> sections;
    QString markdown;  // the entry's own text for the viewer, the comment lines left out

    // The section's text; empty when the entry has none of that title.
    QString section(const QString &title) const;
    bool hasSection(const QString &title) const;
    // The fenced code blocks of a section, in order, without their fences.
    QStringList codeBlocks(const QString &title) const;
};

// The fenced code blocks of a Markdown text.
QStringList fencedCodeBlocks(const QString &markdown);
