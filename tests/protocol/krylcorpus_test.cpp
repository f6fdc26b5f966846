// Replays the protocol file fuzzer's seed corpus on every run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "kryl_fuzz.h"

TEST(KrylCorpus, ReplaysCleanly) {
    const QDir dir(QStringLiteral(KRYL_CORPUS_DIR));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // An empty or misplaced corpus directory fails here rather than passing with nothing replayed.
    ASSERT_FALSE(files.isEmpty()) << KRYL_CORPUS_DIR;
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        // Each file's bytes go unchanged to the fuzz entry point; a non-zero result fails the test
        // and names the file.
        EXPECT_EQ(fuzzKrylDocument(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()), 0)
            << name.toStdString();
    }
}
