#include "app/TmainForm.h"

#include "app/ConfigFile.h"
#include "app/FullScreenSwitch.h"
#include "app/SkinColors.h"
#include "app/TskinForm.h"
#include "app/ViewOptions.h"
#include "compiler/ConsoleCommandRunner.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <Qsci/qsciscintilla.h>

namespace {

const QRect designBounds(507, 249, 808, 654);
const QString untitledCaption = QStringLiteral("Bez tytułu");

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
    m_fullScreen = new FullScreenSwitch(*this);
    move(designBounds.topLeft());
    resize(designBounds.size());
    FormCreate();
}

TmainForm::~TmainForm()
{
    FormDestroy();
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
    memo = new OutputPane(m_client);
    memo->setGeometry(0, 528, 793, 50);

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
    });
}

void TmainForm::setStartCaption()
{
    setWindowTitle(QStringLiteral("Vornik - ") + untitledCaption);
}

void TmainForm::createWorkDirectory()
{
    work.create();
}

void TmainForm::loadCompletionList() {}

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

void TmainForm::createClipboardAccessor() {}

void TmainForm::openStartupDocuments()
{
    documents.CurrentFileName.clear();
    tabs->append(untitledCaption);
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
    guarded([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    // A placement that cannot be stored is reported, and the program still ends.
    guarded([&] { FormClose(); });
    event->accept();
}

bool TmainForm::FormCloseQuery()
{
    return true;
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

// ---- View options ------------------------------------------------------------------------------

void TmainForm::Wyglad1Click()
{
    skinForm->exec();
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
        m_fullScreen->leave(SavedWindowRect);
}

// Esc leaves full screen with any modifiers; the editor still handles the key.
void TmainForm::leaveFullScreenOnEscape(int key)
{
    if (key != Qt::Key_Escape || !Penyekran1->isChecked())
        return;
    Penyekran1->setChecked(false);
    m_fullScreen->leave(SavedWindowRect);
}

void TmainForm::editKeyDown(int key, Qt::KeyboardModifiers)
{
    leaveFullScreenOnEscape(key);
}

// ---- Handlers whose commands arrive with their features ---------------------------------------

void TmainForm::Nowy1Click() {}
void TmainForm::Otwrz1Click() {}
void TmainForm::Zapisz1Click() {}
void TmainForm::Zapiszjako1Click() {}
void TmainForm::Edycja1Click() {}
void TmainForm::Cofnij1Click() {}
void TmainForm::Dalej1Click() {}
void TmainForm::Wytnij1Click() {}
void TmainForm::Kopiuj2Click() {}
void TmainForm::Wklej2Click() {}
void TmainForm::Zaznaczwszystko2Click() {}
void TmainForm::Uruchom1Click() {}
void TmainForm::Kompiluj1Click() {}
void TmainForm::Zaznaczwszystko1Click() {}
void TmainForm::WytnijClick() {}
void TmainForm::Kopiuj1Click() {}
void TmainForm::Wklej1Click() {}
void TmainForm::Zamknij1Click() {}
void TmainForm::Wyczy1Click() {}
void TmainForm::editClick() {}
void TmainForm::editChange() {}
void TmainForm::editMenuPopup() {}
void TmainForm::tabsChanging(bool &) {}
void TmainForm::tabsChange() {}
void TmainForm::tabsMouseDown(Qt::MouseButton, QPoint) {}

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

void TmainForm::WMDropFiles(const QStringList &) {}
