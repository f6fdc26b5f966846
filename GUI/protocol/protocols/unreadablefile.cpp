#include "unreadablefile.h"

#include "errormanager.h"
#include "errortexts.h"
#include "programfiles.h"

namespace unreadablefile {

QString notReadWhole(const QString& baseName) {
    return QStringLiteral("Protocol file ") + programfiles::path(baseName) + QStringLiteral(" was not read whole");
}

void reportShipped(ProtocolStatus::ProtocolListStatus_t status, const QString& baseName) {
    ErrorManager box(status, QStringLiteral("The file ") + programfiles::path(baseName)
                                 + QStringLiteral(" could not be read.\nRemove it, and Morvane puts back its own "
                                                  "at the next connection."));
}

bool setAsideAndReport(const QString& baseName, const QString& error, const QString& more) {
    const QString path = programfiles::path(baseName);
    const QString movedTo = programfiles::setAsideUnreadable(path);
    QString advice = QStringLiteral("The file ") + path;
    advice += movedTo.isEmpty() ? QStringLiteral(" could not be read, nor moved aside: Morvane leaves it as it is "
                                                 "and does not write over it.")
                                : QStringLiteral(" could not be read whole.\nIt was moved to ") + movedTo
                                      + QLatin1Char('.');
    if (!more.isEmpty()) {
        advice += QLatin1Char('\n') + more;
    }
    ErrorManager box(error, advice);
    return !movedTo.isEmpty();
}

} // namespace unreadablefile
