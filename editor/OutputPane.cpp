// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/OutputPane.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

// A read-only pane of message lines that grows at the end and reports a double-clicked line by its
// text. Each line is one text block, and with wrapping off it is also one row on the screen.
OutputPane::OutputPane(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("memo"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Long messages are read whole by scrolling sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
}

void OutputPane::appendLine(const QString &line)
{
    appendPlainText(line);
    // Scrolls to the newest line even when the user had scrolled up.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QString OutputPane::firstLine() const
{
    return document()->firstBlock().text();
}

void OutputPane::setFontSize(int points)
{
    QFont resized = font();
    // Zero or a negative size keeps the present one.
    if (points > 0)
        resized.setPointSize(points);
    setFont(resized);
}

void OutputPane::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QTextBlock block = cursorForPosition(event->position().toPoint()).block();
    // cursorForPosition gives the nearest block even for a click in the empty space below the last
    // line, so the click must also lie inside that block's rectangle.
    if (blockBoundingGeometry(block).translated(contentOffset()).contains(event->position()))
        emit lineDoubleClicked(block.text());
}
