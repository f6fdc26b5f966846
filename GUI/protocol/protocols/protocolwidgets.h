/*
 * Declares the four concrete protocol widgets, each joining one clamp part with one delivery part.
 * Both parts inherit ProtocolWidget virtually, so each widget holds a single shared base. The
 * range-index overrides come from the clamp part, and the cursor, duration and time-lookup
 * overrides come from the delivery part; the two sets do not overlap.
 */
#ifndef PROTOCOLWIDGETS_H
#define PROTOCOLWIDGETS_H

#include "protocolwidgetparts.h"

// The four protocols a list creates, by clamp and delivery.

class GapfreeVoltageProtocolWidget : public VoltageProtocolWidget, public GapfreeProtocolWidget {
    Q_OBJECT

public:
    // Only lib, name and panel are chosen by the caller; the delivery type and clamp value are
    // fixed in the definition.
    GapfreeVoltageProtocolWidget(dvkCommLib::CommLib* lib, QString name, ProtocolPropertyDialog* panel);
};

class EpisodicVoltageProtocolWidget : public VoltageProtocolWidget, public EpisodicProtocolWidget {
    Q_OBJECT

public:
    EpisodicVoltageProtocolWidget(dvkCommLib::CommLib* lib, QString name, ProtocolPropertyDialog* panel);
};

class GapfreeCurrentProtocolWidget : public CurrentProtocolWidget, public GapfreeProtocolWidget {
    Q_OBJECT

public:
    GapfreeCurrentProtocolWidget(dvkCommLib::CommLib* lib, QString name, ProtocolPropertyDialog* panel);
};

class EpisodicCurrentProtocolWidget : public CurrentProtocolWidget, public EpisodicProtocolWidget {
    Q_OBJECT

public:
    EpisodicCurrentProtocolWidget(dvkCommLib::CommLib* lib, QString name, ProtocolPropertyDialog* panel);
};

#endif
