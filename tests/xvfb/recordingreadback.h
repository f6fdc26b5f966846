#ifndef TESTS_XVFB_RECORDINGREADBACK_H
#define TESTS_XVFB_RECORDINGREADBACK_H

// A recording of the window as the two independent ABF readers see it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abfreadback.h"
#include "measurement.h"

namespace windowdriver {

struct Reading {
    QStringList names;
    QStringList units;
    double intervalUs = 0.0;
    // Frames of each sweep (stfio cuts gap-free data into pieces: they count as sweeps).
    std::vector<int> sweepFrames;

    long long frames() const {
        long long total = 0;
        for (int n : sweepFrames) {
            total += n;
        }
        return total;
    }
};

// `reader` is "stfio" or "neo"; neo reads a copy carrying a creator name it accepts.
inline Reading readRecording(const char* reader, const QString& path) {
    QString file = path;
    if (QByteArray(reader) == "neo") {
        const QFileInfo info(path);
        file = info.absoluteDir().absoluteFilePath(QStringLiteral("../") + info.fileName() + QStringLiteral(".neo"));
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(path, file));
        abftest::giveClampexCreator(path, file);
    }
    const QJsonObject got = abftest::readBack(reader, file);
    Reading r;
    for (const QJsonValue& channel : got[QStringLiteral("channels")].toArray()) {
        r.names << channel.toObject()[QStringLiteral("name")].toString().remove(QLatin1Char(' '));
        r.units << channel.toObject()[QStringLiteral("units")].toString().trimmed();
    }
    r.intervalUs = got[QStringLiteral("interval_us")].toDouble();
    for (const QJsonValue& sweep : got[QStringLiteral("sweeps")].toArray()) {
        const QJsonArray values = sweep.toObject()[QStringLiteral("values")].toArray();
        const int frames = values.isEmpty() ? 0 : values[0].toArray().size();
        for (const QJsonValue& channel : values) {
            EXPECT_EQ(channel.toArray().size(), frames) << "channels of one sweep differ in length";
        }
        r.sweepFrames.push_back(frames);
    }
    return r;
}

// "I1", "I2", ..., then "V1", ...: currents first, as the recorder writes them.
inline QStringList channelNames(int currents, int voltages) {
    QStringList names;
    for (int i = 1; i <= currents; i++) {
        names << QStringLiteral("I%1").arg(i);
    }
    for (int i = 1; i <= voltages; i++) {
        names << QStringLiteral("V%1").arg(i);
    }
    return names;
}

inline QString unitOf(const dvkCommLib::RangedMeasurement_t& range) {
    const std::string prefix =
        range.prefix >= 0 && range.prefix < dvkCommLib::UnitPfxNum ? dvkCommLib::unitPrefixes[size_t(range.prefix)] : "";
    return QString::fromStdString(prefix + range.unit).trimmed();
}

// The files of the recording folder, oldest name first.
inline QStringList recordings(const QString& folder) {
    QStringList paths;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.abf")}, QDir::Files, QDir::Name)) {
        paths << info.absoluteFilePath();
    }
    return paths;
}

// The last recording of `folder` that is not among `before`; empty when there is none.
inline QString newRecording(const QString& folder, const QStringList& before) {
    QString path;
    for (const QString& file : recordings(folder)) {
        path = before.contains(file) ? path : file;
    }
    return path;
}

} // namespace windowdriver

#endif
