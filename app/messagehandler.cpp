#include "messagehandler.h"

#include <QAtomicPointer>
#include <QMetaObject>
#include <QThread>

#include <cstdio>
#include <mutex>

#include "criticalerrorbox.h"
#include "debugconsole.h"
#include "displayloss.h"
#include "logline.h"

namespace {
// Constant-initialised and never torn down: messages can arrive during static initialisation
// and destruction. A standard mutex, so that thread checkers see the lock.
std::mutex logLock;

QAtomicPointer<QThread> guiThread;
DebugConsole* console = nullptr; // guarded by logLock
} // namespace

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

    {
        std::lock_guard<std::mutex> locker(logLock);
        const QByteArray line = logLine(type, message);
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fflush(stdout);
        if (console != nullptr) {
            QMetaObject::invokeMethod(console, "addLine", Qt::QueuedConnection, Q_ARG(QString, message));
        }
    }
    // Out of the lock: the program's end logs as it goes.
    if (gui != nullptr && QThread::currentThread() == gui && displayloss::says(type, message)) {
        displayloss::lost();
    }
}
