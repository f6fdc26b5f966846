// The log's lines on standard output, level by level.
#include <gtest/gtest.h>

#include <QString>

#include "logline.h"
#include "messagehandler.h"

namespace {

struct LevelCase {
    QtMsgType type;
    const char* expected;
};

TEST(LogLine, EachLevelHasItsPrefixOnStandardOutput) {
    const LevelCase cases[] = {
        {QtDebugMsg, "Debug:    a message\n"},
        {QtInfoMsg, "Info:     a message\n"},
        {QtWarningMsg, "a message\n"},
        {QtCriticalMsg, "Critical: a message\n"},
        {QtFatalMsg, "a message\n"},
    };
    setLogGuiThread(nullptr); // no box: only the line is looked at here
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.expected);
        testing::internal::CaptureStdout();
        messageHandler(c.type, QMessageLogContext(), QStringLiteral("a message"));
        // A fatal line is out once the handler returns: Qt ends the process then.
        if (c.type != QtFatalMsg) {
            EXPECT_TRUE(flushLog());
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
    }
}

TEST(LogLine, MessageIsWrittenInUtf8) {
    EXPECT_EQ(logLine(QtInfoMsg, QString::fromUtf8("R = 5 M\xce\xa9")), QByteArray("Info:     R = 5 M\xce\xa9\n"));
}

} // namespace
