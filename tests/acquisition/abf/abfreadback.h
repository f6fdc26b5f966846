#ifndef ABFREADBACK_H
#define ABFREADBACK_H

// The independent ABF readers (stfio, neo) run on a written file through the oracle script,
// each in a subprocess: stfio ends its process on a header it dislikes.

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

#include "abftestsupport.h"

namespace abftest {

// What `reader` ("stfio" or "neo") reads from `path`, as the oracle script's JSON.
inline QJsonObject readBack(const char* reader, const QString& path) {
    const QString output = path + QStringLiteral(".%1.json").arg(QString::fromLatin1(reader));
    QProcess python;
    python.start(QStringLiteral(ABF_ORACLE_PYTHON),
                 {QStringLiteral(ABF_ORACLE_SCRIPT), QString::fromLatin1(reader), path, output});
    const bool finished = python.waitForFinished(180000);
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << reader << " failed on " << path.toStdString() << ":\n"
        << python.readAllStandardError().toStdString();
    QFile json(output);
    EXPECT_TRUE(json.open(QIODevice::ReadOnly)) << reader << " left no result";
    return QJsonDocument::fromJson(json.readAll()).object();
}

// neo opens only files of a few named creators: `copy`, a copy of `original`, gets one of the
// same length, so no offset moves.
inline void giveClampexCreator(const QString& original, const QString& copy) {
    const qint64 creator = FileBytes(original).start(abf::StringsSection) + 44;
    QFile f(copy);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(creator);
    EXPECT_EQ(f.read(8), QByteArray("Morvane", 8));
    f.seek(creator);
    f.write("Clampex", 7);
}

} // namespace abftest

#endif
