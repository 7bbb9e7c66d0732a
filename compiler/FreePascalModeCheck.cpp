// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/FreePascalModeCheck.h"

#include "compiler/CompileFolders.h"
#include "compiler/CompilerOutput.h"
#include "compiler/ConsoleCommandRunner.h"
#include "editor/OutputPane.h"
#include "platform/Platform.h"
#include "workdir/WorkDirectory.h"

#include <QEvent>
#include <QFileInfo>

FreePascalModeCheck::FreePascalModeCheck(OutputPane &memo, WorkDirectory &work, Guard guard, QObject *parent)
    : QObject(parent), m_memo(memo), m_work(work), m_guard(std::move(guard)), m_paintMissed(this)
{
    m_paintMissed.setSingleShot(true);
    m_paintMissed.setInterval(200);
    connect(&m_paintMissed, &QTimer::timeout, this, &FreePascalModeCheck::startCompiler);
}

FreePascalModeCheck::~FreePascalModeCheck()
{
    drop();
}

QString FreePascalModeCheck::hint()
{
    return QStringLiteral("W trybie Free Pascal ten program się kompiluje (Opcje → Tryb kompilatora)");
}

QString FreePascalModeCheck::folder() const
{
    return m_work.filePath(QStringLiteral("mode-check"));
}

void FreePascalModeCheck::check(const QByteArray &text, const QString &inputPath, const CompileOptions &failed)
{
    drop();
    m_text = text;
    m_input = QStringLiteral("mode-check/") + inputPath;
    m_options = {};
    m_options.kitUnitFolders = failed.kitUnitFolders;
    m_options.openTabFolder = failed.openTabFolder;
    m_options.documentFolder = failed.documentFolder;
    m_options.unitOutputFolder = folder() + QStringLiteral("/units");
    m_options.mode = CompilerMode::FreePascal;
    m_options.withoutLinking = true;
    // The link script and ppas.sh that the compile writes go with the check's folder.
    m_options.executableFolder = folder();
    m_shownText = m_memo.text();
    // Nothing of the check, not even its files, comes before the failed compile's messages are on
    // the screen.
    m_waitingForPaint = true;
    m_memo.viewport()->installEventFilter(this);
    m_paintMissed.start();
}

bool FreePascalModeCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_waitingForPaint) {
        m_memo.viewport()->removeEventFilter(this);
        m_paintMissed.stop();
        // Queued: the paint is still to reach the screen.
        QMetaObject::invokeMethod(this, &FreePascalModeCheck::startCompiler, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FreePascalModeCheck::startCompiler()
{
    if (!m_waitingForPaint)
        return;
    m_waitingForPaint = false;
    m_memo.viewport()->removeEventFilter(this);
    m_paintMissed.stop();
    const bool started = m_guard([&] {
        makeOwnWorkFolder(m_options.unitOutputFolder);
        makeOwnWorkFolder(QFileInfo(m_work.filePath(m_input)).path());
        m_work.writeFile(m_input, m_text);
        m_compiler = std::make_unique<ConsoleCommand>();
        connect(m_compiler.get(), &ConsoleCommand::finished, this, &FreePascalModeCheck::compilerEnded);
        // In the work directory, as the real compile, for its fpc.cfg.
        m_compiler->start(m_work.filePath(Platform::compilerDriverName()), compilerArguments(m_options, m_work.filePath(m_input)),
                          m_work.path());
    });
    if (!started)
        drop();
}

void FreePascalModeCheck::compilerEnded(const ConsoleCommandResult &result)
{
    // Gone once this step returns: the command is not destroyed while it tells of its end.
    m_compiler.release()->deleteLater();
    drop();
    if (result.stopped || !compilerOutputText(result).isEmpty() || m_memo.text() != m_shownText)
        return;
    m_memo.insertLineAfterFirst(hint());
}

void FreePascalModeCheck::drop()
{
    m_waitingForPaint = false;
    m_memo.viewport()->removeEventFilter(this);
    m_paintMissed.stop();
    m_compiler.reset();
    m_text.clear();
    if (m_work.exists())
        Platform::removeDirectoryTree(folder());
}
