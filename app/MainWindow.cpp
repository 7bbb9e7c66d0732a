// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "app/ClientLayout.h"
#include "app/ConfigFile.h"
#include "app/DialogFocus.h"
#include "app/ErrorPlaces.h"
#include "app/RecentFilesMenu.h"
#include "app/SkinColors.h"
#include "app/AppearanceDialog.h"
#include "app/ViewOptions.h"
#include "base/HandlerQueue.h"
#include "compiler/CompileCommand.h"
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

MainWindow::MainWindow(const QString &programFolder, const QList<QByteArray> &arguments, Prompts &prompts,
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
    startUp();
}

MainWindow::~MainWindow()
{
    Platform::setTerminationHandler({});
    Platform::setAbruptExitHandler({});
    // Its terminal and its program end before the work directory that holds their files goes, and
    // so does a compile, with what waits for it.
    m_debug.reset();
    HandlerQueue::dropWaiting();
    delete m_compiling;
    shutDown();
}

// ---- Documents and tabs: the tab set does the work -------------------------------------------

void MainWindow::beforeTabChange()
{
    m_tabSet->park();
}

void MainWindow::afterTabChange()
{
    m_tabSet->activate();
    m_debug->tabActivated();
}

void MainWindow::openFileInNewTab(const QString &path)
{
    m_tabSet->openInNewTab(path);
}

void MainWindow::closeTab()
{
    m_tabSet->closeTab();
}

void MainWindow::closeActiveTab()
{
    m_tabSet->closeActiveTab();
}

void MainWindow::fileMenuOpening()
{
    fillRecentFilesMenu(*m_menu.recentFilesMenu, ConfigFile(m_configFolder).recentFiles(), [this](const QString &path) {
        guarded([&] { m_tabSet->openFiles({path}); });
    });
}

// A list that cannot be stored is reported once, not at every file opened, until a write works
// again; the command that opened or saved goes on.
void MainWindow::rememberRecentFile(const QString &path)
{
    try {
        ConfigFile(m_configFolder).addRecentFile(path);
        m_recentFilesFailureShown = false;
    } catch (const Error &error) {
        if (!std::exchange(m_recentFilesFailureShown, true))
            m_prompts.showError(error.text());
    }
}

void MainWindow::newDocument()
{
    m_tabSet->newDocument();
}

void MainWindow::openDocuments()
{
    m_tabSet->openFromDialog();
}

void MainWindow::saveDocument()
{
    m_tabSet->save();
}

void MainWindow::saveDocumentAs()
{
    m_tabSet->saveAs();
}

void MainWindow::contextMenuCloseTriggered()
{
    closeActiveTab();
}

// The same as the context menu's "Zamknij".
void MainWindow::closeTabCommand()
{
    closeActiveTab();
}

// The same as the window's close box, with the same questions.
void MainWindow::quit()
{
    close();
}

void MainWindow::editorChanged()
{
    m_tabSet->markActiveChanged();
    m_debug->textChanged();
}

// A change of tab is never refused here; a tab that cannot be parked throws, and the guard
// around this handler keeps the tab.
void MainWindow::tabsChanging(bool &)
{
    beforeTabChange();
}

void MainWindow::tabChanged()
{
    afterTabChange();
}

// A press on the strip leaves the keys to the editor, or gives them back; the middle button
// closes the active tab, wherever on the strip it is pressed.
void MainWindow::tabStripPressed(Qt::MouseButton button, QPoint)
{
    m_editor->focus();
    if (button != Qt::MiddleButton)
        return;
    postRightClickUnderPointer();
    closeActiveTab();
}

void MainWindow::openDroppedFiles(const QStringList &paths)
{
    m_tabSet->openFiles(paths);
}

void MainWindow::connectHandler(QAction *action, void (MainWindow::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
}

void MainWindow::createControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    m_tabs = new TabStrip(m_client);
    m_tabs->setGeometry(0, 0, 800, 20);
    // The editor fills a host of its own, on which the find bar lies over it.
    auto *editorHost = new QWidget(m_client);
    editorHost->setObjectName(QStringLiteral("editorHost"));
    m_editor = new Editor(editorHost);
    auto *editorFill = new QVBoxLayout(editorHost);
    editorFill->setContentsMargins(0, 0, 0, 0);
    editorFill->addWidget(m_editor->widget());
    m_proposal = new CompletionProposal(m_editor);
    m_pairs = new PairHighlighter(*m_editor);
    m_smartIndent = new SmartIndent(*m_editor);
    m_outputPane = new OutputPane(m_client);
    m_findBar = new FindBar(*m_editor);
    m_layout = new ClientLayout(*m_client, *m_tabs, *editorHost, *m_outputPane);
    m_tabSet = std::make_unique<TabSet>(m_documents, *m_editor, *m_tabs, *m_outputPane, m_work, m_prompts, *this);
    m_tabSet->setFileRecorder([this](const QString &path) { rememberRecentFile(path); });
    m_errorPlaces = std::make_unique<ErrorPlaces>(*m_tabSet, m_documents, *m_editor, *m_outputPane, m_errorLineShown);
    m_debug = std::make_unique<DebugSession>(DebugSession::Parts{*this, *m_editor, *m_outputPane, *m_tabs, *m_tabSet, m_documents,
                                                                 m_work, m_prompts, m_programFolder,
                                                                 [this](std::function<void(const QString &)> done) {
                                                                     newCompileCommand().compileForDebugging(std::move(done));
                                                                 }});
    // A runtime error under the debugger is said as Ctrl+F9's.
    connect(m_debug.get(), &DebugSession::runEnded, this, [this](const RunReport &report, const RunOrigin &origin) {
        HandlerQueue::whenIdle([this, report, origin] { guarded([&] { runEnded(report, origin); }); });
    });

    connect(m_editor, &Editor::clicked, this, [this] { guarded([&] { editorClicked(); }); });
    connect(m_outputPane, &OutputPane::lineDoubleClicked, this, [this](const QString &line) { guarded([&] { outputLineDoubleClicked(line); }); });
    connect(m_editor, &Editor::edited, this, [this] { guarded([&] { editorChanged(); }); });
    // The red line marks a line of the text it was found in, not of the next one shown.
    connect(m_editor, &Editor::cleared, this, [this] { removeErrorMark(*m_editor, m_errorLineShown); });
    connect(m_editor, &Editor::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { guarded([&] { editorKeyPressed(key, modifiers); }); });
    connect(m_editor, &Editor::clipboardKeyPressed, this,
            [this](EditorCommand command) { guarded([&] { m_editor->executeEditorCommand(command); }); });
    connect(m_tabs, &TabStrip::tabChanging, this, [this](bool &allow) {
        allow = guarded([&] { tabsChanging(allow); }) && allow;
    });
    connect(m_tabs, &TabStrip::tabChangedByUser, this, [this] { guarded([&] { tabChanged(); }); });
    connect(m_tabs, &TabStrip::mousePressed, this,
            [this](Qt::MouseButton button, QPoint position) { guarded([&] { tabStripPressed(button, position); }); });
    m_client->installEventFilter(this);
}

// ---- Start-up, showing, layout, closing -------------------------------------------------------

void MainWindow::startUp()
{
    guarded([&] {
        setStartCaption();
        // Said once start-up has ended, also when it stopped early: every park empties the pane.
        const auto folderNotes = qScopeGuard([this] {
            for (const QString &note : workDirectoryFolderNotes(m_work))
                m_outputPane->appendPlainText(note);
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

void MainWindow::setStartCaption()
{
    setWindowTitle(windowTitleFor(QString()));
}

void MainWindow::createWorkDirectory()
{
    m_work.create();
    m_work.writeOwnerRecord(m_programFolder);
}

bool MainWindow::restoreWorkDirectory()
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
    m_outputPane->appendLine(QStringLiteral("Katalog roboczy %1 został usunięty. Utworzono nowy, %2, i znów odkłada się w nim "
                                      "niezapisany tekst.")
                           .arg(gone, m_work.path()));
    return true;
}

void MainWindow::loadCompletionList()
{
    m_proposal->setItemList(Completion::readCompletionList(m_programFolder + QStringLiteral("lib/cmds.hlp")));
}

void MainWindow::copyCompilerDriver()
{
    m_work.copyCompilerDriver(m_programFolder);
}

void MainWindow::copyNativeCompiler()
{
    m_work.copyNativeCompiler(m_programFolder);
}

void MainWindow::writeCompilerConfig()
{
    m_work.writeCompilerConfig(m_programFolder);
}

void MainWindow::applyStoredSettings()
{
    const ConfigFile config(m_configFolder);
    const SkinColors colors = readSkinColors(config);
    applySkinColors(*m_editor, colors);
    m_menu.wordWrapAction->setChecked(config.wordWrap());
    m_menu.polishMessagesAction->setChecked(config.polishCompilerMessages());
    m_menu.smartIndentAction->setChecked(config.smartIndent());
    m_smartIndent->setEnabled(m_menu.smartIndentAction->isChecked());
    if (const int size = config.fontSize(); size > 0)
        m_fontDialog.font.setPointSize(size);
    if (const QString family = config.fontFamily(); !family.isEmpty())
        m_fontDialog.font.setFamily(family);
    m_fontDialog.color = colors[1];
    applyEditorFont(*m_editor, *m_outputPane, m_fontDialog.font, m_fontDialog.color);
    m_editor->setWordWrap(m_menu.wordWrapAction->isChecked());
    m_layout->setPaneHeight(config.outputPaneHeight());
}

void MainWindow::acceptDroppedFiles()
{
    setAcceptDrops(true);
}

void MainWindow::createClipboardAccessor()
{
    m_clipboard = std::make_unique<ClipboardAccessor>(QGuiApplication::clipboard());
}

void MainWindow::openStartupDocuments()
{
    m_tabSet->openCommandLine(m_arguments);
}

// Its lines go to the pane after the last recovered tab opened, whose opening emptied it.
void MainWindow::offerRecovery()
{
    for (const QString &note : ::offerRecovery(*m_tabSet, m_prompts, m_programFolder, m_work))
        m_outputPane->appendPlainText(note);
}

// A crash loses at most the last 2 seconds of the active tab; a termination request or a lost
// display parks it and keeps the work directory for the next start when anything is unsaved.
void MainWindow::guardAgainstAbruptEnds()
{
    m_parkTimer = std::make_unique<ParkTimer>(*m_tabSet, m_prompts, this);
    m_parkTimer->setRestore([this] { return restoreWorkDirectory(); });
    connect(m_editor, &Editor::edited, m_parkTimer.get(), &ParkTimer::textChanged);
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

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Qt shows a window again after a flags change and on restoring from minimized.
    if (m_shown)
        return;
    m_shown = true;
    guarded([&] { firstShown(); });
}

// The stored placement was applied just before the window was first shown (setVisible).
void MainWindow::firstShown()
{
    m_editor->focus();
}

// Nothing may create the native window before the stored placement is applied (WindowPlacement).
void MainWindow::setVisible(bool visible)
{
    if (visible)
        guarded([&] { m_placement.applyStoredOnce(); });
    QMainWindow::setVisible(visible);
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    m_placement.geometryChanged();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_placement.geometryChanged();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    m_placement.windowChanged(*event);
    // Asked once the activation is over: a question box of its own activates the window again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(this, [this] { guarded([&] { windowActivated(); }); }, Qt::QueuedConnection);
}

void MainWindow::windowActivated()
{
    if (m_tabSet)
        m_tabSet->checkOutsideChanges();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        guarded([&] { clientResized(); });
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::clientResized()
{
    m_layout->fit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    // A save that fails during the quit prompts keeps the window open.
    if (!guarded([&] { canClose = mayClose(); }) || !canClose) {
        event->ignore();
        return;
    }
    // A placement that cannot be stored is reported, and the program still ends.
    guarded([&] { closing(); });
    event->accept();
}

bool MainWindow::mayClose()
{
    return m_tabSet->closeQuery();
}

void MainWindow::closing()
{
    m_placement.store();
    ConfigFile(m_configFolder).setOutputPaneHeight(m_layout->paneHeight());
    setAcceptDrops(false);
}

void MainWindow::shutDown() noexcept
{
    m_work.remove();
}

// ---- Compile and run, the first error's mark ---------------------------------------------------

// The one place where the commands read the active document's path.
CompileCommand &MainWindow::newCompileCommand()
{
    // The tab set decides how the document's text goes to the compiler (TabSet::writeActiveText).
    auto *command = new CompileCommand(
        *m_outputPane, m_work, m_programFolder, m_documents.currentFileName,
        [this](const WriteBytes &write) { m_tabSet->writeActiveText(write); }, [this] { placeFirstError(); },
        [this](const std::function<void()> &step) { return guarded(step); }, this);
    connect(command, &CompileCommand::ended, command, &QObject::deleteLater);
    m_compiling = command;
    m_errorPlaces->compiling(m_documents.currentFileName);
    // Units and include files are found beside the document, or in the other tabs that hold them
    // changed; what they compile to stays in the work directory. Made as the compile starts.
    command->setCompileOptions([this](bool debugging) {
        const QString &document = m_documents.currentFileName;
        const QString folder = document.isEmpty() ? QString() : QFileInfo(document).absolutePath();
        return prepareCompile(m_work, m_programFolder, document, m_menu.polishMessagesAction->isChecked(),
                              folder.isEmpty() ? QMap<QString, QByteArray>()
                                               : openTabCopies(m_documents, m_tabs->count(), m_tabs->tabIndex(), m_work, folder),
                              debugging);
    });
    command->setUnitUsers([this](const QByteArray &unitName) {
        return programTabsUsing(m_documents, m_tabs->count(), m_tabs->tabIndex(), m_work, unitName);
    });
    return *command;
}

void MainWindow::whenCompilerFree(const QString &kind, const std::function<void()> &start)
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
        m_outputPane->appendLine(QStringLiteral("%1 zaczeka na koniec trwającej kompilacji.").arg(kind));
}

void MainWindow::debugCommand(const QString &kind, void (DebugSession::*command)())
{
    if (m_debug->isActive())
        (m_debug.get()->*command)();
    else
        whenCompilerFree(kind, [this, command] { (m_debug.get()->*command)(); });
}

void MainWindow::compile()
{
    whenCompilerFree(QStringLiteral("F9"), [this] { newCompileCommand().compile(); });
}

void MainWindow::run()
{
    whenCompilerFree(QStringLiteral("Ctrl+F9"), [this] {
        // The report's line is that of the text compiled: the text as the compile starts.
        const RunOrigin origin{m_documents.currentFileName, runTextDigest(m_editor->editorText())};
        newCompileCommand().run(*m_launcher, [this, origin](const QString &reportFile) { m_runReports->expect(reportFile, origin); });
    });
}

void MainWindow::stepInto() { debugCommand(QStringLiteral("F7"), &DebugSession::stepInto); }
void MainWindow::stepOver() { debugCommand(QStringLiteral("F8"), &DebugSession::stepOver); }
void MainWindow::runToCursor() { debugCommand(QStringLiteral("F4"), &DebugSession::runToCursor); }
void MainWindow::continueRunning() { debugCommand(QStringLiteral("F5"), &DebugSession::continueRunning); }

// Ends a compile that takes too long, with what waits for it, and a debugging session.
void MainWindow::stop()
{
    HandlerQueue::dropWaiting();
    if (m_compiling)
        m_compiling->stop();
    m_debug->reset();
}

void MainWindow::toggleBreakpoint() { m_debug->toggleBreakpoint(); }
void MainWindow::addWatch() { m_debug->addWatch(); }

void MainWindow::setProgramLauncher(std::unique_ptr<ProgramLauncher> launcher)
{
    m_launcher = std::move(launcher);
}

void MainWindow::placeFirstError()
{
    m_errorPlaces->checkFirstLine(m_outputPane->firstLine());
}

void MainWindow::runEnded(const RunReport &report, const RunOrigin &origin)
{
    m_errorPlaces->runEnded(report, origin);
}

void MainWindow::outputLineDoubleClicked(const QString &line)
{
    if (m_errorPlaces->locateLine(line))
        m_editor->focus();
}

void MainWindow::editorClicked()
{
    removeErrorMark(*m_editor, m_errorLineShown);
}

// ---- View options ------------------------------------------------------------------------------

AppearanceDialog *MainWindow::appearanceDialog()
{
    if (!m_appearanceDialog)
        m_appearanceDialog = new AppearanceDialog(m_configFolder, *m_editor, m_prompts, this);
    return m_appearanceDialog;
}

void MainWindow::showAppearanceDialog()
{
    appearanceDialog()->exec();
    returnFocusAfterDialog(m_editor->widget());
}

void MainWindow::chooseFont()
{
    if (!m_prompts.chooseFont(m_fontDialog.font, m_fontDialog.color))
        return;
    applyEditorFont(*m_editor, *m_outputPane, m_fontDialog.font, m_fontDialog.color);
    storeEditorFont(m_configFolder, m_fontDialog.font, m_fontDialog.color);
}

// The menu has inverted the check mark of a check item before its handler runs.
void MainWindow::toggleWordWrap()
{
    m_editor->setWordWrap(m_menu.wordWrapAction->isChecked());
    ConfigFile(m_configFolder).setWordWrap(m_menu.wordWrapAction->isChecked());
}

void MainWindow::togglePolishMessages()
{
    ConfigFile(m_configFolder).setPolishCompilerMessages(m_menu.polishMessagesAction->isChecked());
}

void MainWindow::toggleSmartIndent()
{
    m_smartIndent->setEnabled(m_menu.smartIndentAction->isChecked());
    ConfigFile(m_configFolder).setSmartIndent(m_menu.smartIndentAction->isChecked());
}

void MainWindow::toggleFullScreen()
{
    if (m_menu.fullScreenAction->isChecked())
        m_placement.enterFullScreen();
    else
        m_placement.leaveFullScreen();
}

// Esc leaves full screen with any modifiers; the editor still handles the key.
void MainWindow::leaveFullScreenOnEscape(int key)
{
    if (key != Qt::Key_Escape || !m_menu.fullScreenAction->isChecked())
        return;
    m_menu.fullScreenAction->setChecked(false);
    m_placement.leaveFullScreen();
}

void MainWindow::editorKeyPressed(int key, Qt::KeyboardModifiers)
{
    if (keyRemovesErrorMark(key))
        removeErrorMark(*m_editor, m_errorLineShown);
    leaveFullScreenOnEscape(key);
}

// ---- Edit commands and their menus ------------------------------------------------------------

void MainWindow::editMenuOpening()
{
    enableUndoItems(m_menu.undoAction, m_menu.redoAction, *m_editor);
    enableEditItems({m_menu.editMenuCut, m_menu.editMenuCopy, m_menu.editMenuPaste}, *m_editor, m_clipboard.get());
}

void MainWindow::editorContextMenuOpening()
{
    enableEditItems({m_menu.contextMenuCut, m_menu.contextMenuCopy, m_menu.contextMenuPaste}, *m_editor, m_clipboard.get());
}

// Their keys, pressed in the editor, take the first error's mark away as every other key there.
void MainWindow::undo()
{
    removeErrorMark(*m_editor, m_errorLineShown);
    m_editor->executeEditorCommand(EditorCommand::ecUndo);
}

void MainWindow::redo()
{
    removeErrorMark(*m_editor, m_errorLineShown);
    m_editor->executeEditorCommand(EditorCommand::ecRedo);
}

void MainWindow::editMenuCutTriggered() { m_editor->executeEditorCommand(EditorCommand::ecCut); }
void MainWindow::editMenuCopyTriggered() { m_editor->executeEditorCommand(EditorCommand::ecCopy); }
void MainWindow::editMenuPasteTriggered() { m_editor->executeEditorCommand(EditorCommand::ecPaste); }
void MainWindow::editMenuSelectAllTriggered() { m_editor->executeEditorCommand(EditorCommand::ecSelectAll); }
void MainWindow::contextMenuSelectAllTriggered() { m_editor->executeEditorCommand(EditorCommand::ecSelectAll); }
void MainWindow::contextMenuCutTriggered() { m_editor->executeEditorCommand(EditorCommand::ecCut); }
void MainWindow::contextMenuCopyTriggered() { m_editor->executeEditorCommand(EditorCommand::ecCopy); }
void MainWindow::contextMenuPasteTriggered() { m_editor->executeEditorCommand(EditorCommand::ecPaste); }

// ---- Find, replace and go to line ------------------------------------------------------------

void MainWindow::findText() { m_findBar->openFind(); }
void MainWindow::findNext() { m_findBar->findNext(); }
void MainWindow::replaceText() { m_findBar->openReplace(); }

void MainWindow::goToLine()
{
    if (const auto line = m_prompts.askLineNumber(m_editor->caretLine(), m_editor->lineCount())) {
        m_editor->setCaretLine(*line);
        m_editor->setCaretColumn(1);
    }
}

void MainWindow::goToPair()
{
    m_pairs->jumpToOtherEnd();
}

// The error line painted in the editor stays.
void MainWindow::clearOutputPane() { m_outputPane->clear(); }

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    guarded([&] { openDroppedFiles(paths); });
}
