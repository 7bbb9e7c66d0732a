#include "compiler/WorkDirectory.h"

#include "base/Error.h"
#include "compiler/DeleteDirectory.h"
#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>

QByteArray compilerConfigText(const QString &programFolder)
{
    // The folder's bytes as the file system names them: no code-page conversion.
    const QByteArray folder = QFile::encodeName(programFolder);
    QByteArray text = "-Mtp\r\n"
                      "-Rintel\r\n"
                      "-Fu" + folder + "lib/rtl/\r\n"
                      "-Fu" + folder + "lib/graph/\r\n";
    // -Fa takes a unit's name, found on the -Fu folders above.
    if (const QString threads = Platform::threadSupportUnitName(); !threads.isEmpty())
        text += "-Fa" + threads.toLatin1() + "\r\n";
    return text;
}

WorkDirectory::~WorkDirectory()
{
    remove();
}

void WorkDirectory::create()
{
    if (exists())
        return;
    const QFileInfo created(Platform::createPrivateDirectory(QStringLiteral("vornik-")));
    m_parent = created.path() + QLatin1Char('/');
    m_name = created.fileName();
}

QString WorkDirectory::path() const
{
    if (!exists())
        throw Error(QStringLiteral("There is no work directory: it could not be created at start-up"));
    return m_parent + m_name;
}

QString WorkDirectory::filePath(const QString &fileName) const
{
    return path() + QLatin1Char('/') + fileName;
}

QString WorkDirectory::nextRunLinkPath()
{
    return filePath(QStringLiteral("run-%1").arg(++m_runLinks));
}

void WorkDirectory::copyCompilerDriver(const QString &programFolder) const
{
    copyFromProgramFolder(programFolder, Platform::compilerDriverName());
}

void WorkDirectory::copyNativeCompiler(const QString &programFolder) const
{
    copyFromProgramFolder(programFolder, Platform::nativeCompilerName());
}

void WorkDirectory::copyFromProgramFolder(const QString &programFolder, const QString &fileName) const
{
    // Neither a link nor a copy replaces a file; both keep the source's permissions. Start-up
    // does this every time: a hard link spares copying 4.5 MB where the folders share a disk.
    const QString target = filePath(fileName);
    QFile::remove(target);
    Platform::linkOrCopyFile(programFolder + fileName, target);
}

void WorkDirectory::writeCompilerConfig(const QString &programFolder) const
{
    Platform::writeFileInPlace(filePath(QStringLiteral("fpc.cfg")), compilerConfigText(programFolder));
}

void WorkDirectory::remove()
{
    if (!exists())
        return;
    DeleteDirectory(m_parent, m_name);
    m_parent.clear();
    m_name.clear();
}
