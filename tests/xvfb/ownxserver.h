#ifndef TESTS_XVFB_OWNXSERVER_H
#define TESTS_XVFB_OWNXSERVER_H

// A virtual X server of a test's own, for a child program whose display the test takes away
// as a logout or a shutdown does. The server picks a free display number and says it.
#include <QByteArray>
#include <QProcess>
#include <QString>

#include "processuntil.h"

class OwnXServer {
public:
    ~OwnXServer() { stop(); }

    // The display's name (":N"), or an empty one with `why` set when no server came up in `ms`.
    QString start(QString& why, int ms) {
        server.setProgram(QStringLiteral("Xvfb"));
        server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        server.start();
        if (!server.waitForStarted()) {
            why = QStringLiteral("Xvfb did not start: ") + server.errorString();
            return {};
        }
        QByteArray said;
        const bool up = processUntil(
            [&] {
                said += server.readAllStandardOutput();
                return said.contains('\n') || server.state() == QProcess::NotRunning;
            },
            ms);
        if (!up || !said.contains('\n')) {
            why = QStringLiteral("Xvfb never said its display number: ") + QString::fromLocal8Bit(said);
            return {};
        }
        return QStringLiteral(":") + QString::fromLatin1(said.trimmed());
    }

    // Takes the display away: the server ends and every program on it loses its connection.
    void stop() {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(30000)) {
                server.kill();
                server.waitForFinished();
            }
        }
    }

    qint64 processId() const { return server.processId(); }

private:
    QProcess server;
};

#endif
