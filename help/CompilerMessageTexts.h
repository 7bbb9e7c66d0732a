// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the compiler's messages by their numbers, read from a message file (the kit's
// lib/messages-pl.msg, or the compiler's own English one), to tell a shown message's number.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <optional>

class CompilerMessageTexts {
public:
    // Adds the messages of a message file ("sym_e_id_not_found=05000_E_Nie odnaleziono
    // identyfikatora $1"); the words the compiler puts before a message's text ("Błąd:") too.
    void addMessageFile(QByteArrayView fileText);

    // The number of the message whose text the shown text is, its $1 … $9 standing for anything;
    // of several, the one with the most fixed text, among the numbers of `wanted` alone when it
    // is not empty. Nothing when no message matches.
    std::optional<int> numberOf(const QString &messageText, const QSet<int> &wanted = {}) const;

    // The words of a message type before the text, the English ones ("Error:", "Fatal:") and
    // those of the files added ("Błąd krytyczny:").
    const QStringList &typeWords() const { return m_typeWords; }

private:
    struct Message {
        int number = 0;
        QRegularExpression pattern;
        qsizetype fixedLength = 0;
    };
    QList<Message> m_messages;
    QStringList m_typeWords{QStringLiteral("Fatal:"), QStringLiteral("Error:"), QStringLiteral("Warning:"),
                            QStringLiteral("Note:"), QStringLiteral("Hint:")};
};

// A message line of the output pane taken apart: "source.pas(3,11) Błąd: (5000) Nie odnaleziono
// identyfikatora y" gives the number 5000 (shown under -vq alone) and the text after it.
struct ShownCompilerMessage {
    std::optional<int> number;
    QString text;
};
ShownCompilerMessage shownCompilerMessage(const QString &line, const QStringList &typeWords);
