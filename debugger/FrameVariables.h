// SPDX-License-Identifier: GPL-3.0-or-later
// The variables of one frame of a stopped program, read from GDB: the watch expressions, the
// routine's parameters and locals, the program's globals; each with its Pascal type and value,
// records and arrays with their fields and elements on request.
#pragma once

#include "debugger/GdbPascalText.h"
#include "debugger/MiRecord.h"
#include "debugger/PascalDeclarations.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GdbSession;

struct DebugVariable {
    enum class Scope { Watch, Local, Global, Member };
    Scope scope = Scope::Local;
    QString name;  // as the source spells it; a field's name, an element's index in brackets
    QString type;  // in Pascal's words; empty when GDB cannot tell
    QString value; // as the student reads it
    // What GDB's Pascal mode evaluates to get the value, in the frame it was read in.
    QByteArray expression;
    // GDB's variable object giving the fields of a record; empty when there are none.
    QByteArray children;
    // An array: its elements from lowestIndex, count of them; its children are read a page at a
    // time, from pageStart (a row that stands for the elements from there on has pageStart > 0).
    bool isArray = false;
    qint64 lowestIndex = 0;
    qint64 count = 0;
    qint64 pageStart = 0;
    // The array's own expression, also on a row of its later elements.
    QByteArray arrayExpression;

    bool hasChildren() const { return !children.isEmpty() || (isArray && count > pageStart); }

    bool operator==(const DebugVariable &) const = default;
};

class FrameVariables {
public:
    // The session must outlive this object and must not be in Pascal mode while the type list
    // below is read: GDB 13's Pascal type printer fails on arrays, so types are always read in C
    // mode and values in Pascal mode.
    explicit FrameVariables(GdbSession &gdb);

    // The program's global variables: those of its own source file, by the file name that GDB
    // knows (e.g. "source.pas"), in the order of the spellings' source. Read once, before the
    // program runs and after setSpellings; done follows.
    void readGlobals(const QByteArray &sourceFile, std::function<void()> done);
    void setSpellings(SourceSpellings spellings) { m_spellings = std::move(spellings); }
    // The declarations of the program's own source file, which the compile does not keep; a
    // unit's are read from the file GDB names.
    void setProgramDeclarations(PascalDeclarations declarations)
    {
        m_programDeclarations = std::make_shared<PascalDeclarations>(std::move(declarations));
    }

    using Done = std::function<void(const QList<DebugVariable> &variables)>;
    // The frame's variables in thread's frame at level frame (0: where the program stands): the
    // watches first, in their order, then the parameters and locals, then the globals. A read
    // started later makes an earlier one's done never come.
    void read(const QByteArray &thread, int frame, const QStringList &watches, Done done);
    // The fields of a record, or a page of the elements of an array (100, from the parent's
    // pageStart, and a row for the rest when more follow), read in the same frame.
    void readChildren(const DebugVariable &parent, Done done);

private:
    struct Entry {
        DebugVariable variable;
        QByteArray cType;
        bool readAsFile = false;
        // A long string's length; its first characters are read apart.
        qint64 length = 0;
        QByteArray firstBytes;
        // A long array's first page, as a variable object.
        QByteArray slice;
    };
    struct Read;
    enum class Language { Unknown, C, Pascal };
    void evaluate(QList<Entry> &&entries, Done done, int generation);
    void readSizes(const std::shared_ptr<Read> &read);
    void readValues(const std::shared_ptr<Read> &read);
    void readValue(const std::shared_ptr<Read> &read, qsizetype i);
    QByteArray frameOptions() const;
    // Sends the command in the language given, switching GDB's first when the last command sent
    // was in another; GDB runs them in the order sent.
    void send(Language language, const QByteArray &command, std::function<void(const MiRecord &)> reply = {});
    QByteArray newObject();
    // The type the source declares for the entry's expression, empty when it does not tell.
    QString declaredType(const Entry &entry);
    const PascalDeclarations &declarationsOf(const QString &file);

    GdbSession &m_gdb;
    SourceSpellings m_spellings;
    // Name and C type of each global.
    QList<std::pair<QString, QByteArray>> m_globals;
    int m_generation = 0;
    int m_objects = 0;
    QList<QByteArray> m_roots;
    Language m_language = Language::Unknown;
    // The program's source file and where the frame read stands, as GDB names them.
    QString m_sourceFile;
    QString m_frameFile;
    int m_frameLine = 0;
    QHash<QString, std::shared_ptr<PascalDeclarations>> m_declarations;
    std::shared_ptr<PascalDeclarations> m_programDeclarations;
    QByteArray m_thread = "1";
    int m_frame = 0;
};
