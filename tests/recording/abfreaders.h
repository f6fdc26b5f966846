#ifndef ABFREADERS_H
#define ABFREADERS_H

// The independent ABF readers (stfio, neo) run on a file through the shared oracle script.

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include "abftestsupport.h"

namespace rectest {

inline QJsonObject readBack(const char* reader, const QString& path) {
    const QString output = path + QStringLiteral(".%1.json").arg(QString::fromLatin1(reader));
    QProcess python;
    python.start(QStringLiteral(ABF_ORACLE_PYTHON), {QStringLiteral(ABF_ORACLE_SCRIPT), QString::fromLatin1(reader), path, output});
    const bool finished = python.waitForFinished(180000);
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << reader << " failed on " << path.toStdString() << ":\n" << python.readAllStandardError().toStdString();
    QFile json(output);
    EXPECT_TRUE(json.open(QIODevice::ReadOnly)) << reader << " left no result";
    return QJsonDocument::fromJson(json.readAll()).object();
}

// A copy under another name; for neo, one whose creator reads "Clampex" (same length).
inline QString copyOf(const QString& path, const QString& suffix, bool clampex) {
    // Beside the recording folder, which holds the recorder's files only.
    const QFileInfo info(path);
    const QString copy = info.absolutePath() + QStringLiteral("/../") + info.fileName() + suffix;
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(path, copy));
    if (clampex) {
        const qint64 creator = abftest::FileBytes(path).start(abf::StringsSection) + 44;
        QFile f(copy);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(creator);
        EXPECT_EQ(f.read(8), QByteArray("Morvane", 8));
        f.seek(creator);
        f.write("Clampex", 7);
    }
    return copy;
}

} // namespace rectest

#endif
