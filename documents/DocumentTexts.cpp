#include "documents/DocumentTexts.h"

QString untitledCaption()
{
    return QStringLiteral("Bez tytułu");
}

QString fileNamePart(const QString &path)
{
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
    return QStringLiteral("Vornik - ") + (currentFileName.isEmpty() ? untitledCaption() : currentFileName);
}

QString closeQuestion(const QString &path)
{
    return QStringLiteral("Czy chcesz zapisać \"%1\" przed zamknięciem?").arg(tabCaption(path));
}

QString quitQuestion(const QString &path)
{
    return QStringLiteral("Czy chcesz zapisać \"%1\"?").arg(tabCaption(path));
}

QString lostCharactersNote(const QString &path, int count, int firstLine)
{
    return QStringLiteral("Plik \"%1\" zawiera %2 znaków spoza strony kodowej 1250: przy zapisie zastąpi je znak _"
                          " (pierwszy w wierszu %3)")
        .arg(fileNamePart(path))
        .arg(count)
        .arg(firstLine);
}
