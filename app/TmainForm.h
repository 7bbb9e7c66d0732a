// The main window `mainForm`: owns the controls, the program-wide state and every handler.
// Handlers stay thin and delegate to their subsystem; each runs inside the one error guard.
#pragma once

#include "app/ErrorGuard.h"
#include "compiler/WorkDirectory.h"
#include "documents/DocumentState.h"
#include "base/Colors.h"

#include <memory>

#include <QFont>
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QTimer>

class ClipboardAccessor;
class CompletionProposal;
class Editor;
class FindBar;
class FullScreenSwitch;
class OutputPane;
class ParkTimer;
class Prompts;
class QAction;
class QMenu;
class TabSet;
class TabStrip;
class CompileCommand;
class DebugSession;
class ProgramLauncher;
class TskinForm;

class TmainForm : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder` ends with "/"; `arguments` are the command line without the program, its
    // bytes as the process received them.
    TmainForm(const QString &programFolder, const QList<QByteArray> &arguments, Prompts &prompts,
              QWidget *parent = nullptr);
    ~TmainForm() override;

    void setVisible(bool visible) override;

    const QString &programFolder() const { return m_programFolder; }
    QWidget *client() const { return m_client; }

    // Controls, by the names the program gives them.
    TabStrip *tabs;
    Editor *edit;
    CompletionProposal *proposal;
    OutputPane *memo;
    QMenu *editMenu;
    QMenu *memoMenu;
    // The appearance dialog, created after the main window by the program's entry.
    TskinForm *skinForm = nullptr;
    FindBar *findBar;

    // Menu items.
    QMenu *Plik1, *Edycja1, *Kompilacja1, *Opcje1;
    QAction *Nowy1, *N1, *Otwrz1, *Zapisz1, *Zapiszjako1;
    QAction *Cofnij1, *Dalej1, *N4, *Wytnij1, *Kopiuj2, *Wklej2, *Zaznaczwszystko2;
    QAction *N7, *Znajdz1, *Znajdznastepny1, *Zamien1, *Przejdzdowiersza1;
    QAction *Uruchom1, *Kompiluj1;
    QAction *N8, *Krokzwejsciem1, *Krok1, *Uruchomdokursora1, *Kontynuuj1, *Przerwij1, *Punktprzerwania1,
        *Obserwujwyrazenie1;
    QAction *Wyglad1, *Czcionka1, *N5, *Zawijajwiersze1, *N6, *Penyekran1;
    QAction *Zaznaczwszystko1, *N3, *Wytnij, *Kopiuj1, *Wklej1, *N2, *Zamknij1;
    QAction *Wyczy1;
    // After the items above: the recent files.
    QAction *NOstatnie1;
    QMenu *Ostatniepliki1;

    // The font held by the font dialog: the editor font's master copy.
    struct HeldFont {
        QFont font;
        TColor color;
    };
    const HeldFont &fontDialogFont() const { return m_fontDialog; }

    // The documents of the tabs, worked on by the tab set (documents/TabSet.h).

    // The outer rectangle to come back to from full screen, taken on each entry.
    QRect SavedWindowRect;

    DocumentState documents;
    // This instance's private compiler work directory; none when start-up could not create it.
    WorkDirectory work;
    // The caret's line is marked red as the first error's line, until a click or key in the editor.
    bool ErrorLineShown = false;

    // The debugging session of F7, F8, F4, F5, Ctrl+F2, Ctrl+F8 and Ctrl+F7.
    DebugSession &debugSession() const { return *m_debug; }

    // How the run command starts the compiled program: in a terminal, unless a test says otherwise.
    void setProgramLauncher(std::unique_ptr<ProgramLauncher> launcher);

    // The tab set's own steps, by the names the program gives them.
    void PrzedZmianaTab();
    void PoZmianaTab();
    void OpenFileInNewTab(const QString &path);
    void CloseTab();
    void CloseActiveTab();

public slots:
    void FormCreate();
    void FormShow();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy() noexcept;

    void Plik1Click();
    void Nowy1Click();
    void Otwrz1Click();
    void Zapisz1Click();
    void Zapiszjako1Click();
    void Edycja1Click();
    void Cofnij1Click();
    void Dalej1Click();
    void Wytnij1Click();
    void Kopiuj2Click();
    void Wklej2Click();
    void Zaznaczwszystko2Click();
    void Znajdz1Click();
    void Znajdznastepny1Click();
    void Zamien1Click();
    void Przejdzdowiersza1Click();
    void Uruchom1Click();
    void Kompiluj1Click();
    void Krokzwejsciem1Click();
    void Krok1Click();
    void Uruchomdokursora1Click();
    void Kontynuuj1Click();
    void Przerwij1Click();
    void Punktprzerwania1Click();
    void Obserwujwyrazenie1Click();
    void Wyglad1Click();
    void Czcionka1Click();
    void Zawijajwiersze1Click();
    void Penyekran1Click();
    void Zaznaczwszystko1Click();
    void WytnijClick();
    void Kopiuj1Click();
    void Wklej1Click();
    void Zamknij1Click();
    void Wyczy1Click();

    void CheckForErrors();
    void editClick();
    // A double click on a line of the output pane.
    void memoDblClick(const QString &line);
    void editKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void editChange();
    void editMenuPopup();
    void tabsChanging(bool &allowChange);
    void tabsChange();
    void tabsMouseDown(Qt::MouseButton button, QPoint position);
    // Local files dropped on the window, in the order dropped.
    void WMDropFiles(const QStringList &paths);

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
    template <typename Handler> bool guarded(Handler &&handler)
    {
        return runGuarded(m_prompts, std::forward<Handler>(handler));
    }
    void connectHandler(QAction *action, void (TmainForm::*handler)());
    void createControls();
    void createMenus();
    QMenu *createEditMenu();
    QMenu *createMemoMenu();

    // Start-up steps, in the order FormCreate runs them.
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

    CompileCommand compileCommand();

    void applyStoredPlacement();
    void storePlacement();
    void placeWindow(QPoint outerTopLeft, QSize clientSize);
    void leaveFullScreenOnEscape(int key);
    void leaveFullScreen();
    int menuBarHeight() const;
    void geometryChanged();
    void noteNormalFrame();
    void restoreToDesignBounds();
    // The outer rectangle of the normal (neither minimized, maximized nor full-screen) placement.
    QRect normalFrameGeometry() const;
    static QRect designBounds();

    QString m_programFolder;
    QList<QByteArray> m_arguments;
    Prompts &m_prompts;
    QWidget *m_client;
    HeldFont m_fontDialog;
    // Made by start-up; none when start-up stopped before it.
    std::unique_ptr<ClipboardAccessor> m_clipboard;
    std::unique_ptr<TabSet> m_tabSet;
    std::unique_ptr<ParkTimer> m_parkTimer;
    bool m_placed = false;
    FullScreenSwitch *m_fullScreen;
    bool m_shown = false;
    bool m_recentFilesFailureShown = false;
    // The window manager's frame around the client in the normal state, as last seen; the frame of
    // another state differs (a maximized one has no side borders). Outer bounds of the normal
    // placement are normalFrameGeometry(); a window that exists is moved there with
    // windowHandle()->setFramePosition().
    QMargins m_normalFrameMargins;
    // Runs out once the window manager has settled after a change of state (see changeEvent).
    QTimer m_stateSettled;
    // A window that opened maximized returns to its design bounds when first restored.
    bool m_restoreToDesignBounds = false;
    std::unique_ptr<ProgramLauncher> m_launcher;
    std::unique_ptr<DebugSession> m_debug;
};
