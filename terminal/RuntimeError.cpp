// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/RuntimeError.h"

#include "text/LineBreak.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>

namespace {

// Free Pascal's run-time errors (its user's guide, appendix "Run-time errors"), said for a learner.
const std::pair<int, const char16_t *> meanings[] = {
    {2, u"nie znaleziono pliku"},
    {3, u"nie znaleziono ścieżki"},
    {4, u"za dużo otwartych plików"},
    {5, u"odmowa dostępu do pliku"},
    {6, u"nieprawidłowy uchwyt pliku"},
    {100, u"błąd odczytu z dysku (czytanie za końcem pliku)"},
    {101, u"błąd zapisu na dysk"},
    {102, u"plik nie został przypisany (brak Assign)"},
    {103, u"plik nie jest otwarty"},
    {104, u"plik nie jest otwarty do czytania"},
    {105, u"plik nie jest otwarty do pisania"},
    {106, u"nieprawidłowy format liczby"},
    {200, u"dzielenie przez zero"},
    {201, u"wartość poza zakresem"},
    {202, u"przepełnienie stosu"},
    {203, u"brak pamięci na stercie"},
    {204, u"nieprawidłowa operacja na wskaźniku"},
    {205, u"nadmiar zmiennoprzecinkowy"},
    {206, u"niedomiar zmiennoprzecinkowy"},
    {207, u"nieprawidłowa operacja zmiennoprzecinkowa"},
    {210, u"obiekt nie został zainicjowany"},
    {211, u"wywołanie metody abstrakcyjnej"},
    {212, u"błąd rejestracji strumienia"},
    {213, u"indeks kolekcji poza zakresem"},
    {214, u"przepełnienie kolekcji"},
    {215, u"nadmiar arytmetyczny"},
    {216, u"naruszenie ochrony pamięci"},
    {217, u"nieobsłużony wyjątek"},
    {219, u"nieprawidłowe rzutowanie typu"},
    {222, u"błąd wywołania metody wariantu"},
    {227, u"niespełniona asercja"},
    {229, u"błąd metody safecall"},
    {231, u"uszkodzony stos wyjątków"},
};

// The exceptions that sysutils raises for runtime errors, by the code each stands for.
const std::pair<const char *, int> exceptionCodes[] = {
    {"EDivByZero", 200},     {"EZeroDivide", 200},     {"ERangeError", 201},    {"EStackOverflow", 202},
    {"EOutOfMemory", 203},   {"EInvalidPointer", 204}, {"EOverflow", 205},      {"EUnderflow", 206},
    {"EInvalidOp", 207},     {"EObjectCheck", 210},    {"EAbstractError", 211}, {"EIntOverflow", 215},
    {"EAccessViolation", 216}, {"EInvalidCast", 219},  {"EAssertionFailed", 227}, {"ESafecallException", 229},
};

// EInOutError carries its code only in its message, sysutils' text for that code.
const std::pair<const char *, int> inOutMessages[] = {
    {"File not found", 2},        {"Invalid filename", 3},        {"Too many open files", 4},
    {"Access denied", 5},         {"Invalid file handle", 6},     {"Read past end of file", 100},
    {"Disk Full", 101},           {"File not assigned", 102},     {"File not open", 103},
    {"File not open for input", 104}, {"File not open for output", 105}, {"Invalid input", 106},
};

// Looked up by the full name. A signal missing here, such as SIGINT from Ctrl+C, gets no sentence
// and so does not count as a runtime error.
const std::pair<const char *, const char16_t *> crashSignals[] = {
    {"SIGSEGV", u"naruszenie ochrony pamięci"},
    {"SIGBUS", u"błąd dostępu do pamięci"},
    {"SIGFPE", u"błąd operacji arytmetycznej"},
    {"SIGILL", u"niedozwolona instrukcja procesora"},
    {"SIGABRT", u"program przerwał sam siebie (abort)"},
    {"SIGSYS", u"niedozwolone wywołanie systemowe"},
    {"SIGTRAP", u"pułapka procesora"},
};

// The number at the start of text, with nothing but blanks or "at" behind it; none otherwise.
std::optional<int> leadingNumber(const QByteArray &text)
{
    // Nine digits at most, so the number fits an int. A tenth digit then fails the check below,
    // since it is not a blank.
    qsizetype end = 0;
    while (end < text.size() && end < 9 && text[end] >= '0' && text[end] <= '9')
        ++end;
    // Only the character right after the digits is looked at: "200 at $000000000042E0A9" gives
    // 200, "200x" gives nothing.
    if (end == 0 || (end < text.size() && text[end] != ' '))
        return std::nullopt;
    return text.left(end).toInt();
}

// A backtrace frame that names a line:  "  $0000000000401194  main,  line 5 of source.pas"
std::optional<SourcePlace> frameSourcePlace(const QByteArray &frame)
{
    // The line number is limited to nine digits so that toInt cannot overflow, and trailing blanks
    // or a "\r" stay out of the file name.
    static const QRegularExpression named(QStringLiteral("^\\s*\\$[0-9A-Fa-f]+\\s.*\\bline (\\d{1,9}) of (.+?)\\s*$"));
    const QRegularExpressionMatch match = named.match(QString::fromLatin1(frame));
    // Line 0 is a frame whose line the debug information does not know.
    if (!match.hasMatch() || match.captured(1).toInt() == 0)
        return std::nullopt;
    // A unit found on a search folder is named by its path from the work directory; its name is
    // what says which file of the document's folder it is.
    const QString path = match.captured(2);
    // Without a slash lastIndexOf gives -1, and mid(0) keeps the whole name;
    // "folders/c40e06ed/dzielenie.pas" gives "dzielenie.pas".
    const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // A path that ends in a folder names no file to show.
    if (file.isEmpty())
        return std::nullopt;
    return SourcePlace{file, match.captured(1).toInt()};
}

bool isFrame(const QByteArray &line)
{
    // A frame without a line number counts too, so that it does not end the backtrace in
    // runtimeErrorIn.
    return line.trimmed().startsWith('$');
}

// The exception's class from its message line "EConvertError: "x" is an invalid integer".
QString exceptionClassOf(const QByteArray &line)
{
    // Anything but an identifier followed at once by ": " gives an empty class, and
    // runtimeErrorSentence then names no exception.
    static const QRegularExpression named(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*): "));
    const QRegularExpressionMatch match = named.match(QString::fromLatin1(line));
    return match.hasMatch() ? match.captured(1) : QString();
}

QString exceptionMessageOf(const QByteArray &line)
{
    // The first ": " ends the class, so the message may hold colons of its own. It is trimmed
    // because codeOfException compares it exactly.
    const qsizetype colon = line.indexOf(": ");
    return colon < 0 ? QString() : QString::fromLatin1(line.mid(colon + 2)).trimmed();
}

std::optional<int> codeOfException(const QString &exceptionClass, const QString &message)
{
    // The name must match exactly: EConvertError or a class of the program's own has no code here,
    // and the result stays empty.
    for (const auto &[name, code] : exceptionCodes)
        if (exceptionClass == QLatin1String(name))
            return code;
    if (exceptionClass == QLatin1String("EInOutError"))
        for (const auto &[text, code] : inOutMessages)
            if (message == QLatin1String(text))
                return code;
    return std::nullopt;
}

QString placeText(const SourcePlace &place)
{
    // For source.pas the line alone is said, "wiersz 5"; another file is named, "dzielenie.pas,
    // wiersz 7".
    if (place.file == QLatin1String("source.pas"))
        return QStringLiteral("wiersz %1").arg(place.line);
    return QStringLiteral("%1, wiersz %2").arg(place.file).arg(place.line);
}

} // namespace

// Finds the last report in the output, checks it against the exit code, and takes the place from
// the frames below it. An empty result means that the output holds no report that fits this exit.
std::optional<RuntimeError> runtimeErrorIn(QByteArrayView output, int exitCode)
{
    const QByteArrayView runtimeHead = "Runtime error ";
    const QByteArrayView exceptionHead = "An unhandled exception occurred at $";
    // The last occurrence counts, because the report is printed as the program ends and the
    // program may have printed similar text before.
    const qsizetype runtimeAt = output.lastIndexOf(runtimeHead);
    const qsizetype exceptionAt = output.lastIndexOf(exceptionHead);
    if (runtimeAt < 0 && exceptionAt < 0)
        return std::nullopt;
    RuntimeError error;
    // A head that is missing stands at -1, so the later of the two is one that was found: -1 and
    // 120 choose the exception at 120.
    const bool exception = exceptionAt > runtimeAt;
    QList<QByteArray> lines = linesOf(output.sliced(exception ? exceptionAt : runtimeAt));
    if (exception) {
        // An unhandled exception ends a Free Pascal program with code 217. With another exit code,
        // the text is taken for the program's own output.
        if (exitCode != 217)
            return std::nullopt;
        error.code = 217;
        lines.removeFirst();
        // The message line may be absent; a frame directly below the head must stay in the list,
        // as it may hold the place.
        if (!lines.isEmpty() && !isFrame(lines.first())) {
            error.exceptionClass = exceptionClassOf(lines.first());
            error.exceptionFor = codeOfException(error.exceptionClass, exceptionMessageOf(lines.first()));
            lines.removeFirst();
        }
    } else {
        // The printed number must equal the exit code: "Runtime error 200" from a program that
        // exited with 0 is ignored.
        const std::optional<int> code = leadingNumber(lines.first().mid(runtimeHead.size()));
        if (!code || *code != exitCode)
            return std::nullopt;
        error.code = *code;
        lines.removeFirst();
    }
    // The first frame that names a line gives the place, and those before it without one are
    // passed over. The first line that is no frame ends the backtrace, so later output cannot
    // supply a place.
    for (const QByteArray &line : lines) {
        if (!isFrame(line))
            break;
        if (const std::optional<SourcePlace> place = frameSourcePlace(line)) {
            error.place = place;
            break;
        }
    }
    return error;
}

std::optional<QString> runtimeErrorMeaning(int code)
{
    // A code that is not in the table, such as 218, has no meaning, and runtimeErrorSentence then
    // gives no sentence either.
    for (const auto &[number, meaning] : meanings)
        if (number == code)
            return QString::fromUtf16(meaning);
    return std::nullopt;
}

std::optional<QString> runtimeErrorSentence(const RuntimeError &error)
{
    std::optional<QString> meaning = runtimeErrorMeaning(error.code);
    // exitReport then leaves out the place as well, and the hold line falls back to the plain exit
    // code.
    if (!meaning)
        return std::nullopt;
    // For code 217 with EDivByZero, whose own code is 200, the meaning grows to "nieobsłużony
    // wyjątek EDivByZero – dzielenie przez zero". A class without a known code is just named,
    // except EConvertError, which has a text here.
    if (!error.exceptionClass.isEmpty()) {
        *meaning += QLatin1Char(' ') + error.exceptionClass;
        // The message is not in the sentence: the program printed it just above.
        if (const std::optional<QString> its = error.exceptionFor ? runtimeErrorMeaning(*error.exceptionFor) : std::nullopt)
            *meaning += QStringLiteral(" – ") + *its;
        else if (error.exceptionClass == QLatin1String("EConvertError"))
            *meaning += QStringLiteral(" – tekst nie daje się zamienić na wartość");
    }
    QString sentence = QStringLiteral("Błąd wykonania %1: %2").arg(error.code).arg(*meaning);
    if (error.place)
        sentence += QStringLiteral(" (%1)").arg(placeText(*error.place));
    return sentence + QLatin1Char('.');
}

std::optional<QString> crashSignalSentence(QByteArrayView signalName)
{
    // "SIGSEGV" gives "Błąd wykonania: naruszenie ochrony pamięci (sygnał SIGSEGV).", with no
    // number, as a signal has no runtime error code.
    for (const auto &[name, meaning] : crashSignals)
        if (signalName == QByteArrayView(name))
            return QStringLiteral("Błąd wykonania: %1 (sygnał %2).").arg(QString::fromUtf16(meaning), QLatin1String(name));
    return std::nullopt;
}
