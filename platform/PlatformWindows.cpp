// SPDX-License-Identifier: GPL-3.0-or-later
// Platform.h on Windows: wide-character file names throughout, the work directory's lock as a
// share mode that no second lock can open alongside, and Windows' own requests to end.
#include "platform/Platform.h"

#include "platform/HandleWindows.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

using namespace WindowsPlatform;

namespace {

QString randomLetters(int count)
{
    static const char symbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += QLatin1Char(symbols[QRandomGenerator::global()->bounded(int(sizeof symbols) - 1)]);
    return letters;
}

QString sidText(PSID sid)
{
    LPWSTR text = nullptr;
    if (!sid || !::ConvertSidToStringSidW(sid, &text))
        return {};
    const QString result = QString::fromWCharArray(text);
    ::LocalFree(text);
    return result;
}

DWORD attributesOf(const QString &path)
{
    return ::GetFileAttributesW(widePath(path).c_str());
}

bool isReparsePoint(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// 0 for a regular file open as file, else the errno that refuses it: EISDIR for a folder, ENOTSUP
// for a device, a pipe or a console.
int regularFileStatus(HANDLE file)
{
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return ENOTSUP;
    BY_HANDLE_FILE_INFORMATION info {};
    if (!::GetFileInformationByHandle(file, &info))
        return lastErrno();
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : 0;
}

// Empties the folder at path, deepest entries first. Links and junctions are removed as links.
void emptyDirectory(const QString &path)
{
    WIN32_FIND_DATAW entry {};
    const std::wstring pattern = widePath(path) + L"\\*";
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::pair<std::wstring, DWORD>> entries;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            entries.emplace_back(name, entry.dwFileAttributes);
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    for (const auto &[name, attributes] : entries) {
        const std::wstring child = widePath(path) + L'\\' + name;
        if (attributes & FILE_ATTRIBUTE_READONLY)
            ::SetFileAttributesW(child.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                emptyDirectory(QString::fromStdWString(child));
            ::RemoveDirectoryW(child.c_str());
        } else {
            ::DeleteFileW(child.c_str());
        }
    }
}

// Handle values fit in 32 bits on 64-bit Windows, for its 32-bit programs' sake: the classes of
// Platform.h keep them where Linux keeps a descriptor.
int handleNumber(HANDLE handle)
{
    return int(reinterpret_cast<intptr_t>(handle));
}

HANDLE handleOf(int number)
{
    return reinterpret_cast<HANDLE>(intptr_t(number));
}

constexpr int noHandle = -1;

std::function<void(int)> terminationHandler;
std::function<void()> abruptExitWork;

void runAbruptExitWork()
{
    if (const std::function<void()> work = std::exchange(abruptExitWork, nullptr))
        work();
}

// A console's Ctrl+C, Ctrl+Break and close come on a thread of their own: the request goes to
// the event loop, and for a closed console this thread waits, since Windows ends the process
// when it returns.
BOOL WINAPI onConsoleControl(DWORD event)
{
    const int request = event == CTRL_C_EVENT ? SIGINT : event == CTRL_BREAK_EVENT ? SIGBREAK : SIGTERM;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || !terminationHandler)
        return FALSE;
    QMetaObject::invokeMethod(application, [request] {
        if (terminationHandler)
            terminationHandler(request);
    }, Qt::QueuedConnection);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::Sleep(INFINITE);
    return TRUE;
}

// The end of the session (logging off, shutting down) is Windows' SIGTERM for a program with
// windows: once WM_ENDSESSION returns, the program may end at any moment.
class SessionEndFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam && terminationHandler)
            terminationHandler(SIGTERM);
        return false;
    }
};

} // namespace

namespace WindowsPlatform {

QString ownerOf(const QString &path)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring name = widePath(path);
    if (::GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    const QString text = sidText(owner);
    ::LocalFree(descriptor);
    return text;
}

QString currentUser()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    const Handle owned(token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        return {};
    return sidText(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid);
}

} // namespace WindowsPlatform

namespace Platform {

QString systemReason(int errorCode)
{
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

QString executableSuffix()
{
    return QStringLiteral(".exe");
}

QString ioErrorText(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
        return QStringLiteral("File not found");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("File access denied");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many open files");
    case ENOSPC:
        return QStringLiteral("Disk full");
    case ENAMETOOLONG:
    case EINVAL:
        return QStringLiteral("Invalid filename");
    default:
        return QStringLiteral("I/O error %1").arg(errorCode);
    }
}

QString compilerDriverName()
{
    // The native compiler is its own driver here (it reads fpc.cfg and links by itself): fpc.exe
    // would start it in a console of its own, since the compile runs without one.
    return nativeCompilerName();
}

QString nativeCompilerName()
{
    return QStringLiteral("ppcx64.exe");
}

QString threadSupportUnitName()
{
    // Windows programs start threads without a unit of their own.
    return {};
}

QString cRuntimeFolder()
{
    return {};
}

QStringList temporaryFolders()
{
    QStringList folders;
    const auto add = [&folders](const QString &folder) {
        if (!folder.isEmpty() && !folders.contains(QDir::cleanPath(folder), Qt::CaseInsensitive))
            folders << QDir::cleanPath(folder);
    };
    // GetTempPathW: %TMP%, else %TEMP%, else the user's profile.
    add(QDir::tempPath());
    add(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    return folders;
}

QString createPrivateDirectory(const QString &parent, const QString &namePrefix, int &errorCode)
{
    // A drive's or a share's folder: anything else would be made in the current folder or drive.
    static const QRegularExpression full(QStringLiteral("^([A-Za-z]:[/\\\\]|[/\\\\]{2}[^/\\\\])"));
    if (!full.match(parent).hasMatch()) {
        errorCode = EINVAL;
        return {};
    }
    // A new folder takes the access list that its parent passes on: in the user's temporary
    // folder, the user's own (with SYSTEM's and the administrators').
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = QDir::cleanPath(parent) + QLatin1Char('/') + namePrefix + randomLetters(6);
        if (::CreateDirectoryW(widePath(path).c_str(), nullptr)) {
            errorCode = 0;
            return path;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            errorCode = lastErrno();
            return {};
        }
    }
    errorCode = EEXIST;
    return {};
}

QString readRegularFile(const QString &path, QByteArray &bytes)
{
    const Handle file = openPath(path, GENERIC_READ);
    if (!file)
        return systemReason(lastErrno());
    if (const int refusal = regularFileStatus(file.get()); refusal != 0)
        return systemReason(refusal);
    LARGE_INTEGER size {};
    if (!::GetFileSizeEx(file.get(), &size))
        return systemReason(lastErrno());
    bytes.clear();
    bytes.reserve(qsizetype(size.QuadPart));
    char block[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), block, sizeof block, &got, nullptr))
            return systemReason(lastErrno());
        if (got == 0)
            return {};
        bytes.append(block, got);
    }
}

QString writeInPlace(const QString &path, const QByteArray &bytes)
{
    const Handle file(::CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    if (!file)
        return systemReason(lastErrno());
    const int failure = writeAll(file.get(), bytes.constData(), bytes.size());
    return failure == 0 ? QString() : systemReason(failure);
}

void removeDirectoryTree(const QString &path)
{
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        emptyDirectory(path);
    ::RemoveDirectoryW(widePath(path).c_str());
}

int regularFileReadError(const QString &path)
{
    const Handle file = openPath(path, GENERIC_READ);
    if (!file)
        return lastErrno();
    return regularFileStatus(file.get());
}

int linkOrCopyFile(const QString &source, const QString &target)
{
    if (const int refusal = regularFileReadError(source); refusal != 0)
        return refusal;
    if (::CreateHardLinkW(widePath(target).c_str(), widePath(source).c_str(), nullptr))
        return 0;
    // Another volume, or one without hard links (FAT on a USB stick): a copy, which Windows
    // removes again when it fails.
    if (!::CopyFileW(widePath(source).c_str(), widePath(target).c_str(), TRUE))
        return lastErrno();
    return 0;
}

int replaceFile(const QString &path, const QByteArray &bytes, bool syncToDisk)
{
    const QFileInfo target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary = target.path() + QLatin1String("/.") + target.fileName() + QLatin1Char('.') + randomLetters(6);
        Handle file(::CreateFileW(widePath(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!file) {
            if (::GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return lastErrno();
        }
        int failure = writeAll(file.get(), bytes.constData(), bytes.size());
        if (failure == 0 && syncToDisk && !::FlushFileBuffers(file.get()))
            failure = lastErrno();
        file.reset();
        if (failure == 0) {
            ::SetFileAttributesW(widePath(temporary).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!::MoveFileExW(widePath(temporary).c_str(), widePath(path).c_str(),
                               MOVEFILE_REPLACE_EXISTING | (syncToDisk ? MOVEFILE_WRITE_THROUGH : 0)))
                failure = lastErrno();
        }
        if (failure != 0)
            ::DeleteFileW(widePath(temporary).c_str());
        return failure;
    }
    return EEXIST;
}

int syncFile(const QString &path)
{
    // A folder cannot be flushed by a program on Windows: its entries are the file system's.
    if (const DWORD attributes = attributesOf(path); attributes != INVALID_FILE_ATTRIBUTES
                                                     && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    const Handle file = openPath(path, GENERIC_WRITE, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file)
        return lastErrno();
    return ::FlushFileBuffers(file.get()) ? 0 : lastErrno();
}

QByteArray processIdentity(qint64 pid)
{
    const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid)));
    DWORD exitCode = 0;
    FILETIME created {}, exited {}, kernel {}, user {};
    if (!process || !::GetExitCodeProcess(process.get(), &exitCode) || exitCode != STILL_ACTIVE
        || !::GetProcessTimes(process.get(), &created, &exited, &kernel, &user))
        return {};
    // The start time is absolute on Windows: no boot needs naming beside it.
    const quint64 start = (quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    return "windows " + QByteArray::number(pid) + ' ' + QByteArray::number(start);
}

QByteArray currentProcessIdentity()
{
    return processIdentity(qint64(::GetCurrentProcessId()));
}

// The lock is a hidden file beside the directory, "<name>.lock", held open with no sharing and
// deleted when its handle closes, which Windows does for a process that ends however it ends. A
// handle on the directory itself would keep a removed directory in place until it closed.
DirectoryLock::DirectoryLock(const QString &path)
{
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) || isReparsePoint(attributes)) {
        m_errorCode = attributes == INVALID_FILE_ATTRIBUTES ? lastErrno() : ENOTDIR;
        return;
    }
    BY_HANDLE_FILE_INFORMATION info {};
    if (const Handle directory = openPath(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
        !directory || !::GetFileInformationByHandle(directory.get(), &info)) {
        m_errorCode = lastErrno();
        return;
    }
    const std::wstring lockPath = widePath(QDir::cleanPath(path) + QLatin1String(".lock"));
    HANDLE handle = ::CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        m_errorCode = errnoOf(error);
        m_state = error == ERROR_SHARING_VIOLATION ? State::HeldElsewhere : State::Unknown;
        return;
    }
    m_fd = handleNumber(handle);
    m_volume = info.dwVolumeSerialNumber;
    m_fileNumber = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    m_state = State::Taken;
}

DirectoryLock::~DirectoryLock()
{
    release();
}

DirectoryLock::DirectoryLock(DirectoryLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, noHandle)), m_state(std::exchange(other.m_state, State::Unknown)),
      m_errorCode(other.m_errorCode), m_volume(other.m_volume), m_fileNumber(other.m_fileNumber)
{
}

DirectoryLock &DirectoryLock::operator=(DirectoryLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, noHandle);
        m_state = std::exchange(other.m_state, State::Unknown);
        m_errorCode = other.m_errorCode;
        m_volume = other.m_volume;
        m_fileNumber = other.m_fileNumber;
    }
    return *this;
}

void DirectoryLock::release()
{
    if (m_fd != noHandle)
        ::CloseHandle(handleOf(m_fd));
    m_fd = noHandle;
    if (m_state == State::Taken)
        m_state = State::Unknown;
}

bool DirectoryLock::isAt(const QString &path) const
{
    if (m_fd == noHandle)
        return false;
    const Handle named = openPath(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    BY_HANDLE_FILE_INFORMATION info {};
    FILE_STANDARD_INFO standard {};
    return named && ::GetFileInformationByHandle(named.get(), &info)
           && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && info.dwVolumeSerialNumber == m_volume
           && ((quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow) == m_fileNumber
           && !(::GetFileInformationByHandleEx(named.get(), FileStandardInfo, &standard, sizeof standard)
                && standard.DeletePending);
}

// What can be told on Windows: a folder itself (no junction or link) that this user owns. Its
// access list is the one the temporary folder passes on, not read here.
bool isPrivateDirectory(const QString &path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
           && !isReparsePoint(attributes) && ownerOf(path) == currentUser();
}

bool isOwnFile(const QString &path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)
           && !isReparsePoint(attributes) && ownerOf(path) == currentUser();
}

bool canCreateFilesIn(const QString &path)
{
    // Access lists, a read-only medium and Program Files' protection are told by trying: a file
    // that goes again when its handle closes.
    const QString probe = QDir::cleanPath(path) + QLatin1String("/.vornik-") + randomLetters(6);
    const Handle file(::CreateFileW(widePath(probe).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return bool(file);
}

void setTerminationHandler(std::function<void(int)> handler)
{
    static SessionEndFilter *filter = nullptr;
    terminationHandler = std::move(handler);
    if (!filter && terminationHandler && QCoreApplication::instance()) {
        filter = new SessionEndFilter;
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
    ::SetConsoleCtrlHandler(onConsoleControl, terminationHandler ? TRUE : FALSE);
}

void endByTerminationRequest(int request)
{
    // As Windows ends a console program on Ctrl+C; otherwise as the shells tell a signal.
    if (request == SIGINT)
        ::ExitProcess(STATUS_CONTROL_C_EXIT);
    std::_Exit(128 + request);
}

void setAbruptExitHandler(std::function<void()> work)
{
    static const bool registered = std::atexit(runAbruptExitWork) == 0;
    Q_UNUSED(registered);
    abruptExitWork = std::move(work);
}

QString createHardLink(const QString &existingPath, const QString &linkPath)
{
    if (!::CreateHardLinkW(widePath(linkPath).c_str(), widePath(existingPath).c_str(), nullptr))
        return systemReason(lastErrno());
    return {};
}

QString userConfigFolder()
{
    // %APPDATA%: the roaming profile, which follows a pupil from one lab machine to the next.
    PWSTR folder = nullptr;
    QString path;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK)
        path = QDir::fromNativeSeparators(QString::fromWCharArray(folder));
    ::CoTaskMemFree(folder);
    if (path.isEmpty())
        path = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    return path + QStringLiteral("/Vornik/");
}

bool debuggerAvailable()
{
    return false;
}

} // namespace Platform
