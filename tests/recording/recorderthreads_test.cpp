// Tags marked and saved on the GUI thread while the run writes and then ends an episodic file:
// the frame count is shared, the file is ended on the GUI thread, no released writer is
// touched. Meant for the ThreadSanitizer build as much as for the plain one.
#include <gtest/gtest.h>

#include "abftestsupport.h"
#include "recordertestsupport.h"

using abftest::FileBytes;
using namespace rectest;

namespace {

class RecorderThreads : public RecorderFixture {};

TEST_F(RecorderThreads, TagsHammeredWhileAnEpisodicRunEnds) {
    constexpr int Sweeps = 40;
    constexpr int Frames = 1500;
    std::vector<ScriptMessage> s;
    for (uint16_t sweep = 0; sweep < Sweeps; ++sweep) {
        s.push_back(header(1, 0, 0, sweep));
        append(s, dataMessages(qint64(sweep) * Frames, Frames));
    }
    s.push_back(tail(1));
    protocols.push_back(std::make_unique<StartedTestProtocol>(episodic(true, Sweeps)));
    recorder->onProtocolStarted(1, protocols.back().get());
    producer().source.push(s);

    int marks = 0;
    while (endsSeen() == 0 && marks < 1800) { // the file holds 4096 tags
        recorder->onMarkTagTime();
        recorder->onSaveTagString(QStringLiteral("tag %1").arg(marks));
        recorder->onMarkTagTime(marks);
        recorder->onSaveTagString(QStringLiteral("__INVALIDTAG__"));
        ++marks;
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return endsSeen() == 1; }));
    // Tags after the end find no file and do nothing.
    recorder->onMarkTagTime();
    recorder->onSaveTagString(QStringLiteral("too late"));
    EXPECT_TRUE(warnings.empty());

    const FileBytes bytes(file(QStringLiteral("file_000")));
    ASSERT_TRUE(bytes.found());
    EXPECT_EQ(bytes.section(abf::DataSection).entries, qint64(Sweeps) * Frames * 2);
    EXPECT_EQ(bytes.section(abf::SynchArraySection).entries, Sweeps);
    const FileBytes::Section tags = bytes.section(abf::TagSection);
    EXPECT_GE(tags.entries, 2 * qint64(marks) - 1);
    EXPECT_LE(tags.entries, 2 * qint64(marks));
    // Times never run backwards among the marks at the present frame.
    qint64 last = -1;
    for (qint64 t = 0; t < tags.entries; ++t) {
        const qint64 off = bytes.start(abf::TagSection) + 64 * t;
        if (bytes.text(off + 4).startsWith("tag ")) {
            EXPECT_GE(bytes.i32(off), last);
            last = bytes.i32(off);
            EXPECT_LE(last, qint64(Sweeps) * Frames);
        }
    }
}

} // namespace
