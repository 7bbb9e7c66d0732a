#include "app/TmainForm.h"

#include "app/ConfigFile.h"
#include "app/RecentFilesMenu.h"
#include "compiler/ConsoleCommandRunner.h"
#include "editor/ClipboardAccessor.h"
#include "editor/CompletionProposal.h"
#include "editor/EditMenuEnabling.h"
#include "documents/DocumentTexts.h"
#include "documents/ParkTimer.h"
#include "documents/PointerInput.h"
#include "documents/SessionRecovery.h"
#include "documents/TabSet.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "editor/PascalLexer.h"
#include "editor/TabStrip.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <Qsci/qsciscintilla.h>

namespace {

const QRect designBounds(507, 249, 808, 654);

} // namespace

TmainForm::TmainForm(const QString &programFolder, const QStringList &arguments, Prompts &prompts,
                     QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder), m_arguments(arguments), m_prompts(prompts)
{
    setObjectName(QStringLiteral("mainForm"));
    setWindowTitle(QStringLiteral("Vornik"));
    m_fontDialog.font = QFont(QStringLiteral("Courier New"));
    m_fontDialog.font.setPointSize(10);
    m_fontDialog.color = clYellow;
    createControls();
    createMenus();
    move(designBounds.topLeft());
    resize(designBounds.size());
    FormCreate();
}

TmainForm::~TmainForm()
{
    Platform::setTerminationHandler({});
    Platform::setAbruptExitHandler({});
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

// A list that cannot be stored is reported, and the command that opened or saved goes on.
void TmainForm::rememberRecentFile(const QString &path)
{
    guarded([&] {
        ConfigFile config(m_programFolder);
        config.setRecentFiles(withRecentFile(config.recentFiles(), path));
    });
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

// The middle button closes the active tab, wherever on the strip it is pressed.
void TmainForm::tabsMouseDown(Qt::MouseButton button, QPoint)
{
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
    m_tabSet = std::make_unique<TabSet>(documents, *edit, *tabs, *memo, work, m_prompts, *this);
    m_tabSet->setFileRecorder([this](const QString &path) { rememberRecentFile(path); });

    connect(edit, &Editor::OnClick, this, [this] { guarded([&] { editClick(); }); });
    connect(edit, &Editor::OnChange, this, [this] { guarded([&] { editChange(); }); });
    connect(edit, &Editor::OnKeyDown, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { guarded([&] { editKeyDown(key, modifiers); }); });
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
        createWorkDirectory();
        loadCompletionList();
        copyCompilerDriver();
        copyNativeCompiler();
        writeCompilerConfig();
        applyStoredSettings();
        acceptDroppedFiles();
        createClipboardAccessor();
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
    edit->setColor(config.skinColor(1));
    edit->setRightEdgeColor(config.skinColor(1));
    PascalLexer *high = edit->highlighter();
    high->setAttributeForeground(PascalToken::Key, config.skinColor(3));
    high->setAttributeForeground(PascalToken::String, config.skinColor(4));
    high->setAttributeForeground(PascalToken::Number, config.skinColor(5));
    high->setAttributeForeground(PascalToken::Comment, config.skinColor(6));
    edit->setSelectedBackground(config.skinColor(7));
    edit->setSelectedForeground(config.skinColor(8));
    Zawijajwiersze1->setChecked(config.wordWrap());
    if (const int size = config.fontSize(); size > 0)
        m_fontDialog.font.setPointSize(size);
    if (const QString family = config.fontFamily(); !family.isEmpty())
        m_fontDialog.font.setFamily(family);
    m_fontDialog.color = config.skinColor(2);
    edit->setFont(m_fontDialog.font, m_fontDialog.color);
    edit->setWordWrap(Zawijajwiersze1->isChecked());
    memo->setFontSize(edit->font().pointSize() - 2);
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

void TmainForm::offerRecovery()
{
    ::offerRecovery(*m_tabSet, m_prompts, m_programFolder, work);
}

// A crash loses at most the last half minute of the active tab; a termination request or a lost
// display parks it and keeps the work directory for the next start when anything is unsaved.
void TmainForm::guardAgainstAbruptEnds()
{
    m_parkTimer = std::make_unique<ParkTimer>(*m_tabSet, m_prompts, this);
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

void TmainForm::FormShow()
{
    edit->focus();
    const ConfigFile config(m_programFolder);
    if (config.maximized()) {
        m_restoreToDesignBounds = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const QSize screen = QGuiApplication::primaryScreen()->size();
    placeWindow(QRect(config.left(screen.width()), config.top(screen.height()), config.width(), config.height()));
}

// The outer top-left corner goes to the given place and the client area takes the given size.
// Before the window manager has framed the window a move places the client area, so the place
// is taken again once the frame is known.
void TmainForm::placeWindow(const QRect &outerPositionAndClientSize)
{
    m_pendingPlacement = outerPositionAndClientSize;
    move(outerPositionAndClientSize.topLeft());
    resize(outerPositionAndClientSize.width(), outerPositionAndClientSize.height() + menuBarHeight());
}

void TmainForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (m_pendingPlacement.isNull() || frameGeometry() == geometry())
        return;
    const QPoint place = m_pendingPlacement.topLeft();
    m_pendingPlacement = QRect();
    if (frameGeometry().topLeft() != place)
        move(place);
}

void TmainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    const auto restored = [this] {
        return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    };
    if (event->type() == QEvent::WindowStateChange && m_restoreToDesignBounds && restored()) {
        m_restoreToDesignBounds = false;
        // The design size is the outer size, frame included.
        const QSize frame = frameGeometry().size() - geometry().size();
        move(designBounds.topLeft());
        resize(designBounds.size() - frame);
    }
}

int TmainForm::menuBarHeight() const
{
    const int forWidth = menuBar()->heightForWidth(width());
    return forWidth > 0 ? forWidth : menuBar()->sizeHint().height();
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
    ConfigFile config(m_programFolder);
    // A window maximized and then minimized reports both: minimized comes first.
    if (isMinimized()) {
        const QRect normal = normalGeometry();
        const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
        config.setMaximized(false);
        config.setLeft(normal.left() - frameOffset.x());
        config.setTop(normal.top() - frameOffset.y());
        config.setWidth(normal.width());
        config.setHeight(normal.height() - menuBarHeight());
    } else if (isMaximized() || isFullScreen()) {
        config.setMaximized(true);
    } else {
        config.setMaximized(false);
        config.setLeft(frameGeometry().left());
        config.setTop(frameGeometry().top());
        config.setWidth(m_client->width());
        config.setHeight(m_client->height());
    }
    setAcceptDrops(false);
}

void TmainForm::FormDestroy() noexcept
{
    work.remove();
}

// ---- Handlers whose commands arrive with their features ---------------------------------------

void TmainForm::Uruchom1Click() {}
void TmainForm::Kompiluj1Click() {}
void TmainForm::Wyglad1Click() {}
void TmainForm::Czcionka1Click() {}
void TmainForm::Zawijajwiersze1Click() {}
void TmainForm::Penyekran1Click() {}
void TmainForm::editClick() {}
void TmainForm::editKeyDown(int, Qt::KeyboardModifiers) {}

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
