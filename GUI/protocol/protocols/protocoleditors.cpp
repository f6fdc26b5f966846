/*
 * Constructs the four concrete editors. Each names the virtual ProtocolEditor in its own
 * initializer, as virtual inheritance requires, so the protected default base constructor that the
 * parts would use never runs. By the time the body starts, the clamp and delivery parts have run,
 * and only the items list remains to be added.
 */
#include "protocoleditors.h"

#include "protocolitemdroplist.h"
#include "steppedspinbox.h"

GapfreeVoltageProtocolEditor::GapfreeVoltageProtocolEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol,
                                                           QString name)
    : ProtocolEditor(lib, protocol, name) {
    // The list takes the hold box and clampingModality as they stand after the base and both parts
    // have run.
    setItemsList(new GapfreeProtocolItemDropList(lib, hold, clampingModality));
}

EpisodicVoltageProtocolEditor::EpisodicVoltageProtocolEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol,
                                                             QString name)
    : ProtocolEditor(lib, protocol, name) {
    setItemsList(new EpisodicProtocolItemDropList(lib, hold, clampingModality));
}

GapfreeCurrentProtocolEditor::GapfreeCurrentProtocolEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol,
                                                           QString name)
    : ProtocolEditor(lib, protocol, name) {
    setItemsList(new GapfreeProtocolItemDropList(lib, hold, clampingModality));
}

EpisodicCurrentProtocolEditor::EpisodicCurrentProtocolEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol,
                                                             QString name)
    : ProtocolEditor(lib, protocol, name) {
    setItemsList(new EpisodicProtocolItemDropList(lib, hold, clampingModality));
}
