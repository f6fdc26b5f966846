#ifndef UNREADABLEFILE_H
#define UNREADABLEFILE_H

#include <QString>

#include "programfiles.h"
#include "protocolstatus.h"

// The boxes of program protocol files that exist but could not be read whole, or that are not
// the file the program last read or wrote.
namespace unreadablefile {

// The error text of a file some of whose protocols could not be read.
QString notReadWhole(const QString& baseName);

// A shipped file, which the lists only read: the box of `status`, telling the user to
// remove the file so that the program puts its own back.
void reportShipped(ProtocolStatus::ProtocolListStatus_t status, const QString& baseName);

// A file the lists write: it is moved aside first, then a box with `error` names where it
// went, followed by `more`. False when it could not be moved: it must then not be written.
bool setAsideAndReport(const QString& baseName, const QString& error, const QString& more = QString(),
                       programfiles::AsideReason reason = programfiles::Unreadable);

// The error text of a file refused for its size.
QString tooLarge(const QString& baseName);

// The error text of a file that is no longer the one the program last read or wrote.
QString changedOutside(const QString& baseName);

} // namespace unreadablefile

#endif
