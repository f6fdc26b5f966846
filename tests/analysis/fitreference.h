#ifndef MORVANE_TESTS_FITREFERENCE_H
#define MORVANE_TESTS_FITREFERENCE_H

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QVector>

// Runs scipyfits.py with /usr/bin/python3 (numpy, scipy) for one fixture and
// answers its JSON object; empty when the script failed (the reason in error).
inline QJsonObject fitReference(const QString& fixture, QString& error) {
    QProcess python;
    python.start(QStringLiteral(MORVANE_PYTHON), {QStringLiteral(FIT_REFERENCE_SCRIPT), fixture});
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        error = python.errorString() + "\n" + QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

inline QVector<double> numbers(const QJsonValue& array) {
    QVector<double> v;
    for (const QJsonValue& x : array.toArray()) {
        v.append(x.toDouble());
    }
    return v;
}

#endif
