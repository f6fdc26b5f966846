/*
 * Keeps the plot's protocol cursors, the editor's analysis list and the protocol widget in step.
 * Each plot signal first makes the cursor list current and tells the analysis list, if one is set,
 * about the change. onUpdateCursors then rebuilds the typed analysis and trigger lists through
 * valuesOf and typeCursors and pushes both into the protocol, if one is set. The protocol and the
 * analysis list may be set in any order; until then, their steps are skipped.
 */
#include "cursorsmanager.h"

#include "cursortyping.h"
#include "protocolcursor.h"
#include "protocoldropanalysisitem.h"
#include "protocolitemdroplist.h"
#include "protocolplot.h"
#include "protocolwidget.h"

namespace {

// The lambdas capture the cursor pointer, so they are only valid while the plot holds that cursor;
// interpretCursors calls them at once through typeCursors.
CursorValues valuesOf(const ProtocolCursor* cursor) {
    CursorValues v;
    v.protocolType = cursor->getProtocolType();
    v.itemIdx = cursor->getItemIdx();
    v.repetitionType = cursor->getRepetitionType();
    v.repetitionIdx = cursor->getRepetitionIdx();
    v.repetitionsNum = cursor->getRepetitionsNum();
    v.sweepType = cursor->getSweepType();
    v.sweepIdx = cursor->getSweepIdx();
    v.sweepsNum = cursor->getSweepsNum();
    v.triggerType = cursor->getTriggerType();
    v.triggerId = cursor->getTriggerId();
    v.offset = cursor->getOffset();
    v.offsetAt = [cursor](int rep, int sweep) { return cursor->getOffset(rep, sweep); };
    v.absoluteOffsetAt = [cursor](int rep, int sweep) { return cursor->getAbsoluteOffset(rep, sweep); };
    return v;
}

} // namespace

CursorsManager::CursorsManager(ProtocolPlot* plot, unsigned int maxOutputTriggers)
    : plot(plot), maxOutputTriggers(maxOutputTriggers) {
    connect(plot, &ProtocolPlot::addCursors, this, &CursorsManager::onAddCursors);
    connect(plot, &ProtocolPlot::moveCursors, this, &CursorsManager::onUpdateCursors);
    connect(plot, &ProtocolPlot::editCursors, this, &CursorsManager::onUpdateCursors);
    connect(plot, &ProtocolPlot::removeCursors, this, &CursorsManager::onRemoveCursors);
}

void CursorsManager::setProtocol(ProtocolWidget* p) {
    protocol = p;
}

void CursorsManager::setAnalysisPidl(AnalysisProtocolItemDropList* list) {
    analysisList = list;
    if (analysisList != nullptr) {
        connect(analysisList, &ProtocolItemDropList::requestCursors, this, &CursorsManager::onRequestCursors);
    }
}

void CursorsManager::enableAnalysis(bool enabled) {
    if (analysisList != nullptr) {
        analysisList->enableAnalysis(enabled);
    }
}

void CursorsManager::refreshCursors() {
    cursors = plot->getProtocolCursors();
}

// The analysis list gets the fresh cursor list before onUpdateCursors asks it to update.
void CursorsManager::onAddCursors() {
    refreshCursors();
    if (analysisList != nullptr) {
        analysisList->addCursors(cursors);
    }
    onUpdateCursors();
}

void CursorsManager::onUpdateCursors() {
    if (analysisList != nullptr) {
        analysisList->updateCursors();
    }
    interpretCursors();
    if (protocol != nullptr) {
        protocol->pushAnalysisCursors(analysisCursors);
        protocol->pushTriggerCursors(triggerCursors);
    }
}

// onUpdateCursors runs whether or not the map removed a cursor, so the protocol always gets
// freshly typed lists.
void CursorsManager::onRemoveCursors(QVector<int> cursorsMap) {
    if (cursorsRemoved(cursorsMap)) {
        refreshCursors();
        if (analysisList != nullptr) {
            analysisList->removeCursors(cursors, cursorsMap);
        }
    }
    onUpdateCursors();
}

// A requesting item gets the plot's current cursors directly, with no retyping and no push into
// the protocol.
void CursorsManager::onRequestCursors(ProtocolDropAnalysisItem* item) {
    refreshCursors();
    if (item != nullptr) {
        item->addCursors(cursors);
    }
}

void CursorsManager::interpretCursors() {
    refreshCursors();
    QVector<CursorValues> values;
    values.reserve(cursors->size());
    for (const ProtocolCursor* cursor : *cursors) {
        values.append(valuesOf(cursor));
    }
    TypedCursorLists lists = typeCursors(values, maxOutputTriggers);
    // The protocol keeps the earlier lists alive until it takes these.
    analysisCursors = std::move(lists.analysisCursors);
    triggerCursors = std::move(lists.triggerCursors);
}

const QVector<std::shared_ptr<AnalysisCursor>>& CursorsManager::getAnalysisCursors() const {
    return analysisCursors;
}

const QVector<std::shared_ptr<TriggerCursor>>& CursorsManager::getTriggerCursors() const {
    return triggerCursors;
}
