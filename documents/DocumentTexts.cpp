// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentTexts.h"

#include "base/PolishPlural.h"
#include "text/Utf8Text.h"

// Builds the Polish wording for captions, the window title, questions and notes; it shows nothing
// itself and keeps no state. The close and quit questions go through tabCaption, so an untitled
// document still gets a name, while the notes quote fileNamePart directly and so expect a real
// path. Counts pass through countedNoun, and the raw bytes of a name through shownBytes.
QString fileNamePart(const QString &path)
{
    // A separator that is absent gives -1, so with none of the three the whole path is returned.
    // In "C:\src/a.pas" the largest index is 6, which leaves "a.pas"; a path that ends in a
    // separator gives an empty name.
    const qsizetype last = std::max({path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')),
                                     path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(last + 1);
}

QString tabCaption(const QString &path)
{
    return path.isEmpty() ? untitledCaption() : fileNamePart(path);
}

QString windowTitleFor(const QString &currentFileName)
{
    // The whole path, unlike in a caption, tells apart files of the same name in different
    // folders.
    return QStringLiteral("Vornik - ") + (currentFileName.isEmpty() ? untitledCaption() : currentFileName);
}

QString closeQuestion(const QString &path)
{
    return QStringLiteral("Czy chcesz zapisać „%1” przed zamknięciem?").arg(tabCaption(path));
}

QString quitQuestion(const QString &path)
{
    return QStringLiteral("Czy chcesz zapisać „%1”?").arg(tabCaption(path));
}

namespace {

QString quoted(const QString &text)
{
    return QStringLiteral("„") + text + QStringLiteral("”");
}

QString characters(int count)
{
    // Polish needs three forms: 1 znak, 3 znaki, 5 znaków.
    return countedNoun(count, u"znak", u"znaki", u"znaków");
}

// Where the first of them is: "(w wierszu 3)" for one, "(pierwszy w wierszu 3)" for more.
QString firstLineOf(int count, int line)
{
    return (count == 1 ? QStringLiteral("(w wierszu %1)") : QStringLiteral("(pierwszy w wierszu %1)"))
        .arg(QString::number(line));
}

} // namespace

QString windows1250Note(const QString &path)
{
    return QStringLiteral("Plik %1 jest w stronie kodowej 1250 (z systemu Windows): tak zostanie zapisany.")
        .arg(quoted(fileNamePart(path)));
}

// Every value substituted in one step: a "%2" in the file's name stays as it is.
QString replacedOnSaveNote(const QString &path, int count, int firstLine, int codePage)
{
    return QStringLiteral("W pliku %1 zapisano %2 spoza strony kodowej %3 jako _ %4.")
        .arg(quoted(fileNamePart(path)), characters(count), QString::number(codePage), firstLineOf(count, firstLine));
}

QString outsideChangeOnSaveQuestion(const QString &path)
{
    // The explained answers must match what TabSet::saveActiveTo does with them: Yes goes on to
    // write, No calls reloadActive, Cancel returns.
    return QStringLiteral("Plik %1 zmienił inny program, odkąd go otwarto lub zapisano. Zapisać go mimo to?\n\n"
                          "Tak – zapisz tekst z karty (zmiany tamtego programu przepadną).\n"
                          "Nie – wczytaj do karty wersję z dysku (zmiany z karty przepadną).\n"
                          "Anuluj – nie zapisuj.")
        .arg(quoted(fileNamePart(path)));
}

QString outsideChangeQuestion(const QString &path)
{
    return QStringLiteral("Plik %1 zmienił inny program. Wczytać go ponownie?").arg(quoted(fileNamePart(path)));
}

QString outsideChangeOverChangesQuestion(const QString &path)
{
    // Chosen when the tab's changed flag is set, since a Yes replaces the editor's text.
    return QStringLiteral("Plik %1 zmienił inny program, a karta ma niezapisane zmiany. "
                          "Wczytać plik ponownie? Zmiany z karty przepadną.")
        .arg(quoted(fileNamePart(path)));
}

QString linkSwappedInNote(const QString &path)
{
    // TabSet::linkRefusal tests for this case first, so a swapped-in link that also points at
    // nothing gets this note.
    return QStringLiteral("Nie zapisano pliku %1: w jego miejscu stoi teraz dowiązanie symboliczne, którego nie było "
                          "przy otwarciu, więc zapis trafiłby do innego pliku. Zapisz go pod inną nazwą.")
        .arg(quoted(fileNamePart(path)));
}

QString otherUsersLinkNote(const QString &path)
{
    return QStringLiteral("Nie zapisano pliku %1: to dowiązanie symboliczne innego użytkownika w folderze, do którego "
                          "każdy może pisać; mogło zostać podstawione. Zapisz go pod inną nazwą.")
        .arg(quoted(fileNamePart(path)));
}

QString danglingLinkNote(const QString &path)
{
    return QStringLiteral("Nie zapisano pliku %1: to dowiązanie symboliczne wskazuje plik, którego nie ma, "
                          "a zapis utworzyłby go w innym miejscu. Zapisz go pod inną nazwą.")
        .arg(quoted(fileNamePart(path)));
}

QString tabLimitNote(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << quoted(fileNamePart(path));
    // The names are joined before the single substitution, so a "%1" in a file name stays as it
    // is.
    return QStringLiteral("Można otworzyć najwyżej 50 kart: nie otwarto %1.").arg(names.join(QStringLiteral(", ")));
}

QString newTabLimitNote()
{
    return QStringLiteral("Można otworzyć najwyżej 50 kart: nie utworzono nowego dokumentu.");
}

QString argumentLimitNote(int count)
{
    // The caller refuses from maxTabs arguments up, so 49 is the most it accepts.
    return QStringLiteral("Z wiersza poleceń można otworzyć najwyżej 49 plików: podano %1, nie otwarto żadnego.")
        .arg(countedNoun(count, u"plik", u"pliki", u"plików"));
}

QString shownBytes(QByteArrayView bytes)
{
    QString shown;
    // Each branch advances by what it used: the bytes 61 B1 62 give "a\xB1b", the stray byte
    // costing one step and the text after it still read.
    for (qsizetype i = 0; i < bytes.size();) {
        if (const int length = utf8SequenceLength(bytes, i); length > 0) {
            shown += QString::fromUtf8(bytes.sliced(i, length));
            i += length;
        } else {
            // Without uchar a byte from 80 up could count as negative where char is signed. Only
            // the digits are put in upper case, not the "x".
            shown += QStringLiteral("\\x") + QString::number(uchar(bytes[i]), 16).toUpper();
            ++i;
        }
    }
    return shown;
}

QString unnamedArgumentNote(QByteArrayView argument)
{
    // The argument comes as bytes because decoding it does not give the same name back.
    return QStringLiteral("Nie można otworzyć %1: nazwa pliku nie jest poprawnym tekstem UTF-8; "
                          "zmień ją, aby otworzyć plik.")
        .arg(quoted(shownBytes(argument)));
}
