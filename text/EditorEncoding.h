// SPDX-License-Identifier: GPL-3.0-or-later
// Between the editor's byte texts (code page 1250, any line breaks) and the widget's UTF-8
// with LF breaks. All 256 byte values survive the round trip, NUL included.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

enum class FinalBreak { Keep, Drop };

// CR LF, lone CR and lone LF become LF; with Drop, one break at the very end is left out.
QByteArray editorBytesToWidgetUtf8(QByteArrayView bytes, FinalBreak finalBreak);

// Each LF becomes `lineBreak`; a character that code page 1250 lacks becomes "_".
QByteArray widgetUtf8ToEditorBytes(QByteArrayView utf8, QByteArrayView lineBreak);

// The lines of an editor text (any line breaks) joined with `lineBreak`, as they would be written
// after the text replaced the editor's: one final break is left out.
QByteArray withLineBreaks(QByteArrayView text, QByteArrayView lineBreak);
