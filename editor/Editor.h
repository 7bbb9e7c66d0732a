// SPDX-License-Identifier: GPL-3.0-or-later
// The source editor `edit`: the one class over QsciScintilla, offering exactly the editor
// operations the program uses. The widget holds Unicode: a document's every character stays as it
// is, and is turned into its code page's bytes only where a text leaves the editor (textIn).
// Lines and columns are 1-based.
#pragma once

#include "base/Colors.h"
#include "editor/EditorCommand.h"
#include "editor/EditorDocument.h"
#include "editor/TextSearch.h"
#include "text/EditorEncoding.h"
#include "text/LineBreak.h"

#include <QByteArray>
#include <QFont>
#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

class EditorWidget;
class QKeyEvent;
class QsciScintilla;
class PascalLexer;

class Editor : public QObject {
    Q_OBJECT
public:
    explicit Editor(QWidget *parent);

    QsciScintilla *widget() const;
    PascalLexer *highlighter() const { return m_high; }

    // All lines in code page 1250 (what the completion list and the debugger read), joined with
    // CR LF, no break after the last one; a character that code page lacks reads "_".
    QByteArray editorText() const;
    // A text in code page 1250, split at CR LF, CR and LF (a final break makes no empty last
    // line); empties the undo history, caret to 1,1, view to the start; no edited; the
    // line-break style stays.
    void setEditorText(const QByteArray &text);
    // The lines as a file in the encoding holds them: joined with `lineBreak`, one final break
    // left out, a character that the encoding lacks as "_" (counted in `replaced`). The editor is
    // left as it was.
    QByteArray textIn(TextEncoding encoding, QByteArrayView lineBreak, ReplacedCharacters *replaced = nullptr) const;
    // A text's bytes in the encoding, split as setEditorText splits, every character kept; sets
    // the line-break style from them and the save point.
    void loadText(QByteArrayView bytes, TextEncoding encoding);
    // Whether the text differs from the save point: undo back to it makes it unchanged again.
    bool isModified() const;
    // The text as it is now is the saved one; undo, redo, caret and view stay.
    void setSavePoint();
    // Empties the lines, bookmarks and histories and marks the text unmodified; no edited, but
    // Cleared.
    void clearEditor();
    // The document shown, with its undo history and where the view stands in it, taken out of the
    // editor, which then shows a new empty document as clearEditor leaves it; no edited, but
    // Cleared.
    EditorDocument takeDocument();
    // Shows a document taken before exactly as it was taken, in place of the one shown, which
    // goes; no edited. The line-break style becomes what loading its text from a file written in
    // the style it was taken with would set: that style, or CR LF for a text of one line.
    void showDocument(EditorDocument document);
    // What the shown document takes in memory, as documentMemoryBytes counts.
    qint64 documentMemoryBytes() const;

    int caretLine() const;
    void setCaretLine(int line);
    // Characters before the caret plus the virtual space beyond the line end, from 1; a tab is 1.
    int caretColumn() const;
    void setCaretColumn(int column);
    // Characters selected, a line break counting 2.
    int selectionLength() const;

    void setActiveLineColor(TColor color);
    TColor activeLineColor() const { return m_activeLineColor; }
    void executeEditorCommand(EditorCommand command);

    void setColor(TColor color);
    TColor color() const { return m_color; }
    void setRightEdgeColor(TColor color);
    void setSelectedBackground(TColor color);
    void setSelectedForeground(TColor color);

    // A proportional font is replaced by a fixed-pitch one of the same size and style.
    void setFont(const QFont &font, TColor color);
    const QFont &font() const { return m_font; }
    TColor fontColor() const { return m_fontColor; }
    // The caret's line as code page 1250 bytes, one a character, without its line break; a
    // character that code page lacks is a blank.
    QByteArray caretLineText() const;
    // Replaces the 0-based columns [start, end) of the caret's line with `text` as one undo step,
    // raising edited; a start beyond the end of the line pads it with spaces. The caret ends
    // after the new text with nothing selected.
    void replaceInCaretLine(qsizetype start, qsizetype end, const QByteArray &text);
    // The caret's character cell in global coordinates, as tall as its line.
    QRect caretRect() const;
    // Takes a key press away from the editor after keyPressed ran: the interceptor returns true
    // for the keys it handled.
    void setKeyInterceptor(std::function<bool(const QKeyEvent &)> interceptor);

    int lineCount() const;
    // The text as the widget holds it, in Unicode with LF breaks: what find and replace search.
    // The positions below are UTF-16 positions in it.
    QString unicodeText() const;
    // The selection's start and end (the caret alone when nothing is selected).
    TextMatch selectionInText() const;
    // Selects the range, the caret at its end, and scrolls it into view.
    void selectInText(TextMatch range);
    // Replaces each range (ascending, not overlapping) with `replacement` as one undo step,
    // raising edited once. The caret stays by its text, with nothing selected.
    void replaceInText(const QList<TextMatch> &ranges, const QString &replacement);

    void setWordWrap(bool on);
    bool wordWrap() const { return m_wordWrap; }
    LineBreak lineBreakStyle() const { return m_lineBreak; }
    void focus();

signals:
    // Every change recorded in the undo history, once the event or command that made it has
    // ended (once for all it made); never the program's own replacements. The widget's own
    // textChanged does not come while no assistive technology listens (EditorWidget).
    void edited();
    void clicked(); // a click with the left button
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The key of cut or copy was pressed (Ctrl+X, Shift+Del, Ctrl+C, Ctrl+Ins). The editor leaves
    // the command to the window, which carries it out with executeEditorCommand inside its error
    // guard, so that a clipboard refusing the text is reported and a cut keeps the text.
    void clipboardKeyPressed(EditorCommand command);
    // clearEditor emptied the editor: the document it showed has left it (a tab change, a new
    // or opened document, a closed tab).
    void cleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void replaceWidgetText(const QByteArray &utf8);
    // The widget's own bytes, valid until its text next changes.
    QByteArrayView widgetText() const;
    void placeCaret(int line, int column);
    void applyBaseStyle();
    // What the widget keeps in each document rather than in its view: a new document takes it.
    void applyDocumentSettings();
    void fitLineNumberMargin();
    void documentReplaced();
    void bindCommandKeys();
    void copySelection();
    std::optional<EditorCommand> clipboardCommandOf(const QKeyEvent &key) const;
    long caretLineNumber() const;

    EditorWidget *m_sci;
    // Compared with what the event filter watches without a call into the widget, which may be
    // half destroyed by then: its destructor still sends events.
    QWidget *m_viewport;
    // The word characters the lexer gave the first document, for every later one.
    QByteArray m_wordCharacters;
    PascalLexer *m_high;
    bool m_programChange = false;
    bool m_wordWrap = false;
    LineBreak m_lineBreak = LineBreak::CrLf;
    TColor m_color = clHotLight;
    TColor m_fontColor = clYellow;
    TColor m_activeLineColor = clNone;
    QFont m_font;
    std::function<bool(const QKeyEvent &)> m_keyInterceptor;
};
