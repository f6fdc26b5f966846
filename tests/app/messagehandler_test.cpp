// The log on the GUI thread and on worker threads: the error box, the console copy, a standard
// output that takes nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "debugconsole.h"
#include "logpipe.h"
#include "messagehandler.h"
#include "modalanswerer.h"

namespace {

// SetUp names the current thread as the GUI thread, which lets messageHandler tell it from
// workers; TearDown clears both settings so the next test starts without them.
class MessageHandlerTest : public testing::Test {
protected:
    void SetUp() override { setLogGuiThread(QThread::currentThread()); }
    void TearDown() override {
        setLogGuiThread(nullptr);
        setLogConsole(nullptr);
    }
};

// Counts only visible top-level message boxes, so one that is closed but not yet deleted does not
// count.
int messageBoxes() {
    int boxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) {
            boxes++;
        }
    }
    return boxes;
}

TEST_F(MessageHandlerTest, WorkerThreadCriticalIsOnlyLogged) {
    ModalAnswerer answerer;
    testing::internal::CaptureStdout();
    std::thread worker([] { messageHandler(QtCriticalMsg, QMessageLogContext(), QStringLiteral("worker failure")); });
    worker.join();
    // Runs anything the worker may have posted to the GUI thread, so a box opened that way would
    // be seen below.
    QCoreApplication::processEvents();
    // Called before the capture is read, so that every queued line has reached standard output.
    EXPECT_TRUE(flushLog());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Critical: worker failure\n");
    EXPECT_EQ(answerer.answered(), 0);
    EXPECT_EQ(messageBoxes(), 0);
}

TEST_F(MessageHandlerTest, GuiThreadCriticalShowsTheBoxBeforeTheLine) {
    QString title;
    QString text;
    QString informative;
    QStringList buttons;
    bool okIsDefault = false;
    // The inspector writes "box open" to standard output while the box is up; the expected capture
    // order then shows the box opened before the log line was written.
    ModalAnswerer answerer([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        informative = box->informativeText();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        okIsDefault = box->defaultButton() == box->button(QMessageBox::Ok);
        std::fputs("box open\n", stdout);
        std::fflush(stdout);
        // Clicking OK closes the box, so the answerer does not reject it.
        box->button(QMessageBox::Ok)->click();
    });
    testing::internal::CaptureStdout();
    messageHandler(QtCriticalMsg, QMessageLogContext(), QStringLiteral("disk full"));
    EXPECT_TRUE(flushLog());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "box open\nCritical: disk full\n");
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(title, "Error detected");
    EXPECT_EQ(text, "Please report the following error message to Quarnell:");
    EXPECT_EQ(informative, "disk full");
    // Sorted because QMessageBox lays out its buttons in a platform-dependent order.
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Go to logs", "OK"}));
    EXPECT_TRUE(okIsDefault);
    QCoreApplication::processEvents(); // the box deletes itself
    EXPECT_EQ(messageBoxes(), 0);
}

TEST_F(MessageHandlerTest, ConsoleGetsTheBareTextFromAnyThread) {
    DebugConsole console;
    setLogConsole(&console);
    testing::internal::CaptureStdout();
    messageHandler(QtInfoMsg, QMessageLogContext(), QStringLiteral("from the GUI thread"));
    std::thread worker([] { messageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("from a worker")); });
    worker.join();
    EXPECT_TRUE(flushLog());
    // The capture is read and dropped only to end it; this test checks the console, not standard
    // output.
    testing::internal::GetCapturedStdout();
    // The text reaches the console through posted events, which are delivered here.
    QCoreApplication::sendPostedEvents(&console);
    auto* text = console.findChild<QTextEdit*>();
    ASSERT_NE(text, nullptr);
    // Newest first.
    EXPECT_EQ(text->toPlainText(), "from a workerfrom the GUI thread");
}

TEST_F(MessageHandlerTest, ClearedConsoleGetsNothingMore) {
    DebugConsole console;
    setLogConsole(&console);
    setLogConsole(nullptr);
    EXPECT_EQ(logConsole(), nullptr);
    testing::internal::CaptureStdout();
    messageHandler(QtInfoMsg, QMessageLogContext(), QStringLiteral("after"));
    EXPECT_TRUE(flushLog());
    // The level label is padded to a fixed width: "Info:" plus five spaces is 10 characters, as
    // long as "Critical: ".
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Info:     after\n");
    QCoreApplication::sendPostedEvents(&console);
    EXPECT_TRUE(console.findChild<QTextEdit*>()->toPlainText().isEmpty());
}

// A paused terminal or a stalled log collector: standard output is a full pipe nobody reads.
// Every thread's logging returns; once it is read, every line is there, in order.
TEST_F(MessageHandlerTest, ThreadsLogWhileStandardOutputTakesNothing) {
    using namespace logpipe;
    constexpr int Threads = 4;
    constexpr int PerThread = 100;
    Pipe pipe;
    // fill() returns the number of bytes it wrote to fill the pipe; those bytes come first on the
    // read side and are skipped further down.
    const std::size_t filler = pipe.fill();
    Reading reader(pipe.read());
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(::dup2(pipe.write(), STDOUT_FILENO), STDOUT_FILENO);
    // After dup2, standard output holds the only write end, so once it is restored below the
    // reader reaches end of file.
    pipe.closeWrite();

    auto logging = logFromThreads(Threads, PerThread, [](int t, int i) {
        messageHandler(QtInfoMsg, QMessageLogContext(), QString::fromStdString(threadLine(t, i)));
    });
    // Checked before the reader starts, so every thread had to return while nothing was reading.
    const bool returned = allReturned(logging);
    // The reader starts before flushLog, since a flush into a full pipe can finish only once it is
    // drained.
    reader.start();
    const bool flushed = flushLog();
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::string read;
    ASSERT_TRUE(reader.waitForEnd(read));
    EXPECT_TRUE(returned) << "a thread that logs waits on standard output";
    EXPECT_TRUE(flushed);

    ASSERT_GE(read.size(), filler);
    std::map<int, std::vector<int>> came;
    long saidDropped = 0;
    // Groups the remaining lines by thread in arrival order and totals any drops the log itself
    // reported.
    readBack(linesOf(read.substr(filler)), "Info:     ", came, saidDropped);
    EXPECT_EQ(saidDropped, 0);
    ASSERT_EQ(came.size(), std::size_t(Threads));
    for (const auto& thread : came) {
        // Each thread's indices must arrive complete and in the order they were logged.
        EXPECT_EQ(thread.second, upTo(PerThread)) << "thread " << thread.first;
    }
}

} // namespace
