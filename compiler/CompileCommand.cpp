#include "compiler/CompileCommand.h"

#include "compiler/CompilerOutput.h"
#include "compiler/ConsoleCommandRunner.h"
#include "compiler/ProgramLauncher.h"
#include "compiler/ProgramPaths.h"
#include "editor/OutputPane.h"
#include "platform/Platform.h"
#include "text/CodePage.h"
#include "workdir/WorkDirectory.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace {

const QString compiledForDocument = QStringLiteral(
    "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z programem.");
const QString compiledUntitled = QStringLiteral(
    "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z kompilatorem.");
const QString compiledAndStarted = QStringLiteral("Program został skompilowany poprawnie.");

std::filesystem::path fileSystemPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Moves the compiled program at `from` to `to`, replacing what was there: a rename within one
// file system (a program still running under the old name keeps its own file), a copy across
// file systems. Returns the system's reason on failure, or an empty text.
QString moveExecutable(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(fileSystemPath(from), fileSystemPath(to), error);
    if (!error)
        return {};
    if (error != std::errc::cross_device_link)
        return QString::fromStdString(error.message());
    // QFile::copy writes a new file beside the target and renames it, keeping the permissions,
    // but it never replaces one.
    QFile::remove(to);
    QFile original(from);
    if (!original.copy(to))
        return original.errorString();
    return {};
}

} // namespace

CompileCommand::CompileCommand(OutputPane &memo, WorkDirectory &work,
                               const QString &programFolder, const QString &currentFileName,
                               std::function<void(const WriteBytes &write)> writeSource,
                               std::function<void()> checkForErrors)
    : m_memo(memo), m_work(work), m_programFolder(programFolder),
      m_currentFileName(currentFileName), m_writeSource(std::move(writeSource)),
      m_checkForErrors(std::move(checkForErrors))
{
}

void CompileCommand::compile()
{
    if (compileEditorText())
        m_memo.setText(writeExecutable());
    QFile::remove(sourcePath());
}

QString CompileCommand::compileForDebugging()
{
    QString program;
    if (compileEditorText(true)) {
        program = m_work.nextRunLinkPath();
        const QString reason = Platform::createHardLink(compiledPath(), program);
        m_memo.setText(writeExecutable());
        if (!reason.isEmpty()) {
            m_memo.appendLine(QStringLiteral("Nie można uruchomić programu: %1").arg(reason));
            program.clear();
        }
    }
    QFile::remove(sourcePath());
    return program;
}

QString CompileCommand::run(ProgramLauncher &launcher)
{
    QString reportFile;
    if (compileEditorText())
        m_memo.setText(startProgram(launcher, reportFile));
    QFile::remove(sourcePath());
    return reportFile;
}

bool CompileCommand::compileEditorText(bool debugging)
{
    // Replaced, never written through: a link planted at source.pas stays as it was.
    QByteArray source;
    m_writeSource([this, &source](const QByteArray &bytes) {
        source = bytes;
        m_work.writeFile(QStringLiteral("source.pas"), bytes);
    });
    if (const QString missing = m_work.missingCompilerReason(); !missing.isEmpty()) {
        m_memo.setText(QStringLiteral("Nie można uruchomić kompilatora: %1").arg(missing));
        return false;
    }
    CompileOptions options;
    if (m_prepareOptions)
        options = m_prepareOptions(debugging);
    options.debugging = debugging;
    // No shell: the compiler reads fpc.cfg from its working directory, the work directory.
    const ConsoleCommandResult result = RunConsoleCommand(
        m_work.filePath(Platform::compilerDriverName()), compilerArguments(options, sourcePath()), m_work.path());
    // Decided on the output itself: any character at all is a failure.
    const QString output = compilerOutputText(
        result, {!options.messageFile.isEmpty(), decodeCodePage(source, CodePage::Dos852)});
    m_memo.setText(output);
    if (output.isEmpty())
        return true;
    m_checkForErrors();
    return false;
}

QString CompileCommand::writeExecutable()
{
    const bool untitled = m_currentFileName.isEmpty();
    const QString target = untitled
        ? m_programFolder + QStringLiteral("bez_tytulu") + Platform::executableSuffix()
        : executablePathFor(m_currentFileName, Platform::executableSuffix());
    QString message = untitled ? compiledUntitled : compiledForDocument;
    if (const QString reason = moveExecutable(compiledPath(), target); !reason.isEmpty())
        message += QStringLiteral("\nNie można zapisać pliku wykonywalnego: %1: %2").arg(target, reason);
    QFile::remove(compiledPath());
    return message;
}

QString CompileCommand::startProgram(ProgramLauncher &launcher, QString &reportFile)
{
    // A name of its own for this run: the terminal takes a moment to start it, and a compile
    // meanwhile replaces source.
    const QString link = m_work.nextRunLinkPath();
    if (const QString reason = Platform::createHardLink(compiledPath(), link); !reason.isEmpty())
        return QStringLiteral("Nie można uruchomić programu: %1").arg(reason);
    const QString report = m_work.runReportPath(link);
    const ProgramStart outcome = launcher.startReporting(link, programWorkingDirectory(m_currentFileName, m_programFolder),
                                                         programTitleFor(m_currentFileName), report);
    if (!outcome.started) {
        QFile::remove(link);
        return outcome.lines;
    }
    reportFile = report;
    return outcome.lines.isEmpty() ? compiledAndStarted : compiledAndStarted + QLatin1Char('\n') + outcome.lines;
}

QString CompileCommand::sourcePath() const
{
    return m_work.filePath(QStringLiteral("source.pas"));
}

QString CompileCommand::compiledPath() const
{
    return m_work.filePath(QStringLiteral("source") + Platform::executableSuffix());
}
