/*
 * Configures the three repeat loops on the shared scaled-repeat base. Each constructor passes its
 * palette entry, panel title, description and two flags to becomeRepeatKind. Each kind then
 * answers its repetition count and its row text. The count is Repetitions minus one extra passes,
 * or -1 for a loop with no end.
 */
#include "protocoldroprepeatkinds.h"

#include "protocoldropitemintparam.h"
#include "protocolitemkinds.h"

ProtocolDropXRepSeqItem::ProtocolDropXRepSeqItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                                 double holding, int clampingModality, int typeId)
    : ProtocolDropXRepSeqScaledItem(lib, ctrlManager, holding, clampingModality, typeId) {
    becomeRepeatKind(PaletteVRepSeq, QStringLiteral("Repeat sequence property panel"),
                     QStringLiteral("Repeat preceding items for 'Repetitions' times"), true, false);
}

// The first pass is the covered items themselves.
int ProtocolDropXRepSeqItem::getRepsNum() {
    // For example, Repetitions 3 gives 2: the covered items run once as themselves and twice more.
    return repNumParam->getValue() - 1;
}

void ProtocolDropXRepSeqItem::onSetString() {
    setText(repeatText());
}

ProtocolDropXRepSeqWithStepsItem::ProtocolDropXRepSeqWithStepsItem(dvkCommLib::CommLib* lib,
                                                                   ProtocolItemCtrlManager* ctrlManager,
                                                                   double holding, int clampingModality, int typeId)
    : ProtocolDropXRepSeqScaledItem(lib, ctrlManager, holding, clampingModality, typeId) {
    becomeRepeatKind(PaletteVRepSeqWithSteps, QStringLiteral("Repeat sequence with steps property panel"),
                     QStringLiteral("Repeat preceding items for 'Repetitions' times. Each repetition increases "
                                    "stepped parameters"),
                     true, true);
}

int ProtocolDropXRepSeqWithStepsItem::getRepsNum() {
    // The same count as the plain repeat; the kinds differ only in what each pass changes.
    return repNumParam->getValue() - 1;
}

void ProtocolDropXRepSeqWithStepsItem::onSetString() {
    setText(repeatText());
}

ProtocolDropXInfRepSeqItem::ProtocolDropXInfRepSeqItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                                       double holding, int clampingModality, int typeId)
    : ProtocolDropXRepSeqScaledItem(lib, ctrlManager, holding, clampingModality, typeId) {
    becomeRepeatKind(PaletteVInfRepSeq, QStringLiteral("Infinite repeat sequence property panel"),
                     QStringLiteral("Repeat preceding items undefinetely"), false, false);
}

int ProtocolDropXInfRepSeqItem::getRepsNum() {
    // -1 marks a loop with no end; no Repetitions value is read.
    return -1;
}

void ProtocolDropXInfRepSeqItem::onSetString() {
    // The row text has no count to show.
    setText(infiniteRepeatText());
}
