#include "programending.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>

#include <unistd.h>

#include "labbooknote.h"
#include "runlabbook.h"
#include "signalpipe.h"
#include "startgate.h"
#include "unattendedboxes.h"

ProgramEnding::ProgramEnding(QObject* parent) : QObject(parent) {
    const int fd = signalpipe::install({SIGTERM, SIGINT, SIGHUP, SIGQUIT});
    if (fd < 0) {
        qWarning("The program cannot take SIGTERM, SIGINT, SIGHUP and SIGQUIT through its ending: no pipe for them");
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
    startgate::open();
}

bool ProgramEnding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Quit || watched != qApp || window == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    // A quit over the open window comes from outside.
    if (window->isVisible()) {
        endUnattended(QStringLiteral("the desktop session's end"));
        return true;
    }
    // The window's own close: its ending runs now. Qt's quit would first close every other
    // window and give up when one refuses, as a box that only its buttons close does, and the
    // ending would wait for a person to answer it. The other windows go with the window.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible()) {
            other->hide();
        }
    }
    QCoreApplication::exit(0);
    return true;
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
    // Before any box is answered: a caller that goes on after its box starts nothing.
    startgate::close(why);
    // A refused second start keeps no labbook: the labbook is the running program's.
    const QString said = QStringLiteral("The program ends on %1, as when its window is closed; boxes that would "
                                        "wait are written here%2")
                             .arg(why, RunLabbook::kept() ? QStringLiteral(" and in the labbook") : QString());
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
