// The protocol body in a protocol file, from the holding level on.
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <functional>

#include "editorcombos.h"
#include "krylmanager.h"
#include "protocolbodyframe.h"
#include "protocoleditor.h"
#include "protocolitemdroplist.h"
#include "protocolpreview.h"
#include "steppedspinbox.h"
#include "protocolfilekeys.h"

using namespace ProtocolFileKeys;

namespace {

const QString SweepsKey = QStringLiteral("sweeps");
const QString CurrentRangeKey = QStringLiteral("currentrange");
const QString VoltageRangeKey = QStringLiteral("voltagerange");
const QString SamplingRateKey = QStringLiteral("samplingrate");

QString currentText(const QComboBox* combo) {
    // A device without such a list has no combo; its setting is then left alone.
    return combo != nullptr ? combo->currentText() : QStringLiteral("None");
}

// Selects the entry a stored range text names and answers the index the section lists read
// their items with. Without a match the combo keeps its selection, and so do the lists.
int selectStoredRange(QComboBox* combo, const QString& stored) {
    if (combo == nullptr) {
        return 0;
    }
    const int match = matchStoredRange(comboEntries(combo), stored);
    if (match >= 0) {
        combo->setCurrentIndex(match);
    }
    return combo->currentIndex();
}

} // namespace

bool ProtocolEditor::exportKryl(KrylManager* manager, KrylStatus_t& status) {
    const QString unitKey = unit.toLower();
    manager->addDoubleValue(unitKey + QStringLiteral("hold"), KeyLevel, hold->value());
    manager->addBoolValue(unitKey + QStringLiteral("holdref"), KeyLevel, holdRef->isChecked());
    manager->addIntValue(SweepsKey, KeyLevel, sweeps->value());
    manager->addStringValue(CurrentRangeKey, KeyLevel, currentText(getCurrentRangeEdit()));
    manager->addStringValue(VoltageRangeKey, KeyLevel, currentText(getVoltageRangeEdit()));
    manager->addStringValue(SamplingRateKey, KeyLevel, currentText(samplingRate));

    struct Section {
        const QString& tag;
        std::function<void()> write;
    };
    // What the section writers answer is not consulted: their failures stay in the status.
    const Section sections[] = {
        {ControlsSection, [&] { ctrlList->exportKryl(manager, ControlsSection, status); }},
        {PhasesSection, [&] { itemsList->exportKryl(manager, PhasesSection, status); }},
        {CursorsSection, [&] { preview->exportKryl(manager, CursorsSection, status); }},
        {AnalysisSection, [&] { analysisList->exportKryl(manager, AnalysisSection, status); }},
    };
    for (const Section& section : sections) {
        if (!manager->createSection(section.tag, KeyLevel, ProtocolTag, status)) {
            return false;
        }
        section.write();
    }
    return true;
}

bool ProtocolEditor::importKryl(KrylManager* manager, KrylStatus_t& status) {
    ProtocolWideValues values;
    if (!readProtocolWideValues(manager, unit.toLower(), values, status)) {
        return false;
    }

    holdRef->setChecked(values.holdRef);
    sweeps->setValue(values.sweeps);
    // A change of the stimulus range re-ranges the hold box, the previews and the lists here.
    const int currentRangeIndex = selectStoredRange(getCurrentRangeEdit(), values.currentRange);
    const int voltageRangeIndex = selectStoredRange(getVoltageRangeEdit(), values.voltageRange);
    if (samplingRate != nullptr) {
        samplingRate->setCurrentText(values.samplingRate);
    }
    setHoldingRange();
    hold->setValue(values.hold);

    if (!ctrlList->importKryl(manager, ControlsSection, status, voltageRangeIndex, currentRangeIndex)) {
        return false;
    }
    if (!manager->getNext(PhasesSection, KeyLevel, ProtocolTag, status)) {
        return krylFormatFailed(status);
    }
    if (!itemsList->importKryl(manager, PhasesSection, status, voltageRangeIndex, currentRangeIndex)) {
        return false;
    }
    // Cursors are placed on the drawn items: the preview interprets them first.
    if (itemsList->count() > 0) {
        onUpdateProtocol();
    }
    preview->updateView();
    if (!manager->getNext(CursorsSection, KeyLevel, ProtocolTag, status)) {
        return krylFormatFailed(status);
    }
    if (!preview->importKryl(manager, CursorsSection, status)) {
        return false;
    }
    if (!manager->getNext(AnalysisSection, KeyLevel, ProtocolTag, status)) {
        return krylFormatFailed(status);
    }
    return analysisList->importKryl(manager, AnalysisSection, status, voltageRangeIndex, currentRangeIndex);
}
