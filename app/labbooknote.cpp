/*
 * Forwards a line to LabbookAppend::note; a non-empty result is the reason it failed, and that
 * reason is logged as a warning.
 */
#include "labbooknote.h"

#include <QString>

#include "labbookappend.h"

void noteInLabbook(const QString& line) {
    const QString failed = LabbookAppend::note(line);
    if (!failed.isEmpty()) {
        qWarning("The labbook could not take it: %s", qPrintable(failed));
    }
}
