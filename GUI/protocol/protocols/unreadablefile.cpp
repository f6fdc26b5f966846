/*
 * Builds the error texts and shows the boxes for program protocol files that could not be read
 * whole or were changed outside the program, naming each file by the path programfiles::path
 * gives. setAsideAndReport moves the file before reporting, and picks its advice from two facts:
 * whether the move worked, and whether the reason is a change or unreadability.
 */
#include "unreadablefile.h"

#include "errormanager.h"
#include "errortexts.h"
#include "krylformat.h"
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

QString tooLarge(const QString& baseName) {
    // The size text itself comes from kryl::tooLargeText, given the full path.
    return kryl::tooLargeText(programfiles::path(baseName));
}

QString changedOutside(const QString& baseName) {
    return QStringLiteral("Protocol file ") + programfiles::path(baseName)
           + QStringLiteral(" was changed outside Morvane");
}

bool setAsideAndReport(const QString& baseName, const QString& error, const QString& more,
                       programfiles::AsideReason reason) {
    const QString path = programfiles::path(baseName);
    // An empty result means the file could not be moved; both the advice text and the return value
    // depend on it.
    const QString movedTo = programfiles::setAside(path, reason);
    const bool changed = reason == programfiles::Changed;
    QString advice = QStringLiteral("The file ") + path;
    // Four texts in all: changed or unreadable, each either moved or not. An unmoved file is
    // promised to stay as it is, which binds the caller not to write it.
    if (movedTo.isEmpty()) {
        advice += changed ? QStringLiteral(" was changed since Morvane last read or wrote it, and could not be moved "
                                           "aside: Morvane leaves it as it is and does not write over it.")
                          : QStringLiteral(" could not be read, nor moved aside: Morvane leaves it as it is "
                                           "and does not write over it.");
    } else {
        advice += changed ? QStringLiteral(" was changed since Morvane last read or wrote it.\nIt was moved to ")
                          : QStringLiteral(" could not be read whole.\nIt was moved to ");
        advice += movedTo + QLatin1Char('.');
    }
    // more goes on its own line only when given, so the default empty string adds nothing.
    if (!more.isEmpty()) {
        advice += QLatin1Char('\n') + more;
    }
    ErrorManager box(error, advice);
    // True only when the file was moved away, which is the caller's sign that a new file may be
    // written at that path.
    return !movedTo.isEmpty();
}

} // namespace unreadablefile
