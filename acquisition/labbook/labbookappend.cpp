#include "labbookappend.h"

#include "labbookfiles.h"
#include "labbooktext.h"

namespace LabbookAppend {

QString note(const QString& note, const QDateTime& when) {
    return LabbookFiles::appendToLatest(LabbookText::noteLine(when.time(), note), when.date());
}

} // namespace LabbookAppend
