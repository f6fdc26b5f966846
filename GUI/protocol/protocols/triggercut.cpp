/*
 * Trims a pushed trigger-cursor list to what a device with a given number of slots can output, and
 * always returns fresh objects so the caller's list is left untouched.
 */
#include "triggercut.h"

#include <algorithm>

namespace {

std::shared_ptr<TriggerCursor> copyEntry(const std::shared_ptr<TriggerCursor>& entry) {
    // Builds a new TriggerCursor from the entry, so the result never shares objects with pushed.
    return std::make_shared<TriggerCursor>(entry.get());
}

} // namespace

bool tooManyTriggers(int pushedEntries, int maxTriggers) {
    return pushedEntries > maxTriggers;
}

TriggerCursors cutTriggerCursors(const TriggerCursors& pushed, int maxTriggers) {
    const int n = pushed.size();
    TriggerCursors cut;
    if (!tooManyTriggers(n, maxTriggers)) {
        cut.reserve(n);
        for (const auto& entry : pushed) {
            cut.append(copyEntry(entry));
        }
        return cut;
    }
    // With maxTriggers 4 and 6 entries, edges is 3, so entries 0 to 2 are kept plus the last one,
    // the terminator. With maxTriggers 1 or 0, edges is 0 and only the terminator remains.
    const int edges = std::max(maxTriggers - 1, 0);
    cut.reserve(edges + 1);
    for (int i = 0; i < edges; i++) {
        cut.append(copyEntry(pushed.at(i)));
    }
    cut.append(copyEntry(pushed.last()));
    return cut;
}
