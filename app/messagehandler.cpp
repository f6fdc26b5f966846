#include "messagehandler.h"

#include <QAtomicPointer>
#include <QMetaObject>
#include <QThread>

#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "criticalerrorbox.h"
#include "debugconsole.h"
#include "displayloss.h"
#include "logline.h"
#include "logoutput.h"

namespace {
// Constant-initialised and never torn down: messages can arrive during static initialisation
// and destruction. A standard mutex, so that thread checkers see the lock.
std::mutex logLock;

QAtomicPointer<QThread> guiThread;
DebugConsole* console = nullptr; // guarded by logLock

// Lines a reader that stopped reading leaves waiting before they are dropped.
constexpr std::size_t QueuedLines = 10000;
// How long the end waits for a standard output that takes nothing.
constexpr std::chrono::milliseconds StallAtEnd{1000};

void flushAtExit() {
    flushLog();
}

// Made with the first line and never destroyed: the process may end while its thread waits in
// a write. Whatever ends through exit() first gives its lines their chance.
LogOutput& standardOutput() {
    static LogOutput* const output = [] {
        auto* made = new LogOutput(STDOUT_FILENO, QueuedLines);
        std::atexit(flushAtExit);
        return made;
    }();
    return *output;
}
} // namespace

bool flushLog() {
    return standardOutput().flushAtEnd(StallAtEnd);
}

void setLogGuiThread(QThread* thread) {
    guiThread.storeRelease(thread);
}

void setLogConsole(DebugConsole* newConsole) {
    std::lock_guard<std::mutex> locker(logLock);
    console = newConsole;
}

DebugConsole* logConsole() {
    std::lock_guard<std::mutex> locker(logLock);
    return console;
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    Q_UNUSED(context)
    // The box comes before the lock, so other threads keep logging while it waits for the user.
    QThread* gui = guiThread.loadAcquire();
    if (type == QtCriticalMsg && gui != nullptr && QThread::currentThread() == gui) {
        showCriticalErrorBox(message);
    }

    const QByteArray line = logLine(type, message);
    LogOutput& output = standardOutput();
    {
        // Held only to queue: the line is written by the output's own thread.
        std::lock_guard<std::mutex> locker(logLock);
        output.put(line.toStdString());
        if (console != nullptr) {
            QMetaObject::invokeMethod(console, "addLine", Qt::QueuedConnection, Q_ARG(QString, message));
        }
    }
    // Qt aborts the process once this returns.
    if (type == QtFatalMsg) {
        flushLog();
    }
    // Out of the lock: the program's end logs as it goes.
    if (gui != nullptr && QThread::currentThread() == gui && displayloss::says(type, message)) {
        displayloss::lost();
    }
}
