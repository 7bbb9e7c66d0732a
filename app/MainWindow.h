// SPDX-License-Identifier: GPL-3.0-or-later
// The main window `mainForm`: owns the controls, the program-wide state and every handler.
// Handlers stay thin and delegate to their subsystem; each runs inside the one error guard.
#pragma once

#include "app/MainMenu.h"
#include "app/WindowPlacement.h"
#include "base/Colors.h"
#include "base/ErrorGuard.h"
#include "documents/DocumentState.h"
#include "workdir/WorkDirectory.h"

#include <functional>
#include <memory>

#include <QPointer>

#include <QFont>
#include <QMainWindow>
#include <QRect>

class ClientLayout;
class ClipboardAccessor;
class ErrorPlaces;
class CompletionProposal;
class Editor;
class FindBar;
class OutputPane;
class PairHighlighter;
class SmartIndent;
class ParkTimer;
class Prompts;
class QAction;
class QMenu;
class TabSet;
class TabStrip;
class CompileCommand;
class DebugSession;
class ProgramLauncher;
class RunReportWatcher;
struct RunOrigin;
struct RunReport;
class AppearanceDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder` ends with "/"; `arguments` are the command line without the program, its
    // bytes as the process received them.
    MainWindow(const QString &programFolder, const QList<QByteArray> &arguments, Prompts &prompts,
              QWidget *parent = nullptr);
    ~MainWindow() override;

    void setVisible(bool visible) override;

    const QString &programFolder() const { return m_programFolder; }
    // The folder of config.cfg, decided at construction (configFolderFor), ending with "/".
    const QString &configFolder() const { return m_configFolder; }
    QWidget *client() const { return m_client; }

    // Controls, by the names the program gives them.
    TabStrip *tabs() const { return m_tabs; }
    Editor *editor() const { return m_editor; }
    CompletionProposal *proposal() const { return m_proposal; }
    OutputPane *outputPane() const { return m_outputPane; }
    FindBar *findBar() const { return m_findBar; }
    // The tab strip, the editor and the output pane, with the splitter between the last two.
    ClientLayout *clientLayout() const { return m_layout; }
    const MainMenu &menu() const { return m_menu; }
    // The appearance dialog, made the first time it is needed: start-up does not wait for it.
    AppearanceDialog *appearanceDialog();

    // The font held by the font dialog: the editor font's master copy.
    struct HeldFont {
        QFont font;
        TColor color;
    };
    const HeldFont &fontDialogFont() const { return m_fontDialog; }

    // The documents of the tabs, worked on by the tab set (documents/TabSet.h).
    const DocumentState &documents() const { return m_documents; }
    // This instance's private work directory; none when start-up could not create it.
    const WorkDirectory &work() const { return m_work; }
    // Whether the caret's line is marked red as the first error's line, until a click or key in the
    // editor.
    bool isErrorLineShown() const { return m_errorLineShown; }
    // The outer rectangle to come back to from full screen, taken on each entry.
    const QRect &savedWindowRect() const { return m_placement.savedWindowRect(); }

    // The debugging session of F7, F8, F4, F5, Ctrl+F2, Ctrl+F8 and Ctrl+F7.
    DebugSession &debugSession() const { return *m_debug; }

    // How the run command starts the compiled program: in a terminal, unless a test says otherwise.
    void setProgramLauncher(std::unique_ptr<ProgramLauncher> launcher);

    // The tab set's own steps, by the names the program gives them.
    void beforeTabChange();
    void afterTabChange();
    void openFileInNewTab(const QString &path);
    void closeTab();
    void closeActiveTab();

public slots:
    void startUp();
    void firstShown();
    void clientResized();
    bool mayClose();
    void closing();
    void shutDown() noexcept;

    void fileMenuOpening();
    void newDocument();
    void openDocuments();
    void saveDocument();
    void saveDocumentAs();
    void closeTabCommand();
    void quit();
    void editMenuOpening();
    void undo();
    void redo();
    void editMenuCutTriggered();
    void editMenuCopyTriggered();
    void editMenuPasteTriggered();
    void editMenuSelectAllTriggered();
    void findText();
    void findNext();
    void replaceText();
    void goToLine();
    void goToPair();
    void run();
    void compile();
    void stepInto();
    void stepOver();
    void runToCursor();
    void continueRunning();
    void stop();
    void toggleBreakpoint();
    void addWatch();
    void showAppearanceDialog();
    void chooseFont();
    void toggleWordWrap();
    void toggleFullScreen();
    void togglePolishMessages();
    void toggleSmartIndent();
    void contextMenuSelectAllTriggered();
    void contextMenuCutTriggered();
    void contextMenuCopyTriggered();
    void contextMenuPasteTriggered();
    void contextMenuCloseTriggered();
    void clearOutputPane();

    void placeFirstError();
    // The report of a program started by Ctrl+F9, once it is over.
    void runEnded(const RunReport &report, const RunOrigin &origin);
    void editorClicked();
    // A double click on a line of the output pane.
    void outputLineDoubleClicked(const QString &line);
    void editorKeyPressed(int key, Qt::KeyboardModifiers modifiers);
    void editorChanged();
    void editorContextMenuOpening();
    void tabsChanging(bool &allowChange);
    void tabChanged();
    void tabStripPressed(Qt::MouseButton button, QPoint position);
    // Local files dropped on the window, in the order dropped.
    void openDroppedFiles(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Tests set up the state through their fixture.
    friend class MainWindowFixture;

    template <typename Handler> bool guarded(Handler &&handler)
    {
        return runGuarded(m_prompts, std::forward<Handler>(handler));
    }
    void connectHandler(QAction *action, void (MainWindow::*handler)());
    // Another program may have changed the documents meanwhile.
    void windowActivated();
    void createControls();
    void createMenus();
    QMenu *createEditorContextMenu();
    QMenu *createOutputPaneContextMenu();

    // Start-up steps, in the order startUp runs them.
    void setStartCaption();
    void createWorkDirectory();
    void loadCompletionList();
    void copyCompilerDriver();
    void copyNativeCompiler();
    void writeCompilerConfig();
    void applyStoredSettings();
    void acceptDroppedFiles();
    void createClipboardAccessor();
    void openStartupDocuments();
    void offerRecovery();
    void guardAgainstAbruptEnds();
    void rememberRecentFile(const QString &path);

    // A compile over the active document, kept until it has ended (m_compiling).
    CompileCommand &newCompileCommand();
    // A compile, a run or a debugging start waits for the compile that runs (one of each kind
    // waits); the active tab is parked first, so that its text is safe however long the compiler
    // takes.
    void whenCompilerFree(const QString &kind, const std::function<void()> &start);
    // A debugger's key: a step of a session goes at once, one that starts a session compiles.
    void debugCommand(const QString &kind, void (DebugSession::*command)());
    // Makes the work directory again, with the kit, when the instance's own one has gone;
    // returns whether it did.
    bool restoreWorkDirectory();

    void leaveFullScreenOnEscape(int key);

    QString m_programFolder;
    QString m_configFolder;
    QList<QByteArray> m_arguments;
    Prompts &m_prompts;
    QWidget *m_client;
    TabStrip *m_tabs;
    Editor *m_editor;
    CompletionProposal *m_proposal;
    OutputPane *m_outputPane;
    FindBar *m_findBar;
    ClientLayout *m_layout;
    PairHighlighter *m_pairs;
    SmartIndent *m_smartIndent;
    MainMenu m_menu;
    // Made by appearanceDialog().
    AppearanceDialog *m_appearanceDialog = nullptr;
    HeldFont m_fontDialog;
    DocumentState m_documents;
    WorkDirectory m_work;
    bool m_errorLineShown = false;
    // Made by start-up; none when start-up stopped before it.
    std::unique_ptr<ClipboardAccessor> m_clipboard;
    std::unique_ptr<TabSet> m_tabSet;
    std::unique_ptr<ErrorPlaces> m_errorPlaces;
    std::unique_ptr<ParkTimer> m_parkTimer;
    WindowPlacement m_placement;
    bool m_shown = false;
    bool m_recentFilesFailureShown = false;
    std::unique_ptr<ProgramLauncher> m_launcher;
    RunReportWatcher *m_runReports;
    std::unique_ptr<DebugSession> m_debug;
    QPointer<CompileCommand> m_compiling;
};
