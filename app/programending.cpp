#include "programending.h"

#include <QApplication>
#include <QDialog>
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
    if (event->type() == QEvent::Show && closed && watched->isWidgetType()) {
        keepOffScreen(*static_cast<QWidget*>(watched));
    }
    if (event->type() != QEvent::Quit || watched != qApp || window == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    // A quit over the open window comes from outside.
    if (window->isVisible()) {
        endUnattended(QStringLiteral("the desktop session's end"));
        return true;
    }
    // Qt's own quit at the window's close, which would first close every other window and give up
    // when one refuses (a box that only its buttons close): the close has ended the loop already.
    windowClosed();
    return true;
}

void ProgramEnding::windowClosed() {
    if (closed) {
        return;
    }
    closed = true;
    if (requested()) {
        // Closed by the ending from outside, which runs its own way.
        return;
    }
    // Before anything queued runs: a restart of the last protocol or a digit shortcut.
    startgate::close(QStringLiteral("the window's close"));
    if (window == nullptr) {
        return;
    }
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible()) {
            other->hide();
        }
    }
    // Every loop ends, and none that starts before the main one is over runs (Qt's own rule
    // after exit()); a quit posted instead would be taken back by the first window that shows.
    QCoreApplication::exit(0);
}

void ProgramEnding::keepOffScreen(QWidget& shown) const {
    if (!shown.isWindow() || &shown == window || shown.testAttribute(Qt::WA_DontShowOnScreen)) {
        return;
    }
    // Once the loop is over, the window's end shows its own boxes (a held recording's last word).
    if (window == nullptr && qobject_cast<QDialog*>(&shown) != nullptr) {
        return;
    }
    // Shown now, before the screen has it: it never gets there.
    shown.setAttribute(Qt::WA_DontShowOnScreen);
    const QString title = shown.windowTitle();
    qInfo("%s is not shown: the window is closed",
          title.isEmpty() ? shown.metaObject()->className() : qPrintable(QStringLiteral("\"%1\"").arg(title)));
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
    // The quit Qt posted at the window's close, which no loop took: a box of the window's end
    // must not take it as its own.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    if (!requested()) {
        return loopCode;
    }
    if (target.isVisible()) {
        target.close();
    }
    return code;
}
