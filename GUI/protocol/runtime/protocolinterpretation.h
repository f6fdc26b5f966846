#ifndef PROTOCOLINTERPRETATION_H
#define PROTOCOLINTERPRETATION_H

#include "editoritemview.h"
#include "itemsprocstatus.h"
#include "protocolitem.h"

#include <QVector>

// What one interpretation gives: its status and the runtime items built, including those
// built before a failing check.
struct ProtocolInterpretation {
    ItemsProcStatus_t status = ItemsProcNotProcessed;
    ProtocolItems items;
};

// Turns the editor's stimulus items, in list order, into the runtime items the device runs.
// hold is the protocol's holding level; with holdRef the items' levels are relative to it.
// maxItems is the device's limit on the items of one protocol, P/N copies included.
// Precedence of the result: too many items (4), then no items (5), then the first structural
// error met (1 to 3).
ProtocolInterpretation interpretEditorItems(const QVector<EditorItemView>& editorItems, double hold, bool holdRef,
                                            unsigned int maxItems);

#endif
