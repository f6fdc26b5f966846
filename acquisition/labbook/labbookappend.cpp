/*
 * Writes a note through RunLabbook when there is no dock, and turns the outcome into text: empty
 * when it was written, made again or not kept, else the path and the reason.
 */
#include "labbookappend.h"

#include "labbooktext.h"
#include "runlabbook.h"

namespace LabbookAppend {

QString note(const QString& note, const QDateTime& when) {
    const RunLabbook::Written written = RunLabbook::write(LabbookText::noteLine(when.time(), note), when.date());
    switch (written.outcome) {
    case RunLabbook::Written::Done:
    case RunLabbook::Written::MadeAgain:
    case RunLabbook::Written::NotKept:
        return QString();
    case RunLabbook::Written::NotMadeAgain:
    case RunLabbook::Written::WriteFailed:
    case RunLabbook::Written::NotOpen:
        break;
    }
    return written.path + ": " + written.reason;
}

} // namespace LabbookAppend
