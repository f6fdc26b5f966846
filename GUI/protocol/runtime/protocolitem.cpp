/*
 * Gives the base runtime item its constructors and default duration rules. Items whose length does
 * not depend on the sweep keep these defaults, where every n-dependent duration falls back to
 * duration(force).
 */
#include "protocolitem.h"

#include <QDebug>

ProtocolItem::ProtocolItem(ProtocolItemType_t type, int nextItem, int repsNum, bool applySteps, bool visible)
    : type(type), nextItem(nextItem), repsNum(repsNum), applySteps(applySteps), visible(visible) {}

// An item outside any run: repsNum 1 and applySteps false.
ProtocolItem::ProtocolItem(ProtocolItemType_t type, int nextItem, bool visible)
    : ProtocolItem(type, nextItem, 1, false, visible) {}

double ProtocolItem::duration(int /*n*/, bool force) const {
    return duration(force);
}

double ProtocolItem::maxDuration(int /*n*/, bool force) const {
    return duration(force);
}

// For a 5 ms item, n 3 gives 15 ms and n 0 gives 5 ms.
double ProtocolItem::totalDuration(int n, bool force) const {
    return duration(force) * passes(n);
}

void ProtocolItem::print() const {
    qDebug() << "type:" << int(type);
    qDebug() << "nextItem" << nextItem;
    qDebug() << "repsNum" << repsNum;
    qDebug() << "visible" << visible;
    qDebug("%s", "");
}

int ProtocolItem::passes(int n) {
    return n == 0 ? 1 : n;
}

// True when forced or visible; this is the rule by which invisible items count 0.
bool ProtocolItem::counts(bool force) const {
    return force || visible;
}
