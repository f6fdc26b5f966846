#ifndef PROTOCOLDROPREPEATKINDS_H
#define PROTOCOLDROPREPEATKINDS_H

#include "protocoldropxrepseqscaleditem.h"

// The repeat loops: P/N items without the leak holding, the scale factor and the check
// boxes. A voltage leaf passes clamp 0, a current leaf clamp 2.

// The covered items run Repetitions times.
class ProtocolDropXRepSeqItem : public ProtocolDropXRepSeqScaledItem {
    Q_OBJECT

public:
    ProtocolDropXRepSeqItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                            int clampingModality, int typeId);

    // Extra passes after the first one: the Repetitions value minus 1.
    int getRepsNum() override;

public slots:
    // Sets the row text from repeatText.
    void onSetString() override;
};

class ProtocolDropVRepSeqItem : public ProtocolDropXRepSeqItem {
public:
    ProtocolDropVRepSeqItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXRepSeqItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropIRepSeqItem : public ProtocolDropXRepSeqItem {
public:
    ProtocolDropIRepSeqItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXRepSeqItem(lib, ctrlManager, holding, 2, typeId) {}
};

// As Repeat; every repetition advances the stepped parameters of the covered items.
class ProtocolDropXRepSeqWithStepsItem : public ProtocolDropXRepSeqScaledItem {
    Q_OBJECT

public:
    ProtocolDropXRepSeqWithStepsItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                     int clampingModality, int typeId);

    // Counted like the plain repeat: Repetitions minus 1.
    int getRepsNum() override;

public slots:
    void onSetString() override;
};

class ProtocolDropVRepSeqWithStepsItem : public ProtocolDropXRepSeqWithStepsItem {
public:
    ProtocolDropVRepSeqWithStepsItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                     int typeId)
        : ProtocolDropXRepSeqWithStepsItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropIRepSeqWithStepsItem : public ProtocolDropXRepSeqWithStepsItem {
public:
    ProtocolDropIRepSeqWithStepsItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                     int typeId)
        : ProtocolDropXRepSeqWithStepsItem(lib, ctrlManager, holding, 2, typeId) {}
};

// The covered items run until the protocol is stopped; no Repetitions row.
class ProtocolDropXInfRepSeqItem : public ProtocolDropXRepSeqScaledItem {
    Q_OBJECT

public:
    ProtocolDropXInfRepSeqItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                               int clampingModality, int typeId);

    // Always -1, with no row to read.
    int getRepsNum() override;

public slots:
    // Uses infiniteRepeatText, since there is no count to print.
    void onSetString() override;
};

class ProtocolDropVInfRepSeqItem : public ProtocolDropXInfRepSeqItem {
public:
    ProtocolDropVInfRepSeqItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                               int typeId)
        : ProtocolDropXInfRepSeqItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropIInfRepSeqItem : public ProtocolDropXInfRepSeqItem {
public:
    ProtocolDropIInfRepSeqItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                               int typeId)
        : ProtocolDropXInfRepSeqItem(lib, ctrlManager, holding, 2, typeId) {}
};

#endif
