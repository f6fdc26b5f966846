/*
 * Supplies the clamp parts, which set up voltage or current clamping and route each range query to
 * the matching combo, and the delivery parts, which add the items column and write the protocol
 * type ahead of the body. None of these constructors builds the base: the concrete editor
 * constructs the virtual ProtocolEditor first, then runs the clamp part, then the delivery part.
 */
#include "protocoleditorparts.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include "krylmanager.h"
#include "steppedspinbox.h"

namespace {

// The current combo begins with "None", so its index 0 answers -1 and index 3 answers range 2; the
// voltage combo maps one to one.
constexpr ProtocolEditor::ClampSpec voltageSpec{0, "V", "V-Hold", true, false};
constexpr ProtocolEditor::ClampSpec currentSpec{2, "I", "I-Hold", false, true};

} // namespace

VoltageProtocolEditor::VoltageProtocolEditor() {
    buildClampPart(voltageSpec);
}

int VoltageProtocolEditor::getCurrentRangeIndex() const {
    return rangeIndex(currentRange, voltageSpec.currentRangeNone);
}

QComboBox* VoltageProtocolEditor::getCurrentRangeEdit() const {
    return currentRange;
}

int VoltageProtocolEditor::getVoltageRangeIndex() const {
    return rangeIndex(voltageRange, voltageSpec.voltageRangeNone);
}

QComboBox* VoltageProtocolEditor::getVoltageRangeEdit() const {
    return voltageRange;
}

// A voltage-clamp editor holds at a voltage, so the hold box takes the voltage range.
void VoltageProtocolEditor::setHoldingRange() {
    applyHoldingRange(getVoltageRangeIndex());
}

void VoltageProtocolEditor::stimulusRangeSelected(int rangeIdx) {
    applyStimulusRange(rangeIdx);
}

CurrentProtocolEditor::CurrentProtocolEditor() {
    buildClampPart(currentSpec);
}

int CurrentProtocolEditor::getCurrentRangeIndex() const {
    return rangeIndex(currentRange, currentSpec.currentRangeNone);
}

QComboBox* CurrentProtocolEditor::getCurrentRangeEdit() const {
    return currentRange;
}

int CurrentProtocolEditor::getVoltageRangeIndex() const {
    return rangeIndex(voltageRange, currentSpec.voltageRangeNone);
}

QComboBox* CurrentProtocolEditor::getVoltageRangeEdit() const {
    return voltageRange;
}

// The current-clamp editor holds at a current, so here the current range bounds the hold box.
void CurrentProtocolEditor::setHoldingRange() {
    applyHoldingRange(getCurrentRangeIndex());
}

void CurrentProtocolEditor::stimulusRangeSelected(int rangeIdx) {
    applyStimulusRange(rangeIdx);
}

GapfreeProtocolEditor::GapfreeProtocolEditor() {
    // The sweeps row is only hidden, so exportKryl still writes its value.
    sweepsLabel->hide();
    sweeps->hide();
    buildItemsColumn(QStringLiteral("Gap-free items"));
}

bool GapfreeProtocolEditor::exportKryl(KrylManager* manager, KrylStatus_t& status) {
    // The type goes ahead of the body; on import the list reads it before the editor's importKryl
    // runs.
    manager->addStringValue(QStringLiteral("type"), 2, QStringLiteral("Gap Free"));
    return ProtocolEditor::exportKryl(manager, status);
}

EpisodicProtocolEditor::EpisodicProtocolEditor() {
    buildItemsColumn(QStringLiteral("Sweeps items"));
}

bool EpisodicProtocolEditor::exportKryl(KrylManager* manager, KrylStatus_t& status) {
    manager->addStringValue(QStringLiteral("type"), 2, QStringLiteral("Episodic"));
    return ProtocolEditor::exportKryl(manager, status);
}
