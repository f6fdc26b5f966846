#ifndef TESTS_XVFB_ENDDRIVER_H
#define TESTS_XVFB_ENDDRIVER_H

// The program end driver (programend/programenddriver.cpp) as a child of a test: started on a
// case and a way of ending in a home folder of the test's, its lines read as they come, and
// the labbook it leaves.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cstring>

#include "labbookfiles.h"
#include "processuntil.h"
#include "programendcase.h"

namespace programend {

// A bound on each step of the child, and on its end: a busy machine under the sanitizers.
constexpr int StepMs = 120000;
constexpr int EndMs = 90000;

class EndDriver {
public:
    EndDriver() {
        QObject::connect(&child, &QProcess::readyReadStandardOutput, [this] { out += child.readAllStandardOutput(); });
    }
    ~EndDriver() {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    }

    // Starts the driver on `c`, ended the way `way` names, with `home` as its home; `folder`
    // is the held cases' recording folder, `display` the X display when not the test's own.
    void start(Case c, const char* way, const QString& home, const QString& folder, const QString& display = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QString::fromLatin1(RecordFolderVariable), folder);
        if (!display.isEmpty()) {
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(PROGRAMEND_DRIVER), {QString::fromLatin1(caseWord(c)), QString::fromLatin1(way)});
        ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
    }

    // The driver's lines from `from` bytes of its output on.
    QList<QByteArray> lines(int from = 0) const { return out.mid(from).split('\n'); }
    bool said(const char* line) const { return lines().contains(QByteArray(line)); }
    bool saidStarting(const char* start) const { return !lineStarting(start).isNull(); }
    // The last line that starts with `start`, without it; null when none does.
    QByteArray lineStarting(const char* start) const {
        QByteArray found;
        for (const QByteArray& line : lines()) {
            found = line.startsWith(start) ? line.mid(int(std::strlen(start))) : found;
        }
        return found;
    }

    // Waits for the driver's `line`; fails with its output when the driver ended or failed first.
    void await(const char* line) {
        const bool seen = processUntil(
            [&] { return said(line) || saidStarting(Failed) || child.state() == QProcess::NotRunning; }, StepMs);
        ASSERT_TRUE(seen && said(line)) << "the driver never said \"" << line << "\":\n" << out.toStdString();
    }

    void tell(const char* line) {
        child.write(QByteArray(line) + '\n');
        child.waitForBytesWritten();
    }

    // True once the driver ended within `ms`; otherwise it is killed.
    bool awaitEnd(int ms = EndMs) {
        if (!processUntil([&] { return child.state() == QProcess::NotRunning; }, ms)) {
            child.kill();
            child.waitForFinished();
            return false;
        }
        out += child.readAllStandardOutput();
        return true;
    }

    // The texts of the boxes shown from `from` bytes of output on.
    QStringList boxesFrom(int from) const {
        QStringList texts;
        for (const QByteArray& line : lines(from)) {
            if (line.startsWith(Box)) {
                texts << QString::fromUtf8(line.mid(int(std::strlen(Box))))
                             .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            }
        }
        return texts;
    }

    QProcess child;
    QByteArray out;
};

// The lines of the labbook the program keeps in `home`, as on disk.
inline QStringList labbookIn(const QString& home) {
    QFile file(LabbookFiles::latest(home + QStringLiteral("/Morvane/Labbooks/")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace programend

#endif
