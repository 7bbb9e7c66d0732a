// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/PolishCompilerWords.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace {

// A compiler word in both cases a message needs: the nominative, and the genitive after
// „oczekiwano”.
struct PolishWord {
    const char *compiler;
    const char *nominative;
    const char *genitive;
};

// The scanner's names of tokens, and the type checker's names of types no program can write.
const PolishWord compilerWords[] = {
    {"identifier", "identyfikator", "identyfikatora"},
    {"ordinal const", "liczba całkowita", "liczby całkowitej"},
    {"const real", "liczba rzeczywista", "liczby rzeczywistej"},
    {"const string", "stała tekstowa", "stałej tekstowej"},
    {"const wstring", "stała tekstowa", "stałej tekstowej"},
    {"const char", "stała znakowa", "stałej znakowej"},
    {"const wchar", "stała znakowa", "stałej znakowej"},
    {"end of file", "koniec pliku", "końca pliku"},
    {"Constant String", "stała tekstowa", "stałej tekstowej"},
    {"<enumeration type>", "typ wyliczeniowy", "typu wyliczeniowego"},
};

// A type the compiler names by what it stands for, and the program's own word for it.
struct TypeAlias {
    QString compiler;
    QString program;
};

bool holdsWord(const QString &text, const QString &word)
{
    const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(word), QRegularExpression::CaseInsensitiveOption);
    return text.contains(whole);
}

// The program's spelling of `word` where it writes the word and never `compilerName`.
QString spellingIn(const QString &programText, const QString &word, const QString &compilerName)
{
    if (holdsWord(programText, compilerName))
        return {};
    const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(word), QRegularExpression::CaseInsensitiveOption);
    return whole.match(programText).captured();
}

// In the Turbo Pascal and Free Pascal modes integer is SmallInt and string is ShortString; the
// Object Pascal and Delphi modes make integer LongInt, and Delphi's mode or {$H+} make string
// AnsiString.
QList<TypeAlias> typeAliasesOf(const QString &programText, CompilerMode compiledIn)
{
    static const QRegularExpression modeDirective(QStringLiteral("\\{\\$mode\\s+(\\w+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression longStrings(QStringLiteral("\\{\\$(H\\+|longstrings\\s+on)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch directive = modeDirective.match(programText);
    const QString mode = directive.hasMatch() ? directive.captured(1).toLower() : compilerModeName(compiledIn);
    const bool delphi = mode.startsWith(QLatin1String("delphi"));
    const QString integerName = delphi || mode == QLatin1String("objfpc") ? QStringLiteral("LongInt") : QStringLiteral("SmallInt");
    const QString stringName = delphi || programText.contains(longStrings) ? QStringLiteral("AnsiString") : QStringLiteral("ShortString");
    QList<TypeAlias> aliases;
    for (const auto &[compiler, word] : {std::pair{integerName, QStringLiteral("integer")},
                                         std::pair{stringName, QStringLiteral("string")},
                                         std::pair{QStringLiteral("LongWord"), QStringLiteral("cardinal")}})
        if (const QString spelled = spellingIn(programText, word, compiler); !spelled.isEmpty())
            aliases << TypeAlias{compiler, spelled};
    return aliases;
}

// A type as the compiler writes it, "{Dynamic} Array Of SmallInt", as the program would:
// "array of integer".
QString programTypeText(QString type, const QList<TypeAlias> &aliases)
{
    static const QRegularExpression dynamicArray(QStringLiteral("\\{Dynamic\\} Array Of\\b"));
    static const QRegularExpression structured(QStringLiteral("\\b(Array(?=\\[)|(Array|Set|File) Of\\b)|(?<=\\] )Of\\b"));
    type.replace(dynamicArray, QStringLiteral("array of"));
    for (QRegularExpressionMatchIterator at = structured.globalMatch(type); at.hasNext();) {
        const QRegularExpressionMatch match = at.next();
        type.replace(match.capturedStart(), match.capturedLength(), match.captured().toLower());
    }
    for (const TypeAlias &alias : aliases)
        type.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(alias.compiler)), alias.program);
    return type;
}

// What a quoted value „…” of a message becomes; `genitive` after „oczekiwano”.
QString polishValue(const QString &value, bool genitive, const QList<TypeAlias> &aliases)
{
    const auto quoted = [](const QString &text) { return QStringLiteral("„%1”").arg(text); };
    for (const PolishWord &word : compilerWords) {
        const QString polish = QString::fromUtf8(genitive ? word.genitive : word.nominative);
        // A lone "identifier" might be a name the student chose; the token's stands after „oczekiwano”.
        if (value == QLatin1String(word.compiler) && (genitive || value.contains(QLatin1Char(' ')) || value.startsWith(QLatin1Char('<'))))
            return polish;
        // The scanner's "identifier WRITELN": the kind, then the name as the program has it.
        if (value.startsWith(QLatin1String(word.compiler) + QLatin1Char(' ')))
            return polish + QLatin1Char(' ') + quoted(value.mid(qstrlen(word.compiler) + 1));
    }
    static const QRegularExpression procedureType(QStringLiteral("^<procedure variable type of (.*?)(;Register)?>$"));
    if (const QRegularExpressionMatch match = procedureType.match(value); match.hasMatch())
        return (genitive ? QStringLiteral("typu proceduralnego ") : QStringLiteral("typ proceduralny "))
            + quoted(programTypeText(match.captured(1), aliases));
    return quoted(programTypeText(value, aliases));
}

} // namespace

QString polishCompilerWords(const QString &output, const QString &programText, CompilerMode compiledIn)
{
    static const QRegularExpression quotedValue(QStringLiteral("„([^„”\\n]*)”"));
    const QList<TypeAlias> aliases = typeAliasesOf(programText, compiledIn);
    QString result;
    result.reserve(output.size());
    qsizetype copiedTo = 0;
    for (QRegularExpressionMatchIterator at = quotedValue.globalMatch(output); at.hasNext();) {
        const QRegularExpressionMatch match = at.next();
        result += QStringView(output).mid(copiedTo, match.capturedStart() - copiedTo);
        const bool genitive = result.endsWith(QLatin1String("oczekiwano "), Qt::CaseInsensitive);
        result += polishValue(match.captured(1), genitive, aliases);
        copiedTo = match.capturedEnd();
    }
    result += QStringView(output).mid(copiedTo);
    return result;
}

QString withoutDriverExitLine(const QString &output)
{
    static const QRegularExpression driverLine(QStringLiteral("^Error: .* returned an error exitcode\\b.*$"));
    static const QRegularExpression stopped(QStringLiteral("(Kompilacja przerwana|Compilation aborted)$"));
    QStringList lines = output.split(QLatin1Char('\n'));
    for (qsizetype at = 0; at < lines.size(); ++at) {
        if (!driverLine.match(lines[at]).hasMatch())
            continue;
        if (at > 0 && stopped.match(lines[at - 1]).hasMatch())
            lines.removeAt(at--);
        else
            lines[at] = QStringLiteral("Kompilacja nie powiodła się.");
    }
    return lines.join(QLatin1Char('\n'));
}
