// SPDX-License-Identifier: GPL-3.0-or-later
// The declarations of a Pascal source file as the student wrote them: each variable's, parameter's
// and field's type in the words of the source ("integer", "string[20]", "TPunkt"), by the routine
// whose lines hold it. GDB cannot give these: Free Pascal's debugging information knows integer
// only as SmallInt, and a type's other names not at all.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

class PascalDeclarations {
public:
    PascalDeclarations();
    // The source in code page 852, 1250 or UTF-8 (the words that count are ASCII in all).
    explicit PascalDeclarations(QByteArrayView source);

    // The type of a variable, a field or an element as the source declares it, for an expression
    // such as "suma", "p.x", "t[3]" or "m[1][2]" read at a line (1-based) of this file: the
    // routine that holds the line is looked in first, then those around it, then the file's own
    // declarations; a line of 0 looks at the file's alone. Empty when the source does not tell
    // (another kind of expression, a name it does not declare).
    QString typeOf(QByteArrayView expression, int line) const;

private:
    struct Scope {
        int firstLine = 0;
        int lastLine = 0;
        int parent = -1;
        QHash<QString, QString> variables; // by the name in lower case
        QHash<QString, QString> types;
    };
    struct Token;
    class Reader;
    QString nameType(const QString &name, int line) const;
    QString resolved(QString type, int line) const;
    QString memberType(const QString &type, const QString &field, int line) const;
    QString elementType(const QString &type, int indices, int line) const;
    int innermostScope(int line) const;

    // Scope 0 is the file's own.
    QList<Scope> m_scopes;
    // The fields of each record type, by the type's text.
    QHash<QString, QHash<QString, QString>> m_records;
};

// How a type the source declares is shown: as written, but a record written out in a
// declaration as "record".
QString shownDeclaredType(const QString &type);
