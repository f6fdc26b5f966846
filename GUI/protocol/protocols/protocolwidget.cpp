#include "protocolwidget.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSpinBox>

#include "commlib.h"
#include "protocoleditors.h"
#include "protocolpropertydialog.h"
#include "protocolitemcopy.h"
#include "protocolrow.h"
#include "steppedspinbox.h"
#include "triggercut.h"

namespace {

ProtocolEditor* createEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol, const QString& name,
                             ProtocolType_t type, int clampingModality) {
    if (type == ProtocolTypeGapFree) {
        if (clampingModality == 0) {
            return new GapfreeVoltageProtocolEditor(lib, protocol, name);
        }
        return new GapfreeCurrentProtocolEditor(lib, protocol, name);
    }
    if (clampingModality == 0) {
        return new EpisodicVoltageProtocolEditor(lib, protocol, name);
    }
    return new EpisodicCurrentProtocolEditor(lib, protocol, name);
}

} // namespace

ProtocolWidget::ProtocolWidget(dvkCommLib::CommLib* lib, QString name, ProtocolPropertyDialog* panel,
                               ProtocolType_t type, int clampingModality)
    : lib(lib), name(name), panel(panel), protocolType(type), clampingModality(clampingModality) {
    paintRow();
    editor = createEditor(lib, this, name, type, clampingModality);
    holdEdit = editor->getHoldEdit();
    holdRefEdit = editor->getHoldRefEdit();
    sweepsEdit = editor->getSweepsNumEdit();
    currentRangeEdit = editor->getCurrentRangeEdit();
    voltageRangeEdit = editor->getVoltageRangeEdit();
    samplingRateEdit = editor->getSamplingRateEdit();
    setText(protocolRowText(name, shortcutIdx));
    if (panel != nullptr) {
        panelGrid = panel->getControlsLayout();
        panelButtons = panel->getButtonsLayout();
    }

    unsigned int maxTriggers = 0;
    if (lib != nullptr && lib->getMaxOutputTriggers(maxTriggers) == dvkCommLib::Success) {
        maxOutputTriggers = static_cast<int>(maxTriggers);
    }
}

ProtocolWidget::~ProtocolWidget() {
    // Panel copies and dispatchers refer to the editor's widgets: they go first.
    if (panelFilled) {
        clearPropertyDialog();
        releasePanel();
    }
    // The editor's lists may still report while they go; the protocol no longer listens.
    ProtocolEditor* going = editor;
    editor = nullptr;
    delete going;
}

QString ProtocolWidget::getName() const {
    return name;
}

void ProtocolWidget::setShortCutIdx(int index) {
    shortcutIdx = index;
    setText(protocolRowText(name, shortcutIdx));
}

int ProtocolWidget::getShortCutIdx() const {
    return shortcutIdx;
}

ProtocolType_t ProtocolWidget::getType() const {
    return protocolType;
}

int ProtocolWidget::getClampingModality() const {
    return clampingModality;
}

void ProtocolWidget::setNullProtocol(bool null) {
    nullProtocol = null;
}

bool ProtocolWidget::isNullProtocol() const {
    return nullProtocol;
}

int ProtocolWidget::openProtocolEditor() {
    return editor->exec();
}

bool ProtocolWidget::importKryl(KrylManager* manager, KrylStatus_t& status) {
    return editor->importKryl(manager, status);
}

bool ProtocolWidget::exportKryl(KrylManager* manager, KrylStatus_t& status) {
    return editor->exportKryl(manager, status);
}

void ProtocolWidget::setHoldingDelta(dvkCommLib::Measurement& delta) {
    editor->setHoldingDelta(delta);
}

QVector<ProtocolDropItem*>* ProtocolWidget::getProtocolDropItems() {
    return editor->getDropItems();
}

ProtocolEditor* ProtocolWidget::getProtocolEditor() const {
    return editor;
}

dvkCommLib::Measurement ProtocolWidget::getHold() const {
    holdingLevel.value = holdEdit->value();
    holdingLevel.prefix = holdEdit->getPrefix();
    holdingLevel.unit = holdUnit.toStdString();
    return holdingLevel;
}

void ProtocolWidget::setHold(dvkCommLib::Measurement hold) {
    holdEdit->setValue(hold.value);
}

int ProtocolWidget::getStimulusPrefix() const {
    return holdEdit->getPrefix();
}

bool ProtocolWidget::getHoldRef() const {
    return holdRefEdit->isChecked();
}

int ProtocolWidget::getSweepsNum() const {
    return sweepsEdit->value();
}

int ProtocolWidget::getSamplingRateIndex() const {
    return editor->getSamplingRateIndex();
}

void ProtocolWidget::pushProtocolItems(ProtocolItems items) {
    pushedItems = std::move(items);
}

void ProtocolWidget::pushProcessingStatus(ItemsProcStatus_t status) {
    pushedStatus = status;
}

void ProtocolWidget::setProtocolSections(ProtocolSections* newSections) {
    sections = newSections;
}

void ProtocolWidget::setProtocolValid(bool isValid) {
    valid = isValid;
    paintRow();
}

void ProtocolWidget::setAppliedRange(dvkCommLib::RangedMeasurement_t& range) {
    appliedRange = range;
}

dvkCommLib::RangedMeasurement_t ProtocolWidget::getAppliedRange() const {
    return appliedRange;
}

void ProtocolWidget::pushAnalysisCursors(AnalysisCursors cursors) {
    pushedAnalysisCursors = std::move(cursors);
}

void ProtocolWidget::pushTriggerCursors(TriggerCursors cursors) {
    pushedTriggerCursors = std::move(cursors);
    const bool tooMany = tooManyTriggers(pushedTriggerCursors.size(), maxOutputTriggers);
    triggersWithinLimit = !tooMany;
    if (editor != nullptr) {
        editor->setTooManyTriggersWarning(tooMany);
    }
    paintRow();
}

void ProtocolWidget::setProtocolItems() {
    processingStatus = pushedStatus;
    if (processingStatus != ItemsProcOk) {
        return;
    }
    // New objects: the consumers of earlier runs keep theirs.
    ProtocolItems copies;
    copies.reserve(pushedItems.size());
    for (const auto& item : pushedItems) {
        if (item == nullptr) {
            continue;
        }
        if (std::shared_ptr<ProtocolItem> copy = copyProtocolItem(*item)) {
            copies.append(std::move(copy));
        }
    }
    deviceItems = std::move(copies);
}

ItemsProcStatus_t ProtocolWidget::setProcessingStatus() {
    processingStatus = pushedStatus;
    return processingStatus;
}

ItemsProcStatus_t ProtocolWidget::getProcessingStatus() const {
    return processingStatus;
}

void ProtocolWidget::setTriggerCursors() {
    if (processingStatus != ItemsProcOk) {
        return;
    }
    deviceTriggerCursors = cutTriggerCursors(pushedTriggerCursors, maxOutputTriggers);
}

ProtocolItems ProtocolWidget::getProtocolItems() const {
    return deviceItems;
}

AnalysisCursors ProtocolWidget::getSharedAnalysisCursors() const {
    return typedAnalysisCursors;
}

QVector<AnalysisCursor*> ProtocolWidget::getAnalysisCursors() const {
    QVector<AnalysisCursor*> cursors;
    cursors.reserve(typedAnalysisCursors.size());
    for (const auto& cursor : typedAnalysisCursors) {
        cursors.append(cursor.get());
    }
    return cursors;
}

TriggerCursors ProtocolWidget::getTriggerCursors() const {
    return deviceTriggerCursors;
}

const ProtocolSections* ProtocolWidget::getSections() const {
    return sections;
}

bool ProtocolWidget::hasInfiniteRepetition() const {
    return !deviceItems.isEmpty() && deviceItems.last()->repsNum == 0;
}

void ProtocolWidget::resetConsumerRequests() {
    consumerRequests.fill(false);
}

void ProtocolWidget::setConsumerRequest(ProtocolConsumerType_t consumerType) {
    if (consumerType >= 0 && consumerType < consumerRequests.size()) {
        consumerRequests[consumerType] = true;
    }
}

bool ProtocolWidget::consumerRequested(int consumerType) const {
    if (consumerType > ProtocolConsumerRecording) {
        const auto analysis = static_cast<ProtocolConsumerType_t>(consumerType);
        return editor != nullptr && editor->analysisRequested(analysis) && editor->analysisValid(analysis);
    }
    return consumerType >= 0 && consumerRequests.at(consumerType);
}

QVector<int> ProtocolWidget::getAnalysisCursorsMapping(int consumerType) const {
    if (editor == nullptr) {
        return {};
    }
    return editor->getAnalysisCursorsMapping(static_cast<ProtocolConsumerType_t>(consumerType));
}

void ProtocolWidget::setInhibition(bool inhibit) {
    inhibited = inhibit;
    paintRow();
}

bool ProtocolWidget::isInhibited() const {
    return inhibited;
}

bool ProtocolWidget::isProtocolValid() const {
    return valid;
}

bool ProtocolWidget::areAnalysesValid() const {
    return analysesValid;
}

bool ProtocolWidget::areTriggersWithinLimit() const {
    return triggersWithinLimit;
}

int ProtocolWidget::getMaxOutputTriggers() const {
    return maxOutputTriggers;
}

void ProtocolWidget::onCheckAnalysisValid() {
    if (editor == nullptr) {
        return;
    }
    analysesValid = editor->allAnalysisValid();
    paintRow();
}

void ProtocolWidget::paintRow() {
    setBackground(QBrush(protocolRowColour(valid, inhibited, analysesValid, triggersWithinLimit)));
}
