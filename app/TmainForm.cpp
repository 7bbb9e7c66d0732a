#include "app/TmainForm.h"

#include "app/ConfigFile.h"
#include "app/DialogFocus.h"
#include "app/FullScreenSwitch.h"
#include "app/RecentFilesMenu.h"
#include "app/SkinColors.h"
#include "app/TskinForm.h"
#include "app/ViewOptions.h"
#include "compiler/CompileCommand.h"
#include "compiler/ConsoleCommandRunner.h"
#include "compiler/ErrorLine.h"
#include "compiler/MessageLine.h"
#include "compiler/TerminalLauncher.h"
#include "debugger/DebugSession.h"
#include "documents/DocumentTexts.h"
#include "documents/ParkTimer.h"
#include "documents/PointerInput.h"
#include "documents/SessionRecovery.h"
#include "documents/TabSet.h"
#include "editor/ClipboardAccessor.h"
#include "editor/CompletionProposal.h"
#include "editor/EditMenuEnabling.h"
#include "editor/Editor.h"
#include "editor/FindBar.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QMimeData>
#include <Qsci/qsciscintilla.h>

TmainForm::TmainForm(const QString &programFolder, const QList<QByteArray> &arguments, Prompts &prompts,
                     QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder), m_arguments(arguments), m_prompts(prompts),
      m_launcher(std::make_unique<TerminalLauncher>(programFolder))
{
    setObjectName(QStringLiteral("mainForm"));
    setWindowTitle(QStringLiteral("Vornik"));
    m_fontDialog.font = QFont(QStringLiteral("Courier New"));
    m_fontDialog.font.setPointSize(10);
    m_fontDialog.color = clYellow;
    m_stateSettled.setSingleShot(true);
    m_stateSettled.setInterval(100);
    connect(&m_stateSettled, &QTimer::timeout, this, &TmainForm::noteNormalFrame);
    createControls();
    createMenus();
    m_fullScreen = new FullScreenSwitch(*this);
    move(designBounds().topLeft());
    resize(designBounds().size());
    FormCreate();
}

TmainForm::~TmainForm()
{
    Platform::setTerminationHandler({});
    Platform::setAbruptExitHandler({});
    // Its terminal and its program end before the work directory that holds their files goes.
    m_debug.reset();
    FormDestroy();
}

// ---- Documents and tabs: the tab set does the work -------------------------------------------

void TmainForm::PrzedZmianaTab()
{
    m_tabSet->park();
}

void TmainForm::PoZmianaTab()
{
    m_tabSet->activate();
    m_debug->tabActivated();
}

void TmainForm::OpenFileInNewTab(const QString &path)
{
    m_tabSet->openInNewTab(path);
}

void TmainForm::CloseTab()
{
    m_tabSet->closeTab();
}

void TmainForm::CloseActiveTab()
{
    m_tabSet->closeActiveTab();
}

void TmainForm::Plik1Click()
{
    fillRecentFilesMenu(*Ostatniepliki1, ConfigFile(m_programFolder).recentFiles(), [this](const QString &path) {
        guarded([&] { m_tabSet->openFiles({path}); });
    });
}

// A list that cannot be stored is reported once, not at every file opened, until a write works
// again; the command that opened or saved goes on.
void TmainForm::rememberRecentFile(const QString &path)
{
    try {
        ConfigFile(m_programFolder).addRecentFile(path);
        m_recentFilesFailureShown = false;
    } catch (const Error &error) {
        if (!std::exchange(m_recentFilesFailureShown, true))
            m_prompts.showError(error.text());
    }
}

void TmainForm::Nowy1Click()
{
    m_tabSet->newDocument();
}

void TmainForm::Otwrz1Click()
{
    m_tabSet->openFromDialog();
}

void TmainForm::Zapisz1Click()
{
    m_tabSet->save();
}

void TmainForm::Zapiszjako1Click()
{
    m_tabSet->saveAs();
}

void TmainForm::Zamknij1Click()
{
    CloseActiveTab();
}

void TmainForm::editChange()
{
    m_tabSet->markActiveChanged();
    m_debug->textChanged();
}

// A change of tab is never refused here; a tab that cannot be parked throws, and the guard
// around this handler keeps the tab.
void TmainForm::tabsChanging(bool &)
{
    PrzedZmianaTab();
}

void TmainForm::tabsChange()
{
    PoZmianaTab();
}

// A press on the strip leaves the keys to the editor, or gives them back; the middle button
// closes the active tab, wherever on the strip it is pressed.
void TmainForm::tabsMouseDown(Qt::MouseButton button, QPoint)
{
    edit->focus();
    if (button != Qt::MiddleButton)
        return;
    postRightClickUnderPointer();
    CloseActiveTab();
}

void TmainForm::WMDropFiles(const QStringList &paths)
{
    m_tabSet->openFiles(paths);
}

void TmainForm::connectHandler(QAction *action, void (TmainForm::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
}

void TmainForm::createControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    tabs = new TabStrip(m_client);
    tabs->setGeometry(0, 0, 800, 20);
    edit = new Editor(m_client);
    edit->widget()->setGeometry(0, 21, 793, 508);
    proposal = new CompletionProposal(edit);
    memo = new OutputPane(m_client);
    memo->setGeometry(0, 528, 793, 50);
    findBar = new FindBar(*edit);
    m_tabSet = std::make_unique<TabSet>(documents, *edit, *tabs, *memo, work, m_prompts, *this);
    m_tabSet->setFileRecorder([this](const QString &path) { rememberRecentFile(path); });
    m_debug = std::make_unique<DebugSession>(DebugSession::Parts{*this, *edit, *memo, *tabs, *m_tabSet, documents, work,
                                                                 m_prompts, m_programFolder, [this] { return compileCommand(); }});

    connect(edit, &Editor::OnClick, this, [this] { guarded([&] { editClick(); }); });
    connect(memo, &OutputPane::OnDblClick, this, [this](const QString &line) { guarded([&] { memoDblClick(line); }); });
    connect(edit, &Editor::OnChange, this, [this] { guarded([&] { editChange(); }); });
    // The red line marks a line of the text it was found in, not of the next one shown.
    connect(edit, &Editor::Cleared, this, [this] { removeErrorMark(*edit, ErrorLineShown); });
    connect(edit, &Editor::OnKeyDown, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { guarded([&] { editKeyDown(key, modifiers); }); });
    connect(edit, &Editor::OnClipboardKey, this,
            [this](EditorCommand command) { guarded([&] { edit->ExecuteEditorCommand(command); }); });
    connect(tabs, &TabStrip::OnChanging, this, [this](bool &allow) {
        allow = guarded([&] { tabsChanging(allow); }) && allow;
    });
    connect(tabs, &TabStrip::OnChange, this, [this] { guarded([&] { tabsChange(); }); });
    connect(tabs, &TabStrip::OnMouseDown, this,
            [this](Qt::MouseButton button, QPoint position) { guarded([&] { tabsMouseDown(button, position); }); });
    m_client->installEventFilter(this);
}

// ---- Start-up, showing, layout, closing -------------------------------------------------------

void TmainForm::FormCreate()
{
    guarded([&] {
        setStartCaption();
        // Said once start-up has ended, also when it stopped early: every park empties the pane.
        const auto folderNotes = qScopeGuard([this] {
            for (const QString &note : workDirectoryFolderNotes(work))
                memo->appendPlainText(note);
        });
        createWorkDirectory();
        loadCompletionList();
        copyCompilerDriver();
        copyNativeCompiler();
        writeCompilerConfig();
        applyStoredSettings();
        acceptDroppedFiles();
        createClipboardAccessor();
        // What opening the command line's files says stays through the recovered tabs.
        const TabSet::KeptNotes openingNotes(*m_tabSet);
        openStartupDocuments();
        // Guarded first: the recovery question may wait long for its answer.
        guardAgainstAbruptEnds();
        offerRecovery();
    });
}

void TmainForm::setStartCaption()
{
    setWindowTitle(windowTitleFor(QString()));
}

void TmainForm::createWorkDirectory()
{
    work.create();
    work.writeOwnerRecord(m_programFolder);
}

void TmainForm::loadCompletionList()
{
    proposal->setItemList(Completion::readCompletionList(m_programFolder + QStringLiteral("lib/cmds.hlp")));
}

void TmainForm::copyCompilerDriver()
{
    work.copyCompilerDriver(m_programFolder);
}

void TmainForm::copyNativeCompiler()
{
    work.copyNativeCompiler(m_programFolder);
}

void TmainForm::writeCompilerConfig()
{
    work.writeCompilerConfig(m_programFolder);
}

void TmainForm::applyStoredSettings()
{
    const ConfigFile config(m_programFolder);
    const SkinColors colors = readSkinColors(config);
    applySkinColors(*edit, colors);
    Zawijajwiersze1->setChecked(config.wordWrap());
    if (const int size = config.fontSize(); size > 0)
        m_fontDialog.font.setPointSize(size);
    if (const QString family = config.fontFamily(); !family.isEmpty())
        m_fontDialog.font.setFamily(family);
    m_fontDialog.color = colors[1];
    applyEditorFont(*edit, *memo, m_fontDialog.font, m_fontDialog.color);
    edit->setWordWrap(Zawijajwiersze1->isChecked());
}

void TmainForm::acceptDroppedFiles()
{
    setAcceptDrops(true);
}

void TmainForm::createClipboardAccessor()
{
    m_clipboard = std::make_unique<ClipboardAccessor>(QGuiApplication::clipboard());
}

void TmainForm::openStartupDocuments()
{
    m_tabSet->openCommandLine(m_arguments);
}

// Its lines go to the pane after the last recovered tab opened, whose opening emptied it.
void TmainForm::offerRecovery()
{
    for (const QString &note : ::offerRecovery(*m_tabSet, m_prompts, m_programFolder, work))
        memo->appendPlainText(note);
}

// A crash loses at most the last 2 seconds of the active tab; a termination request or a lost
// display parks it and keeps the work directory for the next start when anything is unsaved.
void TmainForm::guardAgainstAbruptEnds()
{
    m_parkTimer = std::make_unique<ParkTimer>(*m_tabSet, m_prompts, this);
    connect(edit, &Editor::OnChange, m_parkTimer.get(), &ParkTimer::textChanged);
    Platform::setTerminationHandler([this](int request) {
        endSessionAbruptly(*m_tabSet, work);
        Platform::endByTerminationRequest(request);
    });
    Platform::setAbruptExitHandler([this] { endSessionAbruptly(*m_tabSet, work); });
}

void TmainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Qt shows a window again after a flags change and on restoring from minimized.
    if (m_shown)
        return;
    m_shown = true;
    guarded([&] { FormShow(); });
}

// The stored placement was applied just before the window was first shown (setVisible).
void TmainForm::FormShow()
{
    edit->focus();
}

bool TmainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        guarded([&] { FormResize(); });
    return QMainWindow::eventFilter(watched, event);
}

void TmainForm::FormResize()
{
    const int clientWidth = m_client->width(), clientHeight = m_client->height();
    QWidget *editor = edit->widget();
    editor->resize(clientWidth, std::max(0, clientHeight - 71));
    memo->resize(clientWidth, memo->height());
    memo->move(memo->x(), clientHeight - 50);
    tabs->resize(clientWidth, tabs->height());
}

void TmainForm::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    // A save that fails during the quit prompts keeps the window open.
    if (!guarded([&] { canClose = FormCloseQuery(); }) || !canClose) {
        event->ignore();
        return;
    }
    // A placement that cannot be stored is reported, and the program still ends.
    guarded([&] { FormClose(); });
    event->accept();
}

bool TmainForm::FormCloseQuery()
{
    return m_tabSet->closeQuery();
}

void TmainForm::FormClose()
{
    storePlacement();
    setAcceptDrops(false);
}

void TmainForm::FormDestroy() noexcept
{
    work.remove();
}

// ---- Compile and run, the first error's mark ---------------------------------------------------

// The one place where the commands read the active document's path.
CompileCommand TmainForm::compileCommand()
{
    CompileCommand command(*edit, *memo, work, m_programFolder, documents.CurrentFileName,
                           [this] { CheckForErrors(); });
    // A UTF-8 document goes to the compiler as UTF-8, the editor's text left as it was.
    command.setSourceWriter([this](const WriteBytes &write) { m_tabSet->writeActiveText(write); });
    return command;
}

void TmainForm::Kompiluj1Click()
{
    compileCommand().compile();
}

void TmainForm::Uruchom1Click()
{
    compileCommand().run(*m_launcher);
}

void TmainForm::Krokzwejsciem1Click() { m_debug->stepInto(); }
void TmainForm::Krok1Click() { m_debug->stepOver(); }
void TmainForm::Uruchomdokursora1Click() { m_debug->runToCursor(); }
void TmainForm::Kontynuuj1Click() { m_debug->continueRunning(); }
void TmainForm::Przerwij1Click() { m_debug->reset(); }
void TmainForm::Punktprzerwania1Click() { m_debug->toggleBreakpoint(); }
void TmainForm::Obserwujwyrazenie1Click() { m_debug->addWatch(); }

void TmainForm::setProgramLauncher(std::unique_ptr<ProgramLauncher> launcher)
{
    m_launcher = std::move(launcher);
}

void TmainForm::CheckForErrors()
{
    locateFirstError(*edit, memo->firstLine(), ErrorLineShown);
}

void TmainForm::memoDblClick(const QString &line)
{
    if (locateMessageLine(*edit, line, ErrorLineShown))
        edit->focus();
}

void TmainForm::editClick()
{
    removeErrorMark(*edit, ErrorLineShown);
}

// ---- View options ------------------------------------------------------------------------------

void TmainForm::Wyglad1Click()
{
    skinForm->exec();
    returnFocusAfterDialog(edit->widget());
}

void TmainForm::Czcionka1Click()
{
    if (!m_prompts.chooseFont(m_fontDialog.font, m_fontDialog.color))
        return;
    applyEditorFont(*edit, *memo, m_fontDialog.font, m_fontDialog.color);
    storeEditorFont(m_programFolder, m_fontDialog.font, m_fontDialog.color);
}

// The menu has inverted the check mark of a check item before its handler runs.
void TmainForm::Zawijajwiersze1Click()
{
    edit->setWordWrap(Zawijajwiersze1->isChecked());
    ConfigFile(m_programFolder).setWordWrap(Zawijajwiersze1->isChecked());
}

void TmainForm::Penyekran1Click()
{
    if (Penyekran1->isChecked())
        SavedWindowRect = m_fullScreen->enter();
    else
        leaveFullScreen();
}

// Leaving full screen places the window itself: a window that opened maximized no longer takes
// its design bounds, which are for the user's own restore.
void TmainForm::leaveFullScreen()
{
    m_restoreToDesignBounds = false;
    m_fullScreen->leave(SavedWindowRect, m_normalFrameMargins);
}

// Esc leaves full screen with any modifiers; the editor still handles the key.
void TmainForm::leaveFullScreenOnEscape(int key)
{
    if (key != Qt::Key_Escape || !Penyekran1->isChecked())
        return;
    Penyekran1->setChecked(false);
    leaveFullScreen();
}

void TmainForm::editKeyDown(int key, Qt::KeyboardModifiers)
{
    if (keyRemovesErrorMark(key))
        removeErrorMark(*edit, ErrorLineShown);
    leaveFullScreenOnEscape(key);
}

// ---- Edit commands and their menus ------------------------------------------------------------

void TmainForm::Edycja1Click()
{
    enableEditItems({Wytnij1, Kopiuj2, Wklej2}, *edit, m_clipboard.get());
}

void TmainForm::editMenuPopup()
{
    enableEditItems({Wytnij, Kopiuj1, Wklej1}, *edit, m_clipboard.get());
}

void TmainForm::Cofnij1Click() { edit->ExecuteEditorCommand(EditorCommand::ecUndo); }
void TmainForm::Dalej1Click() { edit->ExecuteEditorCommand(EditorCommand::ecRedo); }
void TmainForm::Wytnij1Click() { edit->ExecuteEditorCommand(EditorCommand::ecCut); }
void TmainForm::Kopiuj2Click() { edit->ExecuteEditorCommand(EditorCommand::ecCopy); }
void TmainForm::Wklej2Click() { edit->ExecuteEditorCommand(EditorCommand::ecPaste); }
void TmainForm::Zaznaczwszystko2Click() { edit->ExecuteEditorCommand(EditorCommand::ecSelectAll); }
void TmainForm::Zaznaczwszystko1Click() { edit->ExecuteEditorCommand(EditorCommand::ecSelectAll); }
void TmainForm::WytnijClick() { edit->ExecuteEditorCommand(EditorCommand::ecCut); }
void TmainForm::Kopiuj1Click() { edit->ExecuteEditorCommand(EditorCommand::ecCopy); }
void TmainForm::Wklej1Click() { edit->ExecuteEditorCommand(EditorCommand::ecPaste); }

// ---- Find, replace and go to line ------------------------------------------------------------

void TmainForm::Znajdz1Click() { findBar->openFind(); }
void TmainForm::Znajdznastepny1Click() { findBar->findNext(); }
void TmainForm::Zamien1Click() { findBar->openReplace(); }

void TmainForm::Przejdzdowiersza1Click()
{
    if (const auto line = m_prompts.askLineNumber(edit->CaretLine(), edit->lineCount())) {
        edit->setCaretLine(*line);
        edit->setCaretColumn(1);
    }
}

// The error line painted in the editor stays.
void TmainForm::Wyczy1Click() { memo->clear(); }

void TmainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TmainForm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    // A drop can arrive while a command runs: it is opened once that handler has ended.
    ConsoleCommand::whenIdle([this, paths] { guarded([&] { WMDropFiles(paths); }); });
}
