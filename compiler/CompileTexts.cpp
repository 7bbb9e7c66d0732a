// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/CompileTexts.h"

// Supplies the Polish sentences for the output pane after a successful compile, or when a unit is
// asked to run; each function only builds and returns its text.
QString programCompiledNote(bool untitled)
{
    return untitled ? QStringLiteral("Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w "
                                     "katalogu z kompilatorem.")
                    : QStringLiteral("Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w "
                                     "katalogu z programem.");
}

QString programCompiledAndStartedNote()
{
    return QStringLiteral("Program został skompilowany poprawnie.");
}

QString unitCompiledNote(const QByteArray &unit)
{
    return QStringLiteral("Moduł %1 został skompilowany poprawnie.").arg(QString::fromLatin1(unit));
}

QString unitRunsThroughProgramsNote(const QByteArray &unit, const QStringList &programs)
{
    const QString name = QString::fromLatin1(unit);
    // arg() fills both places marked %1 with the unit's name.
    QString text = QStringLiteral("Moduł %1 nie jest programem i nie uruchamia się sam: uruchamia się program, "
                                  "który go używa (uses %1).\n")
                       .arg(name);
    // With no programs the text ends by saying that no open program uses the unit, rather than
    // with an empty list.
    if (programs.isEmpty())
        return text + QStringLiteral("Żaden otwarty program nie używa modułu %1.").arg(name);
    // arg() applies to this last sentence alone, not to the text before it.
    return text + QStringLiteral("Otwarte programy, które go używają: %1.").arg(programs.join(QStringLiteral(", ")));
}
