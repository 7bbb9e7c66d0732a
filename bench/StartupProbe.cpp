// Preloaded into a starting program by bench_startup: writes the moment its window is shown with
// a QScintilla editor focused (CLOCK_MONOTONIC, nanoseconds) to the descriptor named by
// BENCH_READY_FD, then ends the program as its event loop would end. Without it, does nothing.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

bool isEditor(const QObject *object)
{
    return object && object->inherits("QsciScintillaBase");
}

class ReadyWatch : public QObject {
public:
    explicit ReadyWatch(int fd, QObject *parent) : QObject(parent), m_fd(fd) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_reported)
            return false;
        // The editor's text is painted on its viewport.
        if (event->type() == QEvent::Paint && isEditor(watched->parent()))
            m_painted = true;
        if (event->type() == QEvent::FocusIn && isEditor(watched))
            m_focused = true;
        if (m_painted && m_focused) {
            m_reported = true;
            // After the event at hand has been handled: the paint itself counts.
            QTimer::singleShot(0, this, &ReadyWatch::report);
        }
        return false;
    }

private:
    void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[32];
        const int length = std::snprintf(line, sizeof line, "%lld\n",
                                         (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        if (::write(m_fd, line, size_t(length)) != length)
            std::perror("bench probe");
        ::close(m_fd);
        QCoreApplication::quit();
    }

    int m_fd;
    bool m_painted = false;
    bool m_focused = false;
    bool m_reported = false;
};

void installReadyWatch()
{
    const char *fd = std::getenv("BENCH_READY_FD");
    if (!fd)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new ReadyWatch(std::atoi(fd), app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installReadyWatch)
