#include "protocolwidgetparts.h"

#include <QComboBox>
#include <QIcon>

#include "analysiscursorcopy.h"
#include "protocoleditor.h"
#include "protocolduration.h"
#include "protocoltimelookup.h"

namespace {

void selectIndex(QComboBox* combo, int index) {
    if (combo != nullptr) {
        combo->setCurrentIndex(index);
    }
}

} // namespace

AnalysisCursors copyAnalysisCursorFamily(const AnalysisCursors& pushed, AnalysisCursorType_t first,
                                         AnalysisCursorType_t last) {
    AnalysisCursors copies;
    for (const auto& cursor : pushed) {
        if (cursor == nullptr || cursor->type < first || cursor->type > last) {
            continue;
        }
        copies.append(std::shared_ptr<AnalysisCursor>(copyAnalysisCursor(cursor.get())));
    }
    return copies;
}

VoltageProtocolWidget::VoltageProtocolWidget() {
    holdLabel = QStringLiteral("V-Hold");
    holdUnit = QStringLiteral("V");
}

void VoltageProtocolWidget::setStimulusRangeIndex(int index) {
    selectIndex(voltageRangeEdit, index);
}

int VoltageProtocolWidget::getStimulusRangeIndex() const {
    return editor->getVoltageRangeIndex();
}

int VoltageProtocolWidget::getCurrentRangeIndex() const {
    return editor->getCurrentRangeIndex();
}

int VoltageProtocolWidget::getVoltageRangeIndex() const {
    return editor->getVoltageRangeIndex();
}

CurrentProtocolWidget::CurrentProtocolWidget() {
    holdLabel = QStringLiteral("I-Hold");
    holdUnit = QStringLiteral("A");
}

void CurrentProtocolWidget::setStimulusRangeIndex(int index) {
    selectIndex(currentRangeEdit, index);
}

int CurrentProtocolWidget::getStimulusRangeIndex() const {
    return editor->getCurrentRangeIndex();
}

int CurrentProtocolWidget::getCurrentRangeIndex() const {
    return editor->getCurrentRangeIndex();
}

int CurrentProtocolWidget::getVoltageRangeIndex() const {
    return editor->getVoltageRangeIndex();
}

GapfreeProtocolWidget::GapfreeProtocolWidget() {
    setIcon(QIcon(QStringLiteral(":imgs/gap free icon.png")));
}

void GapfreeProtocolWidget::setAnalysisCursors() {
    if (processingStatus != ItemsProcOk) {
        return;
    }
    typedAnalysisCursors =
        copyAnalysisCursorFamily(pushedAnalysisCursors, AnalysisCursorGapFree, AnalysisCursorGapFreeInfAllReps);
}

double GapfreeProtocolWidget::getTotalDuration() const {
    return gapfreeTotalDuration(deviceItems);
}

ProtocolSection* GapfreeProtocolWidget::getItemAtTime(double t, int /*sweep*/, double& delay) const {
    return getGapfreeItemAtTime(sections, t, delay);
}

ProtocolSection* GapfreeProtocolWidget::getItemAtTime(double t, int item, int repetition, int /*sweep*/,
                                                      double& delay) const {
    return getGapfreeItemAtTime(sections, t, item, repetition, delay);
}

EpisodicProtocolWidget::EpisodicProtocolWidget() {
    setIcon(QIcon(QStringLiteral(":imgs/episodic icon.png")));
}

void EpisodicProtocolWidget::setAnalysisCursors() {
    if (processingStatus != ItemsProcOk) {
        return;
    }
    typedAnalysisCursors = copyAnalysisCursorFamily(pushedAnalysisCursors, AnalysisCursorEpisodic,
                                                    AnalysisCursorEpisodicAllRepsAllSweeps);
}

double EpisodicProtocolWidget::getTotalDuration() const {
    return episodicTotalDuration(deviceItems, getSweepsNum());
}

ProtocolSection* EpisodicProtocolWidget::getItemAtTime(double t, int sweep, double& delay) const {
    return getEpisodicItemAtTime(sections, t, sweep, delay);
}

ProtocolSection* EpisodicProtocolWidget::getItemAtTime(double t, int item, int repetition, int sweep,
                                                       double& delay) const {
    return getEpisodicItemAtTime(sections, t, item, repetition, sweep, delay);
}
