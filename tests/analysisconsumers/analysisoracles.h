#ifndef ANALYSISORACLES_H
#define ANALYSISORACLES_H

// Asks analysisoracles.py (numpy, scipy under /usr/bin/python3) for reference values.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QVector>

#include <vector>

// The script's answer to `request` (its "kind" names the reference); empty with the reason in
// `error` when the script failed.
inline QJsonDocument askOracle(const QJsonObject& request, QString& error) {
    QProcess python;
    python.start(QStringLiteral(MORVANE_PYTHON), {QStringLiteral(ANALYSIS_ORACLES_SCRIPT)});
    if (!python.waitForStarted(30000)) {
        error = python.errorString();
        return {};
    }
    python.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        error = python.errorString() + "\n" + QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

template <class V>
QJsonArray jsonNumbers(const V& values) {
    QJsonArray array;
    for (double x : values) {
        array.append(x);
    }
    return array;
}

inline std::vector<double> numbersOf(const QJsonValue& array) {
    std::vector<double> v;
    for (const QJsonValue& x : array.toArray()) {
        v.push_back(x.toDouble());
    }
    return v;
}

#endif
