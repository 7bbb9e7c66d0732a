// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Editor.h"

#include "base/Error.h"
#include "editor/EditorWidget.h"
#include "editor/LineMarkers.h"
#include "editor/PascalLexer.h"
#include "editor/QtColors.h"
#include "text/CodePage.h"
#include "text/EditorEncoding.h"

#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>
#include <algorithm>

namespace {

// Wraps a Scintilla widget holding UTF-8 text and translates between its byte positions and what
// callers use: code page bytes, 1-based lines and columns, and QString offsets. Whole texts enter
// through replaceWidgetText, or as documents swapped by takeDocument and showDocument, which carry
// their undo history and view along; smaller edits replace a target range. m_programChange is
// raised around some of the program's own changes, and tellChanges must run before it drops, so
// that the changed handler does not pass them on as edits. Keys and clicks are seen first by an
// event filter.
constexpr int maxColumnWithoutWrap = 1025;
constexpr int lineNumberMargin = 0;

// For messages with plain numbers; those that carry a pointer call the SendScintilla overloads
// directly.
long send(QsciScintilla *sci, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return sci->SendScintilla(message, wParam, lParam);
}

// Asking for fixed pitch on a proportional family still gives the proportional font: check
// what came back and fall back to the system's monospace family.
QFont fixedPitchFont(const QFont &requested)
{
    if (QFontInfo(requested).fixedPitch())
        return requested;
    QFont font = requested;
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    if (QFontInfo(font).fixedPitch())
        return font;
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system font brings just its family; size, weight and decorations are carried over from
    // the request.
    mono.setPointSizeF(requested.pointSizeF());
    mono.setWeight(requested.weight());
    mono.setItalic(requested.italic());
    mono.setUnderline(requested.underline());
    mono.setStrikeOut(requested.strikeOut());
    return mono;
}

} // namespace

Editor::Editor(QWidget *parent)
    : QObject(parent), m_sci(new EditorWidget(parent)), m_viewport(m_sci->viewport()), m_high(new PascalLexer(this))
{
    m_sci->setObjectName(QStringLiteral("edit"));
    m_sci->setFrameShape(QFrame::NoFrame);
    m_sci->setLexer(m_high);
    // The first call, without a buffer, returns the length and the second fills the array. Both
    // must come before applyDocumentSettings, which writes these characters back, and after
    // setLexer, so that they are the ones in force with the lexer.
    m_wordCharacters = QByteArray(int(send(m_sci, QsciScintillaBase::SCI_GETWORDCHARS)), Qt::Uninitialized);
    m_sci->SendScintilla(QsciScintillaBase::SCI_GETWORDCHARS, uintptr_t(0), m_wordCharacters.data());
    applyDocumentSettings();
    // The caret may stand beyond the end of a line. Scintilla then reports the line's end as its
    // position and the rest as virtual space, which the column and selection code below has to
    // add.
    send(m_sci, QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
         QsciScintillaBase::SCVS_USERACCESSIBLE | QsciScintillaBase::SCVS_RECTANGULARSELECTION);
    // Keeps the caret line's colour visible while another widget, such as a popup, has the focus.
    send(m_sci, QsciScintillaBase::SCI_SETCARETLINEVISIBLEALWAYS, 1);
    m_sci->setAutoIndent(true);
    m_sci->setEdgeMode(QsciScintilla::EdgeNone);
    m_sci->setEdgeColor(toQColor(clHotLight));
    m_sci->setSelectionBackgroundColor(toQColor(clGrayText));
    m_sci->setSelectionForegroundColor(toQColor(clHotLight));
    m_sci->setCaretLineVisible(false);

    m_sci->setMarginType(lineNumberMargin, QsciScintilla::NumberMargin);
    m_sci->setMarginLineNumbers(lineNumberMargin, true);
    // Margins other than the line numbers take no width.
    for (int margin = 1; margin < 5; ++margin)
        m_sci->setMarginWidth(margin, 0);
    LineMarkers::define(*this);

    QFont designFont(QStringLiteral("Courier New"));
    designFont.setPointSize(10);
    designFont.setBold(true);
    setFont(designFont, clYellow);
    bindCommandKeys();

    connect(m_sci, &EditorWidget::changed, this, [this] {
        // Changes made under m_programChange are left out here; replaceInText emits edited itself
        // once it is done.
        if (!m_programChange)
            emit edited();
    });
    connect(m_sci, &EditorWidget::lineCountChanged, this, &Editor::fitLineNumberMargin);
    // Key presses arrive at the widget but mouse events at its viewport, so the filter is needed
    // on both.
    m_sci->installEventFilter(this);
    m_viewport->installEventFilter(this);
}

QsciScintilla *Editor::widget() const
{
    return m_sci;
}

// Scintilla keeps these settings with the document and not with the view. They must therefore be
// applied again whenever the widget gets a fresh document, as takeDocument does; a document shown
// again brings its own.
void Editor::applyDocumentSettings()
{
    m_sci->setUtf8(true);
    m_sci->setEolMode(QsciScintilla::EolUnix);
    m_sci->setTabWidth(8);
    m_sci->setIndentationsUseTabs(false);
    m_sci->setTabIndents(true);
    m_sci->setBackspaceUnindents(true);
    m_sci->SendScintilla(QsciScintillaBase::SCI_SETWORDCHARS, uintptr_t(0), m_wordCharacters.constData());
}

void Editor::bindCommandKeys()
{
    struct Binding {
        QsciCommand::Command command;
        int key;
        int alternateKey;
    };
    // Undo and redo have no keys of the widget's: the window's "Cofnij" and "Dalej" hold them, so
    // that the menu shows them and no key is bound twice.
    const Binding bindings[] = {
        {QsciCommand::Undo, 0, 0},
        {QsciCommand::Redo, 0, 0},
        {QsciCommand::SelectionCut, (Qt::CTRL | Qt::Key_X).toCombined(), (Qt::SHIFT | Qt::Key_Delete).toCombined()},
        {QsciCommand::SelectionCopy, (Qt::CTRL | Qt::Key_C).toCombined(), (Qt::CTRL | Qt::Key_Insert).toCombined()},
        {QsciCommand::Paste, (Qt::CTRL | Qt::Key_V).toCombined(), (Qt::SHIFT | Qt::Key_Insert).toCombined()},
        {QsciCommand::SelectAll, (Qt::CTRL | Qt::Key_A).toCombined(), 0},
    };
    QsciCommandSet *commands = m_sci->standardCommands();
    for (const Binding &b : bindings) {
        for (int key : {b.key, b.alternateKey}) {
            // Whatever command holds the key now gives it up first, so that no key stays on two
            // commands. It may hold it as its main or its alternate key; 0 means no key and is
            // skipped.
            if (QsciCommand *other = key ? commands->boundTo(key) : nullptr) {
                if (other->key() == key)
                    other->setKey(0);
                else
                    other->setAlternateKey(0);
            }
        }
        QsciCommand *command = commands->find(b.command);
        command->setKey(b.key);
        command->setAlternateKey(b.alternateKey);
    }
}

// The view points into Scintilla's own buffer, so it holds only until the next change of the text;
// copy what must outlive that. Asking for it makes the text contiguous, which can move much of it.
QByteArrayView Editor::widgetText() const
{
    const long length = send(m_sci, QsciScintillaBase::SCI_GETLENGTH);
    const auto *bytes = reinterpret_cast<const char *>(send(m_sci, QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArrayView(bytes, length);
}

void Editor::replaceWidgetText(const QByteArray &utf8)
{
    // What the user changed before is told as the user's.
    m_sci->tellChanges();
    m_programChange = true;
    // Undo is off during the swap and its history emptied after it, so that Undo cannot bring back
    // the former text.
    send(m_sci, QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    send(m_sci, QsciScintillaBase::SCI_CLEARALL);
    m_sci->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, uintptr_t(utf8.size()), utf8.constData());
    send(m_sci, QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    send(m_sci, QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    // Must come while m_programChange is still set, or the new text would be announced as an edit.
    m_sci->tellChanges();
    m_programChange = false;
    // A new text starts with the caret at its beginning and the view scrolled to the top left.
    send(m_sci, QsciScintillaBase::SCI_SETEMPTYSELECTION, 0);
    send(m_sci, QsciScintillaBase::SCI_CHOOSECARETX);
    send(m_sci, QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);
    send(m_sci, QsciScintillaBase::SCI_SETXOFFSET, 0);
}

QByteArray Editor::editorText() const
{
    return widgetUtf8ToText(widgetText(), TextEncoding::Windows1250, "\r\n");
}

void Editor::setEditorText(const QByteArray &text)
{
    replaceWidgetText(textToWidgetUtf8(text, TextEncoding::Windows1250, FinalBreak::Drop));
}

QByteArray Editor::textIn(TextEncoding encoding, QByteArrayView lineBreak, ReplacedCharacters *replaced) const
{
    return widgetUtf8ToText(widgetText(), encoding, lineBreak, FinalBreak::Drop, replaced);
}

void Editor::loadText(QByteArrayView bytes, TextEncoding encoding)
{
    // Taken from the bytes as given, before they are converted for the widget.
    m_lineBreak = lineBreakOf(bytes);
    replaceWidgetText(textToWidgetUtf8(bytes, encoding, FinalBreak::Drop));
    // Last, so that a freshly loaded text counts as unmodified.
    setSavePoint();
}

bool Editor::isModified() const
{
    return send(m_sci, QsciScintillaBase::SCI_GETMODIFY) != 0;
}

void Editor::setSavePoint()
{
    send(m_sci, QsciScintillaBase::SCI_SETSAVEPOINT);
}

void Editor::clearEditor()
{
    replaceWidgetText({});
    // Deleting text leaves markers on the line that remains, so they go separately; -1 stands for
    // all marker numbers.
    send(m_sci, QsciScintillaBase::SCI_MARKERDELETEALL, (unsigned long)-1);
    send(m_sci, QsciScintillaBase::SCI_SETSAVEPOINT);
    emit cleared();
}

// Moves the text out with its undo history, selection and scroll position and leaves the widget
// with an empty document. Everything is read before the swap, because afterwards the same messages
// would describe the empty one.
EditorDocument Editor::takeDocument()
{
    m_sci->tellChanges();
    EditorDocument::View view;
    const long main = send(m_sci, QsciScintillaBase::SCI_GETMAINSELECTION);
    view.anchor = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONNANCHOR, main);
    view.caret = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONNCARET, main);
    view.anchorSpace = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONNANCHORVIRTUALSPACE, main);
    view.caretSpace = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE, main);
    // Kept as a document line: a display line's number changes with wrapping, so it would point
    // elsewhere if the width or wrap mode changed in between.
    view.firstLine = send(m_sci, QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                          send(m_sci, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    view.xOffset = send(m_sci, QsciScintillaBase::SCI_GETXOFFSET);
    auto *document = reinterpret_cast<void *>(send(m_sci, QsciScintillaBase::SCI_GETDOCPOINTER));
    // Setting another document drops the widget's own reference; without this one the document
    // would be destroyed while `taken` still points to it.
    m_sci->SendScintilla(QsciScintillaBase::SCI_ADDREFDOCUMENT, 0UL, document);
    EditorDocument taken(m_sci, document, view, m_lineBreak, send(m_sci, QsciScintillaBase::SCI_GETLENGTH));
    // No document given: the widget makes a new empty one of its own.
    m_sci->SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, static_cast<void *>(nullptr));
    applyDocumentSettings();
    documentReplaced();
    emit cleared();
    return taken;
}

void Editor::showDocument(EditorDocument document)
{
    m_sci->tellChanges();
    m_sci->SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, document.m_document);
    const EditorDocument::View &view = document.m_view;
    // Leaves a single selection, number 0, which the next two messages address. The virtual space
    // comes after the positions, since a newly set selection starts without any.
    send(m_sci, QsciScintillaBase::SCI_SETSELECTION, view.caret, view.anchor);
    send(m_sci, QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, view.caretSpace);
    send(m_sci, QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, view.anchorSpace);
    send(m_sci, QsciScintillaBase::SCI_CHOOSECARETX);
    send(m_sci, QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
         send(m_sci, QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, view.firstLine));
    send(m_sci, QsciScintillaBase::SCI_SETXOFFSET, view.xOffset);
    // A text of one line has no break that could tell its kind, so it gets CR LF. The count is
    // that of the document just set.
    m_lineBreak = lineCount() > 1 ? document.m_lineBreak : LineBreak::CrLf;
    documentReplaced();
    // The widget holds the document now; the reference taken with it goes.
}

qint64 Editor::documentMemoryBytes() const
{
    // The :: reaches the free function; the bare name would find this method, which takes no
    // length.
    return ::documentMemoryBytes(send(m_sci, QsciScintillaBase::SCI_GETLENGTH));
}

// The widget tells of line counts from changes alone, and a document swapped in is none.
void Editor::documentReplaced()
{
    m_sci->lineCountTold();
    fitLineNumberMargin();
}

int Editor::caretLine() const
{
    const long pos = send(m_sci, QsciScintillaBase::SCI_GETCURRENTPOS);
    return int(send(m_sci, QsciScintillaBase::SCI_LINEFROMPOSITION, pos)) + 1;
}

// Counts characters, not bytes: after "ąb", three bytes in UTF-8, the column is 3, and with 4
// columns of virtual space beyond the end it is 7.
int Editor::caretColumn() const
{
    const long pos = send(m_sci, QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = send(m_sci, QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
    const long start = send(m_sci, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long main = send(m_sci, QsciScintillaBase::SCI_GETMAINSELECTION);
    const long virtualSpace = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE, main);
    return int(send(m_sci, QsciScintillaBase::SCI_COUNTCHARACTERS, start, pos) + virtualSpace) + 1;
}

void Editor::setCaretLine(int line)
{
    // The column is kept even where the new line is shorter, as placeCaret makes up the rest with
    // virtual space.
    placeCaret(line, caretColumn());
}

void Editor::setCaretColumn(int column)
{
    placeCaret(caretLine(), column);
}

// Takes 1-based numbers and brings them into range: the line to the lines there are, the column to
// 1 or more.
void Editor::placeCaret(int line, int column)
{
    const int lines = int(send(m_sci, QsciScintillaBase::SCI_GETLINECOUNT));
    line = std::clamp(line, 1, std::max(lines, 1));
    column = std::max(column, 1);
    if (!m_wordWrap)
        column = std::min(column, maxColumnWithoutWrap);
    const long start = send(m_sci, QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1);
    const long end = send(m_sci, QsciScintillaBase::SCI_GETLINEENDPOSITION, line - 1);
    const long length = send(m_sci, QsciScintillaBase::SCI_COUNTCHARACTERS, start, end);
    long pos = end, virtualSpace = 0;
    // On a line of 5 characters, column 6 is its end with no virtual space; column 9 is the end
    // plus 8 - 5 = 3.
    if (column - 1 <= length)
        pos = send(m_sci, QsciScintillaBase::SCI_POSITIONRELATIVE, start, column - 1);
    else
        virtualSpace = column - 1 - length;
    send(m_sci, QsciScintillaBase::SCI_SETEMPTYSELECTION, pos);
    // Caret and anchor get the same virtual space, otherwise the blanks between them would be
    // selected.
    send(m_sci, QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, virtualSpace);
    send(m_sci, QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, virtualSpace);
    // Makes this column the one that moving up and down aims for.
    send(m_sci, QsciScintillaBase::SCI_CHOOSECARETX);
    send(m_sci, QsciScintillaBase::SCI_SCROLLCARET);
}

// The length as if breaks were CR LF: "ab", a break and "cd" give 5 characters plus 1 for the
// break, 6 in all. Virtual space counts as blanks.
int Editor::selectionLength() const
{
    const long main = send(m_sci, QsciScintillaBase::SCI_GETMAINSELECTION);
    long caret = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONNCARET, main);
    long anchor = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONNANCHOR, main);
    long caretSpace = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE, main);
    long anchorSpace = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONNANCHORVIRTUALSPACE, main);
    // Puts the later end into caret, whichever way the selection was made, because sliced needs a
    // length that is not negative.
    if (caret < anchor || (caret == anchor && caretSpace < anchorSpace)) {
        std::swap(caret, anchor);
        std::swap(caretSpace, anchorSpace);
    }
    const QByteArrayView text = widgetText().sliced(anchor, caret - anchor);
    const long characters = send(m_sci, QsciScintillaBase::SCI_COUNTCHARACTERS, anchor, caret);
    // The difference can fall below zero: from 5 columns past a line's end to the start of the
    // next line it is 1 + 1 + 0 - 5 = -3, which becomes 0.
    return int(std::max(0L, characters + long(text.count('\n')) + caretSpace - anchorSpace));
}

void Editor::setActiveLineColor(TColor color)
{
    m_activeLineColor = color;
    m_sci->setCaretLineVisible(color != clNone);
    if (color != clNone)
        m_sci->setCaretLineBackgroundColor(toQColor(color));
}

void Editor::executeEditorCommand(EditorCommand command)
{
    switch (command) {
    case EditorCommand::ecUndo: m_sci->undo(); break;
    case EditorCommand::ecRedo: m_sci->redo(); break;
    case EditorCommand::ecCut:
        // The text goes only once the clipboard has taken it.
        if (m_sci->hasSelectedText()) {
            // Throws when the copy failed, and so leaves before the text is cleared.
            copySelection();
            send(m_sci, QsciScintillaBase::SCI_CLEAR);
        }
        break;
    case EditorCommand::ecCopy:
        if (m_sci->hasSelectedText())
            copySelection();
        break;
    case EditorCommand::ecPaste: m_sci->paste(); break;
    case EditorCommand::ecSelectAll: m_sci->selectAll(); break;
    }
    // Reports what the command changed before the caller goes on.
    m_sci->tellChanges();
}

// The clipboard took the text only if it holds it afterwards: one that refused it may still
// hold an older text, and a cut must then keep the selection. The widget's selected text is
// the very text its copy puts there.
void Editor::copySelection()
{
    const QString copied = m_sci->selectedText();
    m_sci->copy();
    if (QGuiApplication::clipboard()->text() != copied)
        throw Error(QStringLiteral("Clipboard copy operation failed"));
}

// Read from the widget's own key table, where bindCommandKeys put the keys.
std::optional<EditorCommand> Editor::clipboardCommandOf(const QKeyEvent &key) const
{
    // The keypad flag is masked out, so that Ctrl+Insert on the keypad finds the same binding as
    // the other Insert key.
    const QsciCommand *bound = m_sci->standardCommands()->boundTo(
        key.key() | (key.modifiers() & ~Qt::KeypadModifier).toInt());
    if (bound && bound->command() == QsciCommand::SelectionCut)
        return EditorCommand::ecCut;
    if (bound && bound->command() == QsciCommand::SelectionCopy)
        return EditorCommand::ecCopy;
    // Paste has keys in the table too but is not returned, so the widget handles it itself.
    return std::nullopt;
}

// 0-based, as Scintilla counts, whereas caretLine is 1-based.
long Editor::caretLineNumber() const
{
    return send(m_sci, QsciScintillaBase::SCI_LINEFROMPOSITION, send(m_sci, QsciScintillaBase::SCI_GETCURRENTPOS));
}

QByteArray Editor::caretLineText() const
{
    const long line = caretLineNumber();
    const long start = send(m_sci, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = send(m_sci, QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    // The line's bytes alone: the whole text's pointer would move the gap, copying the document.
    const auto *bytes = reinterpret_cast<const char *>(send(m_sci, QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start));
    // A character that code page lacks (852's frames) reads as a blank, which ends a word: as "_"
    // it would join the word beside it, and a completion would replace it.
    const QString characters = QString::fromUtf8(QByteArrayView(bytes, end - start));
    QByteArray text;
    text.reserve(characters.size());
    // Goes by code points, so that a character outside UTF-16's basic plane also gives one byte.
    // Index n in the result is then column n + 1 of caretColumn.
    for (const char32_t character : characters.toUcs4()) {
        const uchar byte = unicodeToWindows1250(character);
        text += char(byte == '_' && character != U'_' ? ' ' : byte);
    }
    return text;
}

// The columns are 0-based and count characters; they are turned into byte positions of the UTF-8
// text here.
void Editor::replaceInCaretLine(qsizetype start, qsizetype end, const QByteArray &text)
{
    const long line = caretLineNumber();
    const long lineStart = send(m_sci, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineEnd = send(m_sci, QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const long length = send(m_sci, QsciScintillaBase::SCI_COUNTCHARACTERS, lineStart, lineEnd);
    QByteArray utf8 = textToWidgetUtf8(text, TextEncoding::Windows1250, FinalBreak::Keep);
    long from = lineEnd, to = lineEnd;
    if (start > length) {
        // A start in virtual space needs real blanks: with 3 characters in the line and start 5,
        // two blanks and the text are appended at the line's end.
        utf8.prepend(QByteArray(start - length, ' '));
    } else {
        from = send(m_sci, QsciScintillaBase::SCI_POSITIONRELATIVE, lineStart, start);
        // The end may lie beyond the line and is cut to its length, so the line break is not
        // replaced.
        to = send(m_sci, QsciScintillaBase::SCI_POSITIONRELATIVE, lineStart, std::min<qsizetype>(end, length));
    }
    send(m_sci, QsciScintillaBase::SCI_BEGINUNDOACTION);
    send(m_sci, QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
    m_sci->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(utf8.size()), utf8.constData());
    send(m_sci, QsciScintillaBase::SCI_ENDUNDOACTION);
    // The size in bytes, added blanks included, puts the caret right after the inserted text.
    send(m_sci, QsciScintillaBase::SCI_SETEMPTYSELECTION, from + utf8.size());
    send(m_sci, QsciScintillaBase::SCI_CHOOSECARETX);
    send(m_sci, QsciScintillaBase::SCI_SCROLLCARET);
    // m_programChange is not set here, so the replacement is reported as an edit like typing.
    m_sci->tellChanges();
}

QRect Editor::caretRect() const
{
    const long pos = send(m_sci, QsciScintillaBase::SCI_GETCURRENTPOS);
    const int x = int(send(m_sci, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos));
    const int y = int(send(m_sci, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos));
    const int height = int(send(m_sci, QsciScintillaBase::SCI_TEXTHEIGHT, caretLineNumber()));
    // In screen coordinates, since the completion list places a top-level window by it.
    return QRect(m_sci->viewport()->mapToGlobal(QPoint(x, y)), QSize(1, height));
}

void Editor::setKeyInterceptor(std::function<bool(const QKeyEvent &)> interceptor)
{
    m_keyInterceptor = std::move(interceptor);
}

int Editor::lineCount() const
{
    // At least 1, as an empty document has one line.
    return int(send(m_sci, QsciScintillaBase::SCI_GETLINECOUNT));
}

QString Editor::unicodeText() const
{
    return QString::fromUtf8(widgetText());
}

// Positions in the QString of unicodeText, not bytes: with "b" selected in "ąb", the 2 bytes
// before it make a start of 1 and the length is 1.
TextMatch Editor::selectionInText() const
{
    const long start = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = send(m_sci, QsciScintillaBase::SCI_GETSELECTIONEND);
    const QByteArrayView text = widgetText();
    const qsizetype before = QString::fromUtf8(text.first(start)).size();
    return {before, QString::fromUtf8(text.sliced(start, end - start)).size()};
}

void Editor::selectInText(TextMatch range)
{
    const QList<qsizetype> bytes = utf8Offsets(unicodeText(), {range.start, range.start + range.length});
    // SCI_SETSEL also scrolls the caret into view, so no separate scrolling is needed.
    send(m_sci, QsciScintillaBase::SCI_SETSEL, bytes[0], bytes[1]);
    send(m_sci, QsciScintillaBase::SCI_CHOOSECARETX);
}

// The ranges must be in ascending order without overlap: the span runs from the first one's start
// to the last one's end. All of them become one undo step.
void Editor::replaceInText(const QList<TextMatch> &ranges, const QString &replacement)
{
    if (ranges.isEmpty())
        return;
    const QString text = unicodeText();
    // The caret's offset belongs to the old text, so it is read before the change and mapped to
    // the new text afterwards.
    const qsizetype caret = QString::fromUtf8(widgetText().first(send(m_sci, QsciScintillaBase::SCI_GETCURRENTPOS))).size();
    const qsizetype first = ranges.first().start, last = ranges.last().start + ranges.last().length;
    const QList<qsizetype> bytes = utf8Offsets(text, {first, last});
    // One change over the whole span rather than one per match: the widget's work per change
    // grows with the text, which made thousands of replacements, and their undo, take minutes.
    const QByteArray utf8 = replacedSpan(text, ranges, replacement).toUtf8();
    m_programChange = true;
    send(m_sci, QsciScintillaBase::SCI_BEGINUNDOACTION);
    send(m_sci, QsciScintillaBase::SCI_SETTARGETRANGE, bytes[0], bytes[1]);
    m_sci->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(utf8.size()), utf8.constData());
    send(m_sci, QsciScintillaBase::SCI_ENDUNDOACTION);
    m_sci->tellChanges();
    m_programChange = false;
    selectInText({positionAfterReplacing(ranges, replacement.size(), caret), 0});
    // Emitted once, when the caret is already in place; the handler kept quiet during the change.
    emit edited();
}

void Editor::setColor(TColor color)
{
    m_color = color;
    applyBaseStyle();
}

void Editor::setRightEdgeColor(TColor color)
{
    m_sci->setEdgeColor(toQColor(color));
}

void Editor::setSelectedBackground(TColor color)
{
    m_sci->setSelectionBackgroundColor(toQColor(color));
}

void Editor::setSelectedForeground(TColor color)
{
    m_sci->setSelectionForegroundColor(toQColor(color));
}

void Editor::setFont(const QFont &font, TColor color)
{
    // Holds the font really used, which may be another family than the one asked for.
    m_font = fixedPitchFont(font);
    m_fontColor = color;
    applyBaseStyle();
    // applyBaseStyle has set the margin's font anew, so the digits are measured again after it.
    fitLineNumberMargin();
}

void Editor::applyBaseStyle()
{
    // Under a lexer the widget's own font and colour setters do nothing: every style takes them.
    m_high->setBase(m_font, toQColor(m_fontColor), toQColor(m_color));
    // Restyling every style resets the margin's style as well.
    QFont gutterFont(QStringLiteral("Courier New"));
    gutterFont.setPointSize(8); // QScintilla takes point sizes only
    gutterFont.setBold(true);
    m_sci->setMarginsFont(gutterFont);
    m_sci->setMarginsForegroundColor(toQColor(clWindowText));
    m_sci->setMarginsBackgroundColor(toQColor(clBtnFace));
    m_sci->setCaretForegroundColor(toQColor(m_fontColor));
}

void Editor::setWordWrap(bool on)
{
    // placeCaret reads this flag too: with wrapping on, the limit on the column is lifted.
    m_wordWrap = on;
    m_sci->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

void Editor::focus()
{
    m_sci->setFocus();
}

// The margin holds the line numbers in a field of at least 4 digits and widens with the count.
void Editor::fitLineNumberMargin()
{
    const int lines = int(send(m_sci, QsciScintillaBase::SCI_GETLINECOUNT));
    // 250 lines still take 4 digits and 12345 take 5; with digits 7 pixels wide the margin is 14 +
    // 28 = 42 and 14 + 35 = 49.
    const int digits = std::max(4, int(QString::number(lines).size()));
    const long digitWidth = m_sci->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                 uintptr_t(QsciScintillaBase::STYLE_LINENUMBER), "0");
    m_sci->setMarginWidth(lineNumberMargin, int(10 + 2 + 2 + digits * digitWidth));
}

bool Editor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sci && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Emitted ahead of the tests below, so listeners hear of keys that the widget does not
        // get.
        emit keyPressed(key->key(), key->modifiers());
        if (m_keyInterceptor && m_keyInterceptor(*key))
            return true;
        // The interceptor has had its turn; cut and copy keys now go out as a signal and are kept
        // from the widget, which would otherwise run its own command without copySelection's
        // check.
        if (const std::optional<EditorCommand> command = clipboardCommandOf(*key)) {
            emit clipboardKeyPressed(*command);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_viewport
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The release is not swallowed: the widget handles it after the listeners.
        emit clicked();
    }
    return QObject::eventFilter(watched, event);
}
