/*
 * Fills in the pure virtual parts of the protocol row for the two clamp modes and the two delivery
 * modes. The clamp classes set the holding label and unit, and they read or select range indexes
 * through the editor, building the editor first. The delivery classes set the row icon and copy
 * the pushed analysis cursors of their own type family into typed objects, but only once
 * processing succeeded. They answer duration and time-line questions from the device-item snapshot
 * and the pushed sections. copyAnalysisCursorFamily does the filtering and typed copying that both
 * delivery classes share.
 */
#include "protocolwidgetparts.h"

#include <QComboBox>
#include <QIcon>

#include "analysiscursors.h"
#include "protocoleditor.h"
#include "protocolduration.h"
#include "protocoltimelookup.h"
#include "sharedicon.h"

namespace {

// A null combo is skipped.
void selectIndex(QComboBox* combo, int index) {
    if (combo != nullptr) {
        combo->setCurrentIndex(index);
    }
}

// A copy in the class its type names.
std::shared_ptr<AnalysisCursor> typedCopy(const AnalysisCursor* source) {
    // Each case builds the subclass from the source's fields; a type outside the switch yields
    // nullptr.
    switch (source->type) {
    case AnalysisCursorGapFree: return std::make_shared<AnalysisGapFreeCursor>(source);
    case AnalysisCursorGapFreeAllReps: return std::make_shared<AnalysisGapFreeAllRepsCursor>(source);
    case AnalysisCursorGapFreeInfReps: return std::make_shared<AnalysisGapFreeInfRepsCursor>(source);
    case AnalysisCursorGapFreeInfAllReps: return std::make_shared<AnalysisGapFreeInfAllRepsCursor>(source);
    case AnalysisCursorEpisodic: return std::make_shared<AnalysisEpisodicCursor>(source);
    case AnalysisCursorEpisodicAllReps: return std::make_shared<AnalysisEpisodicAllRepsCursor>(source);
    case AnalysisCursorEpisodicAllSweeps: return std::make_shared<AnalysisEpisodicAllSweepsCursor>(source);
    case AnalysisCursorEpisodicAllRepsAllSweeps:
        return std::make_shared<AnalysisEpisodicAllRepsAllSweepsCursor>(source);
    }
    return nullptr;
}

} // namespace

// Keeps the cursors whose type lies between first and last inclusive, in enum order, and skips
// null entries. It returns typed copies in the pushed order; a type the switch does not know still
// adds a null entry.
AnalysisCursors copyAnalysisCursorFamily(const AnalysisCursors& pushed, AnalysisCursorType_t first,
                                         AnalysisCursorType_t last) {
    AnalysisCursors copies;
    for (const auto& cursor : pushed) {
        if (cursor == nullptr || cursor->type < first || cursor->type > last) {
            continue;
        }
        copies.append(typedCopy(cursor.get()));
    }
    return copies;
}

VoltageProtocolWidget::VoltageProtocolWidget() {
    holdLabel = QStringLiteral("V-Hold");
    holdUnit = QStringLiteral("V");
}

// In voltage clamp the stimulus is the voltage range, so only the voltage combo is selected; the
// editor is built first so that the combo exists.
void VoltageProtocolWidget::setStimulusRangeIndex(int index) {
    ensureEditor();
    selectIndex(voltageRangeEdit, index);
}

int VoltageProtocolWidget::getStimulusRangeIndex() const {
    ensureEditor();
    return editor->getVoltageRangeIndex();
}

int VoltageProtocolWidget::getCurrentRangeIndex() const {
    ensureEditor();
    return editor->getCurrentRangeIndex();
}

int VoltageProtocolWidget::getVoltageRangeIndex() const {
    ensureEditor();
    return editor->getVoltageRangeIndex();
}

CurrentProtocolWidget::CurrentProtocolWidget() {
    holdLabel = QStringLiteral("I-Hold");
    holdUnit = QStringLiteral("A");
}

// In current clamp the stimulus is the current range, so the current combo is selected.
void CurrentProtocolWidget::setStimulusRangeIndex(int index) {
    ensureEditor();
    selectIndex(currentRangeEdit, index);
}

int CurrentProtocolWidget::getStimulusRangeIndex() const {
    ensureEditor();
    return editor->getCurrentRangeIndex();
}

int CurrentProtocolWidget::getCurrentRangeIndex() const {
    ensureEditor();
    return editor->getCurrentRangeIndex();
}

int CurrentProtocolWidget::getVoltageRangeIndex() const {
    ensureEditor();
    return editor->getVoltageRangeIndex();
}

GapfreeProtocolWidget::GapfreeProtocolWidget() {
    setIcon(sharedIcon(QStringLiteral(":imgs/gap free icon.png")));
}

// Runs only after a successful processing; otherwise the earlier typed copies stay. The range from
// GapFree to GapFreeInfAllReps picks the gap-free family.
void GapfreeProtocolWidget::setAnalysisCursors() {
    if (processingStatus != ItemsProcOk) {
        return;
    }
    typedAnalysisCursors =
        copyAnalysisCursorFamily(pushedAnalysisCursors, AnalysisCursorGapFree, AnalysisCursorGapFreeInfAllReps);
}

// Computed from the device items of the last snapshot rather than from the pushed items.
double GapfreeProtocolWidget::getTotalDuration() const {
    return gapfreeTotalDuration(deviceItems);
}

// Gap-free time lines have no sweeps, so the sweep argument is ignored.
ProtocolSection* GapfreeProtocolWidget::getItemAtTime(double t, int /*sweep*/, double& delay) const {
    return getGapfreeItemAtTime(sections, t, delay);
}

ProtocolSection* GapfreeProtocolWidget::getItemAtTime(double t, int item, int repetition, int /*sweep*/,
                                                      double& delay) const {
    return getGapfreeItemAtTime(sections, t, item, repetition, delay);
}

EpisodicProtocolWidget::EpisodicProtocolWidget() {
    setIcon(sharedIcon(QStringLiteral(":imgs/episodic icon.png")));
}

void EpisodicProtocolWidget::setAnalysisCursors() {
    if (processingStatus != ItemsProcOk) {
        return;
    }
    typedAnalysisCursors = copyAnalysisCursorFamily(pushedAnalysisCursors, AnalysisCursorEpisodic,
                                                    AnalysisCursorEpisodicAllRepsAllSweeps);
}

double EpisodicProtocolWidget::getTotalDuration() const {
    // The sweep count is read from the editor's box at each call.
    return episodicTotalDuration(deviceItems, getSweepsNum());
}

ProtocolSection* EpisodicProtocolWidget::getItemAtTime(double t, int sweep, double& delay) const {
    return getEpisodicItemAtTime(sections, t, sweep, delay);
}

ProtocolSection* EpisodicProtocolWidget::getItemAtTime(double t, int item, int repetition, int sweep,
                                                       double& delay) const {
    return getEpisodicItemAtTime(sections, t, item, repetition, sweep, delay);
}
