// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a starting program by bench_startup: writes to the descriptor named by
// BENCH_READY_FD the moment its window is shown with a QScintilla editor focused ("shown"), then
// ends the program as its event loop would end. With BENCH_SETTLED_MS it waits first until no
// widget has painted for that long after the shown moment, and writes the first map of a window
// ("mapped") and the last paint before the quiet ("settled") too. Each line is a name and a
// CLOCK_MONOTONIC time in nanoseconds. Without BENCH_READY_FD, does nothing.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <Qsci/qsciscintillabase.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

long long now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return (long long)time.tv_sec * 1000000000LL + time.tv_nsec;
}

bool isEditor(const QObject *object)
{
    return object && object->inherits("QsciScintillaBase");
}

class ReadyWatch : public QObject {
public:
    ReadyWatch(int fd, int settledMs, QObject *parent) : QObject(parent), m_fd(fd), m_settledMs(settledMs)
    {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(settledMs);
        connect(&m_quiet, &QTimer::timeout, this, &ReadyWatch::reportSettled);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Expose:
            if (m_mapped < 0 && watched->isWindowType() && static_cast<QWindow *>(watched)->isExposed())
                m_mapped = now();
            break;
        case QEvent::Show:
            // The caret's blinking would repaint for ever: the caret stays lit instead.
            if (isEditor(watched))
                static_cast<QsciScintillaBase *>(watched)->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0L);
            break;
        case QEvent::Paint:
            paint(watched);
            break;
        case QEvent::FocusIn:
            if (isEditor(watched))
                m_focused = true;
            break;
        default:
            break;
        }
        if (!m_shown && m_painted && m_focused) {
            m_shown = true;
            // After the event at hand has been handled: the paint itself counts.
            QTimer::singleShot(0, this, &ReadyWatch::reportShown);
        }
        return false;
    }

private:
    void paint(QObject *watched)
    {
        // The editor's text is painted on its viewport.
        if (isEditor(watched->parent()))
            m_painted = true;
        if (m_shown && m_settledMs > 0 && !m_reported) {
            // Stamped once this paint has been handled.
            QTimer::singleShot(0, this, [this] { m_lastPaint = now(); });
            m_quiet.start();
        }
    }

    void write(const char *name, long long time)
    {
        const std::string line = std::string(name) + " " + std::to_string(time) + "\n";
        if (::write(m_fd, line.data(), line.size()) != ssize_t(line.size()))
            std::perror("bench probe");
    }

    void reportShown()
    {
        const long long shown = now();
        write("shown", shown);
        if (m_settledMs <= 0)
            return end();
        m_lastPaint = shown;
        m_quiet.start();
    }

    void reportSettled()
    {
        m_reported = true;
        write("mapped", m_mapped);
        write("settled", m_lastPaint);
        end();
    }

    void end()
    {
        ::close(m_fd);
        QCoreApplication::quit();
    }

    int m_fd;
    int m_settledMs;
    QTimer m_quiet;
    long long m_mapped = -1;
    long long m_lastPaint = -1;
    bool m_painted = false;
    bool m_focused = false;
    bool m_shown = false;
    bool m_reported = false;
};

void installReadyWatch()
{
    const char *fd = std::getenv("BENCH_READY_FD");
    if (!fd)
        return;
    const char *settled = std::getenv("BENCH_SETTLED_MS");
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new ReadyWatch(std::atoi(fd), settled ? std::atoi(settled) : 0, app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installReadyWatch)
