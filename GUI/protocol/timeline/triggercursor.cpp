/*
 * Trigger records are built directly or copied field by field; ordering compares time only, and
 * the terminator is a falling record on output 0 at time 0.
 */
#include "triggercursor.h"

TriggerCursor::TriggerCursor(int id, bool rising, double time, bool terminator)
    : id(id), rising(rising), time(time), terminator(terminator) {}

TriggerCursor::TriggerCursor(const TriggerCursor* other)
    : TriggerCursor(other->id, other->rising, other->time, other->terminator) {}

bool TriggerCursor::operator<(const TriggerCursor& other) const {
    return time < other.time;
}

TriggerTerminator::TriggerTerminator() : TriggerCursor(0, false, 0.0, true) {}
