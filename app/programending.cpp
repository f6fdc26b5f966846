#include "programending.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>

#include <unistd.h>

#include "labbooknote.h"
#include "signalpipe.h"
#include "unattendedboxes.h"

ProgramEnding::ProgramEnding(QObject* parent) : QObject(parent) {
    const int fd = signalpipe::install({SIGTERM, SIGINT, SIGHUP});
    if (fd < 0) {
        qWarning("The program cannot take SIGTERM, SIGINT and SIGHUP through its ending: no pipe for them");
    } else {
        // Left over from an earlier run of this process: not this run's to end.
        char stale[64];
        while (::read(fd, stale, sizeof stale) > 0) {
        }
        notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &ProgramEnding::readSignals);
    }
    // The session's end is this ending, not Qt's closing of every window while the session
    // manager waits for an answer (Qt's own answer to this request closes them too).
    QGuiApplication::setFallbackSessionManagementEnabled(false);
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { endUnattended(QStringLiteral("the desktop session's end")); });
    qApp->installEventFilter(this);
}

ProgramEnding::~ProgramEnding() {
    qApp->removeEventFilter(this);
}

bool ProgramEnding::eventFilter(QObject* watched, QEvent* event) {
    // The window's own close quits once the window is hidden; a quit over the open window
    // comes from outside.
    if (event->type() == QEvent::Quit && watched == qApp && window != nullptr && window->isVisible()) {
        endUnattended(QStringLiteral("the desktop session's end"));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ProgramEnding::readSignals() {
    unsigned char bytes[64];
    const ssize_t n = ::read(int(notifier->socket()), bytes, sizeof bytes);
    for (ssize_t i = 0; i < n; ++i) {
        endUnattended(QString::fromLatin1(signalpipe::name(bytes[i])), 128 + bytes[i]);
    }
}

void ProgramEnding::sayLateRequests() {
    if (notifier != nullptr) {
        readSignals();
    }
}

void ProgramEnding::endUnattended(const QString& cause, int exitCode) {
    if (requested()) {
        qWarning("%s again while the program ends: its ending goes on", qPrintable(cause));
        return;
    }
    why = cause;
    code = exitCode;
    // Whoever read standard output may be gone: a write must not end the program midway.
    std::signal(SIGPIPE, SIG_IGN);
    const QString said = QStringLiteral("The program ends on %1, as when its window is closed; boxes that would "
                                        "wait are written here and in the labbook")
                             .arg(why);
    qWarning("%s", qPrintable(said));
    noteInLabbook(said);
    boxes = std::make_unique<UnattendedBoxes>(why);
    boxes->answerOpenBoxes();
    // Every loop ends, the main one too, and none starts until the window is gone: what the
    // callers of boxes do next runs through, and the window closes once nothing is half done.
    QCoreApplication::quit();
}

int ProgramEnding::exec(QWidget& target) {
    // Asked before the loop ran (during a box of the window's start): it does not run.
    window = &target;
    const int loopCode = requested() ? 0 : QApplication::exec();
    window = nullptr;
    if (!requested()) {
        return loopCode;
    }
    if (target.isVisible()) {
        target.close();
    }
    return code;
}
