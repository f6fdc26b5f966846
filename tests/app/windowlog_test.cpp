// The log while the window that owns its console goes away.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include "debugconsole.h"
#include "mainwindowfixture.h"
#include "messagehandler.h"

namespace {

TEST_F(MainWindowTest, ThreadsLogWhileTheWindowAndItsConsoleAreDestroyed) {
    // The program's message handler takes every qDebug call below, from any thread; the previous
    // handler is put back before the output is checked, so later tests log as before.
    const QtMessageHandler previous = qInstallMessageHandler(messageHandler);
    setLogGuiThread(QThread::currentThread());
    testing::internal::CaptureStdout();

    auto window = makeWindow();
    auto* console = new DebugConsole(window.get());
    // The same console goes both to the log and to the window, which is its parent and so deletes
    // it when the window is destroyed.
    setLogConsole(console);
    window->setConsole(console);

    std::atomic<bool> stop{false};
    std::atomic<int> logged{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&stop, &logged, t] {
            // Some lines before and after the console goes, however the threads are scheduled.
            for (int i = 0; !stop.load() || i < 200; i++) {
                qDebug("thread %d line %d", t, i);
                logged++;
            }
        });
    }
    // Waiting for 100 logged lines makes sure the threads are already writing when the console is
    // destroyed.
    while (logged.load() < 100) {
        QThread::yieldCurrentThread();
    }
    // This destroys the console while four threads are still logging, and the next check expects
    // the log to have dropped its pointer by then.
    window.reset();
    EXPECT_EQ(logConsole(), nullptr);
    stop = true;
    for (std::thread& thread : threads) {
        thread.join();
    }

    EXPECT_TRUE(flushLog());

    const std::string out = testing::internal::GetCapturedStdout();
    qInstallMessageHandler(previous);
    setLogGuiThread(nullptr);
    EXPECT_NE(out.find("Debug:    thread 3 line 199\n"), std::string::npos);
}

} // namespace
