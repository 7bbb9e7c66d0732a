// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TmainForm.h"

#include "app/ClientLayout.h"
#include "app/ConfigFile.h"
#include "app/DialogFocus.h"
#include "app/ErrorPlaces.h"
#include "app/RecentFilesMenu.h"
#include "app/SkinColors.h"
#include "app/TskinForm.h"
#include "app/ViewOptions.h"
#include "base/HandlerQueue.h"
#include "compiler/CompileCommand.h"
#include "compiler/ProgramTestCommand.h"
#include "compiler/CompileFolders.h"
#include "compiler/ErrorLine.h"
#include "compiler/TerminalLauncher.h"
#include "documents/UnitUsers.h"
#include "debugger/DebugSession.h"
#include "documents/DocumentTexts.h"
#include "documents/OpenTabCopies.h"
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
#include "editor/PairHighlighter.h"
#include "editor/SmartIndent.h"
#include "editor/TabStrip.h"
#include "platform/Platform.h"
#include "terminal/RunReportWatcher.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QMimeData>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

TmainForm::TmainForm(const QString &programFolder, const QList<QByteArray> &arguments, Prompts &prompts,
                     QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder), m_configFolder(configFolderFor(programFolder)),
      m_arguments(arguments), m_prompts(prompts), m_placement(*this, m_configFolder),
      m_launcher(std::make_unique<TerminalLauncher>(programFolder))
{
    setObjectName(QStringLiteral("mainForm"));
    setWindowTitle(QStringLiteral("Vornik"));
    m_fontDialog.font = QFont(QStringLiteral("Courier New"));
    m_fontDialog.font.setPointSize(10);
    m_fontDialog.color = clYellow;
    m_runReports = new RunReportWatcher(this);
    connect(m_runReports, &RunReportWatcher::reportArrived, this,
            [this](const RunReport &report, const RunOrigin &origin) { guarded([&] { runEnded(report, origin); }); });
    createControls();
    createMenus();
    move(WindowPlacement::designBounds().topLeft());
    resize(WindowPlacement::designBounds().size());
    FormCreate();
}

TmainForm::~TmainForm()
{
    Platform::setTerminationHandler({});
    Platform::setAbruptExitHandler({});
    // Its terminal and its program end before the work directory that holds their files goes, and
    // so does a compile, with what waits for it.
    m_debug.reset();
    HandlerQueue::dropWaiting();
    delete m_compiling;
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
    fillRecentFilesMenu(*m_menu.Ostatniepliki1, ConfigFile(m_configFolder).recentFiles(), [this](const QString &path) {
        guarded([&] { m_tabSet->openFiles({path}); });
    });
}

// A list that cannot be stored is reported once, not at every file opened, until a write works
// again; the command that opened or saved goes on.
void TmainForm::rememberRecentFile(const QString &path)
{
    try {
        ConfigFile(m_configFolder).addRecentFile(path);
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

// The same as the context menu's "Zamknij".
void TmainForm::Zamknijkarte1Click()
{
    CloseActiveTab();
}

// The same as the window's close box, with the same questions.
void TmainForm::Zakoncz1Click()
{
    close();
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
    m_edit->focus();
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

    m_tabs = new TabStrip(m_client);
    m_tabs->setGeometry(0, 0, 800, 20);
    // The editor fills a host of its own, on which the find bar lies over it.
    auto *editorHost = new QWidget(m_client);
    editorHost->setObjectName(QStringLiteral("editorHost"));
    m_edit = new Editor(editorHost);
    auto *editorFill = new QVBoxLayout(editorHost);
    editorFill->setContentsMargins(0, 0, 0, 0);
    editorFill->addWidget(m_edit->widget());
    m_proposal = new CompletionProposal(m_edit);
    m_pairs = new PairHighlighter(*m_edit);
    m_smartIndent = new SmartIndent(*m_edit);
    m_memo = new OutputPane(m_client);
    m_findBar = new FindBar(*m_edit);
    m_layout = new ClientLayout(*m_client, *m_tabs, *editorHost, *m_memo);
    m_tabSet = std::make_unique<TabSet>(m_documents, *m_edit, *m_tabs, *m_memo, m_work, m_prompts, *this);
    m_tabSet->setFileRecorder([this](const QString &path) { rememberRecentFile(path); });
    m_errorPlaces = std::make_unique<ErrorPlaces>(*m_tabSet, m_documents, *m_edit, *m_memo, m_errorLineShown);
    m_debug = std::make_unique<DebugSession>(DebugSession::Parts{*this, *m_edit, *m_memo, *m_tabs, *m_tabSet, m_documents,
                                                                 m_work, m_prompts, m_programFolder,
                                                                 [this](std::function<void(const QString &)> done) {
                                                                     newCompileCommand().compileForDebugging(std::move(done));
                                                                 }});
    // A runtime error under the debugger is said as Ctrl+F9's.
    connect(m_debug.get(), &DebugSession::runEnded, this, [this](const RunReport &report, const RunOrigin &origin) {
        HandlerQueue::whenIdle([this, report, origin] { guarded([&] { runEnded(report, origin); }); });
    });

    connect(m_edit, &Editor::OnClick, this, [this] { guarded([&] { editClick(); }); });
    connect(m_memo, &OutputPane::OnDblClick, this, [this](const QString &line) { guarded([&] { memoDblClick(line); }); });
    connect(m_edit, &Editor::OnChange, this, [this] { guarded([&] { editChange(); }); });
    // The red line marks a line of the text it was found in, not of the next one shown.
    connect(m_edit, &Editor::Cleared, this, [this] { removeErrorMark(*m_edit, m_errorLineShown); });
    connect(m_edit, &Editor::OnKeyDown, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { guarded([&] { editKeyDown(key, modifiers); }); });
    connect(m_edit, &Editor::OnClipboardKey, this,
            [this](EditorCommand command) { guarded([&] { m_edit->ExecuteEditorCommand(command); }); });
    connect(m_tabs, &TabStrip::OnChanging, this, [this](bool &allow) {
        allow = guarded([&] { tabsChanging(allow); }) && allow;
    });
    connect(m_tabs, &TabStrip::OnChange, this, [this] { guarded([&] { tabsChange(); }); });
    connect(m_tabs, &TabStrip::OnMouseDown, this,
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
            for (const QString &note : workDirectoryFolderNotes(m_work))
                m_memo->appendPlainText(note);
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
    m_work.create();
    m_work.writeOwnerRecord(m_programFolder);
}

bool TmainForm::restoreWorkDirectory()
{
    if (!m_work.exists() || m_work.isInPlace())
        return false;
    const QString gone = m_work.path();
    m_work.leaveGone();
    // Made as start-up makes it: a new private directory, locked, never the old path again.
    createWorkDirectory();
    copyCompilerDriver();
    copyNativeCompiler();
    writeCompilerConfig();
    m_tabSet->workDirectoryReplaced();
    m_memo->appendLine(QStringLiteral("Katalog roboczy %1 został usunięty. Utworzono nowy, %2, i znów odkłada się w nim "
                                      "niezapisany tekst.")
                           .arg(gone, m_work.path()));
    return true;
}

void TmainForm::loadCompletionList()
{
    m_proposal->setItemList(Completion::readCompletionList(m_programFolder + QStringLiteral("lib/cmds.hlp")));
}

void TmainForm::copyCompilerDriver()
{
    m_work.copyCompilerDriver(m_programFolder);
}

void TmainForm::copyNativeCompiler()
{
    m_work.copyNativeCompiler(m_programFolder);
}

void TmainForm::writeCompilerConfig()
{
    m_work.writeCompilerConfig(m_programFolder);
}

void TmainForm::applyStoredSettings()
{
    const ConfigFile config(m_configFolder);
    const SkinColors colors = readSkinColors(config);
    applySkinColors(*m_edit, colors);
    m_menu.Zawijajwiersze1->setChecked(config.wordWrap());
    m_menu.Komunikatykompilatorapopolsku1->setChecked(config.polishCompilerMessages());
    m_menu.Inteligentnewciecia1->setChecked(config.smartIndent());
    m_smartIndent->setEnabled(m_menu.Inteligentnewciecia1->isChecked());
    if (const int size = config.fontSize(); size > 0)
        m_fontDialog.font.setPointSize(size);
    if (const QString family = config.fontFamily(); !family.isEmpty())
        m_fontDialog.font.setFamily(family);
    m_fontDialog.color = colors[1];
    applyEditorFont(*m_edit, *m_memo, m_fontDialog.font, m_fontDialog.color);
    m_edit->setWordWrap(m_menu.Zawijajwiersze1->isChecked());
    m_layout->setPaneHeight(config.outputPaneHeight());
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
    for (const QString &note : ::offerRecovery(*m_tabSet, m_prompts, m_programFolder, m_work))
        m_memo->appendPlainText(note);
}

// A crash loses at most the last 2 seconds of the active tab; a termination request or a lost
// display parks it and keeps the work directory for the next start when anything is unsaved.
void TmainForm::guardAgainstAbruptEnds()
{
    m_parkTimer = std::make_unique<ParkTimer>(*m_tabSet, m_prompts, this);
    m_parkTimer->setRestore([this] { return restoreWorkDirectory(); });
    connect(m_edit, &Editor::OnChange, m_parkTimer.get(), &ParkTimer::textChanged);
    Platform::setTerminationHandler([this](int request) {
        // A compiler in its own process group would outlive the program, maybe blocked for ever.
        if (m_compiling)
            m_compiling->stop();
        endSessionAbruptly(*m_tabSet, m_work);
        Platform::endByTerminationRequest(request);
    });
    Platform::setAbruptExitHandler([this] {
        if (m_compiling)
            m_compiling->stop();
        endSessionAbruptly(*m_tabSet, m_work);
    });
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
    m_edit->focus();
}

// Nothing may create the native window before the stored placement is applied (WindowPlacement).
void TmainForm::setVisible(bool visible)
{
    if (visible)
        guarded([&] { m_placement.applyStoredOnce(); });
    QMainWindow::setVisible(visible);
}

void TmainForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    m_placement.geometryChanged();
}

void TmainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_placement.geometryChanged();
}

void TmainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    m_placement.windowChanged(*event);
    // Asked once the activation is over: a question box of its own activates the window again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(this, [this] { guarded([&] { windowActivated(); }); }, Qt::QueuedConnection);
}

void TmainForm::windowActivated()
{
    if (m_tabSet)
        m_tabSet->checkOutsideChanges();
}

bool TmainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        guarded([&] { FormResize(); });
    return QMainWindow::eventFilter(watched, event);
}

void TmainForm::FormResize()
{
    m_layout->fit();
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
    m_placement.store();
    ConfigFile(m_configFolder).setOutputPaneHeight(m_layout->paneHeight());
    setAcceptDrops(false);
}

void TmainForm::FormDestroy() noexcept
{
    m_work.remove();
}

// ---- Compile and run, the first error's mark ---------------------------------------------------

// The one place where the commands read the active document's path.
CompileCommand &TmainForm::newCompileCommand()
{
    // The tab set decides how the document's text goes to the compiler (TabSet::writeActiveText).
    auto *command = new CompileCommand(
        *m_memo, m_work, m_programFolder, m_documents.CurrentFileName,
        [this](const WriteBytes &write) { m_tabSet->writeActiveText(write); }, [this] { CheckForErrors(); },
        [this](const std::function<void()> &step) { return guarded(step); }, this);
    connect(command, &CompileCommand::ended, command, &QObject::deleteLater);
    m_compiling = command;
    m_errorPlaces->compiling(m_documents.CurrentFileName);
    // Units and include files are found beside the document, or in the other tabs that hold them
    // changed; what they compile to stays in the work directory. Made as the compile starts.
    command->setCompileOptions([this](bool debugging) {
        const QString &document = m_documents.CurrentFileName;
        const QString folder = document.isEmpty() ? QString() : QFileInfo(document).absolutePath();
        return prepareCompile(m_work, m_programFolder, document, m_menu.Komunikatykompilatorapopolsku1->isChecked(),
                              folder.isEmpty() ? QMap<QString, QByteArray>()
                                               : openTabCopies(m_documents, m_tabs->count(), m_tabs->TabIndex(), m_work, folder),
                              debugging);
    });
    command->setUnitUsers([this](const QByteArray &unitName) {
        return programTabsUsing(m_documents, m_tabs->count(), m_tabs->TabIndex(), m_work, unitName);
    });
    return *command;
}

void TmainForm::whenCompilerFree(const QString &kind, const std::function<void()> &start)
{
    const bool waits = HandlerQueue::whenIdle(
        [this, start] {
            guarded([&] {
                if (m_parkTimer)
                    m_parkTimer->parkNow();
                start();
            });
        },
        kind);
    if (waits)
        m_memo->appendLine(QStringLiteral("%1 zaczeka na koniec trwającej kompilacji.").arg(kind));
}

void TmainForm::debugCommand(const QString &kind, void (DebugSession::*command)())
{
    if (m_debug->isActive())
        (m_debug.get()->*command)();
    else
        whenCompilerFree(kind, [this, command] { (m_debug.get()->*command)(); });
}

void TmainForm::Kompiluj1Click()
{
    whenCompilerFree(QStringLiteral("F9"), [this] { newCompileCommand().compile(); });
}

void TmainForm::Uruchom1Click()
{
    whenCompilerFree(QStringLiteral("Ctrl+F9"), [this] {
        // The report's line is that of the text compiled: the text as the compile starts.
        const RunOrigin origin{m_documents.CurrentFileName, runTextDigest(m_edit->EditorText())};
        newCompileCommand().run(*m_launcher, [this, origin](const QString &reportFile) { m_runReports->expect(reportFile, origin); });
    });
}

void TmainForm::Testuj1Click()
{
    whenCompilerFree(QStringLiteral("Shift+F9"), [this] {
        newCompileCommand().compileForTests([this, document = m_documents.CurrentFileName](const QString &program) {
            m_testing = ProgramTestCommand::start(*m_memo, program, document, m_work.path(), this);
        });
    });
}

void TmainForm::Krokzwejsciem1Click() { debugCommand(QStringLiteral("F7"), &DebugSession::stepInto); }
void TmainForm::Krok1Click() { debugCommand(QStringLiteral("F8"), &DebugSession::stepOver); }
void TmainForm::Uruchomdokursora1Click() { debugCommand(QStringLiteral("F4"), &DebugSession::runToCursor); }
void TmainForm::Kontynuuj1Click() { debugCommand(QStringLiteral("F5"), &DebugSession::continueRunning); }

// Ends a compile that takes too long, with what waits for it, and a debugging session.
void TmainForm::Przerwij1Click()
{
    HandlerQueue::dropWaiting();
    if (m_compiling)
        m_compiling->stop();
    if (m_testing)
        m_testing->stop();
    m_debug->reset();
}

void TmainForm::Punktprzerwania1Click() { m_debug->toggleBreakpoint(); }
void TmainForm::Obserwujwyrazenie1Click() { m_debug->addWatch(); }

void TmainForm::setProgramLauncher(std::unique_ptr<ProgramLauncher> launcher)
{
    m_launcher = std::move(launcher);
}

void TmainForm::CheckForErrors()
{
    m_errorPlaces->checkFirstLine(m_memo->firstLine());
}

void TmainForm::runEnded(const RunReport &report, const RunOrigin &origin)
{
    m_errorPlaces->runEnded(report, origin);
}

void TmainForm::memoDblClick(const QString &line)
{
    if (m_errorPlaces->locateLine(line))
        m_edit->focus();
}

void TmainForm::editClick()
{
    removeErrorMark(*m_edit, m_errorLineShown);
}

// ---- View options ------------------------------------------------------------------------------

TskinForm *TmainForm::skinForm()
{
    if (!m_skinForm)
        m_skinForm = new TskinForm(m_configFolder, *m_edit, m_prompts, this);
    return m_skinForm;
}

void TmainForm::Wyglad1Click()
{
    skinForm()->exec();
    returnFocusAfterDialog(m_edit->widget());
}

void TmainForm::Czcionka1Click()
{
    if (!m_prompts.chooseFont(m_fontDialog.font, m_fontDialog.color))
        return;
    applyEditorFont(*m_edit, *m_memo, m_fontDialog.font, m_fontDialog.color);
    storeEditorFont(m_configFolder, m_fontDialog.font, m_fontDialog.color);
}

// The menu has inverted the check mark of a check item before its handler runs.
void TmainForm::Zawijajwiersze1Click()
{
    m_edit->setWordWrap(m_menu.Zawijajwiersze1->isChecked());
    ConfigFile(m_configFolder).setWordWrap(m_menu.Zawijajwiersze1->isChecked());
}

void TmainForm::Komunikatykompilatorapopolsku1Click()
{
    ConfigFile(m_configFolder).setPolishCompilerMessages(m_menu.Komunikatykompilatorapopolsku1->isChecked());
}

void TmainForm::Inteligentnewciecia1Click()
{
    m_smartIndent->setEnabled(m_menu.Inteligentnewciecia1->isChecked());
    ConfigFile(m_configFolder).setSmartIndent(m_menu.Inteligentnewciecia1->isChecked());
}

void TmainForm::Penyekran1Click()
{
    if (m_menu.Penyekran1->isChecked())
        m_placement.enterFullScreen();
    else
        m_placement.leaveFullScreen();
}

// Esc leaves full screen with any modifiers; the editor still handles the key.
void TmainForm::leaveFullScreenOnEscape(int key)
{
    if (key != Qt::Key_Escape || !m_menu.Penyekran1->isChecked())
        return;
    m_menu.Penyekran1->setChecked(false);
    m_placement.leaveFullScreen();
}

void TmainForm::editKeyDown(int key, Qt::KeyboardModifiers)
{
    if (keyRemovesErrorMark(key))
        removeErrorMark(*m_edit, m_errorLineShown);
    leaveFullScreenOnEscape(key);
}

// ---- Edit commands and their menus ------------------------------------------------------------

void TmainForm::Edycja1Click()
{
    enableUndoItems(m_menu.Cofnij1, m_menu.Dalej1, *m_edit);
    enableEditItems({m_menu.Wytnij1, m_menu.Kopiuj2, m_menu.Wklej2}, *m_edit, m_clipboard.get());
}

void TmainForm::editMenuPopup()
{
    enableEditItems({m_menu.Wytnij, m_menu.Kopiuj1, m_menu.Wklej1}, *m_edit, m_clipboard.get());
}

// Their keys, pressed in the editor, take the first error's mark away as every other key there.
void TmainForm::Cofnij1Click()
{
    removeErrorMark(*m_edit, m_errorLineShown);
    m_edit->ExecuteEditorCommand(EditorCommand::ecUndo);
}

void TmainForm::Dalej1Click()
{
    removeErrorMark(*m_edit, m_errorLineShown);
    m_edit->ExecuteEditorCommand(EditorCommand::ecRedo);
}

void TmainForm::Wytnij1Click() { m_edit->ExecuteEditorCommand(EditorCommand::ecCut); }
void TmainForm::Kopiuj2Click() { m_edit->ExecuteEditorCommand(EditorCommand::ecCopy); }
void TmainForm::Wklej2Click() { m_edit->ExecuteEditorCommand(EditorCommand::ecPaste); }
void TmainForm::Zaznaczwszystko2Click() { m_edit->ExecuteEditorCommand(EditorCommand::ecSelectAll); }
void TmainForm::Zaznaczwszystko1Click() { m_edit->ExecuteEditorCommand(EditorCommand::ecSelectAll); }
void TmainForm::WytnijClick() { m_edit->ExecuteEditorCommand(EditorCommand::ecCut); }
void TmainForm::Kopiuj1Click() { m_edit->ExecuteEditorCommand(EditorCommand::ecCopy); }
void TmainForm::Wklej1Click() { m_edit->ExecuteEditorCommand(EditorCommand::ecPaste); }

// ---- Find, replace and go to line ------------------------------------------------------------

void TmainForm::Znajdz1Click() { m_findBar->openFind(); }
void TmainForm::Znajdznastepny1Click() { m_findBar->findNext(); }
void TmainForm::Zamien1Click() { m_findBar->openReplace(); }

void TmainForm::Przejdzdowiersza1Click()
{
    if (const auto line = m_prompts.askLineNumber(m_edit->CaretLine(), m_edit->lineCount())) {
        m_edit->setCaretLine(*line);
        m_edit->setCaretColumn(1);
    }
}

void TmainForm::Przejdzdopary1Click()
{
    m_pairs->jumpToOtherEnd();
}

// The error line painted in the editor stays.
void TmainForm::Wyczy1Click() { m_memo->clear(); }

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
    guarded([&] { WMDropFiles(paths); });
}
