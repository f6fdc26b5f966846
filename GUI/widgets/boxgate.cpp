/*
 * Holds one teller for the whole program; diverted calls it when one is set and reports whether it
 * did.
 */
#include "boxgate.h"

namespace boxgate {

namespace {
Teller current;
} // namespace

void divert(const Teller& teller) {
    current = teller;
}

bool diverted(const QString& title, const QString& text) {
    if (!current) {
        return false;
    }
    current(title, text);
    return true;
}

} // namespace boxgate
