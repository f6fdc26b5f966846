#include "protocoleditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

#include "commlib.h"
#include "protocolitemctrlmanager.h"
#include "protocolitemdroplist.h"
#include "protocolpreview.h"
#include "protocolwidget.h"
#include "steppedspinbox.h"

namespace {

enum WideControlsRow {
    HoldRow = 0,
    HoldRefRow = 1,
    SweepsRow = 2,
    CurrentRangeRow = 3,
    VoltageRangeRow = 4,
    SamplingRateRow = 5
};

constexpr int MaxSweeps = 100;
constexpr int EntryChars = 8;

QStringList rangeEntries(const std::vector<dvkCommLib::RangedMeasurement_t>& ranges, bool startsWithNone) {
    QStringList entries;
    if (startsWithNone) {
        entries << QStringLiteral("None");
    }
    for (const dvkCommLib::RangedMeasurement_t& range : ranges) {
        entries << QString::fromStdString(dvkCommLib::formatRangedMeasurement(range, EntryChars));
    }
    return entries;
}

} // namespace

ProtocolEditor::ProtocolEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol, QString name)
    : lib(lib), protocol(protocol), mainLayout(new QVBoxLayout(this)), columnsLayout(new QHBoxLayout),
      wideControlsGrid(new QGridLayout), name(name) {
    setWindowTitle(name + QStringLiteral(" editor"));
    setModal(true);
    sectionFont.setPointSize(12);

    mainLayout->addLayout(columnsLayout);
    QVBoxLayout* libraryColumn = addColumn(QStringLiteral("Protocol wide controls"), -1);
    libraryColumn->addLayout(wideControlsGrid);
    libraryColumn->addStretch();

    sweepsLabel = new QLabel(QStringLiteral("Sweeps"));
    sweeps = new QSpinBox;
    sweeps->setRange(1, MaxSweeps);
    sweeps->setValue(1);
    wideControlsGrid->addWidget(sweepsLabel, SweepsRow, 0, Qt::AlignRight);
    wideControlsGrid->addWidget(sweeps, SweepsRow, 1);

    std::vector<dvkCommLib::Measurement> rates;
    if (lib != nullptr && lib->getSamplingRates(rates) == dvkCommLib::Success) {
        QStringList entries{QStringLiteral("None")};
        for (const dvkCommLib::Measurement& rate : rates) {
            entries << QString::fromStdString(dvkCommLib::formatMeasurement(rate, EntryChars));
        }
        samplingRate = addComboRow(SamplingRateRow, QStringLiteral("Set sampling rate"), entries);
    }
}

ProtocolEditor::~ProtocolEditor() {
    // The lists' items reach the control manager while they go, so it goes last.
    delete itemsList;
    delete ctrlList;
    delete analysisList;
    delete ctrlManager;
    delete preview;
}

QVBoxLayout* ProtocolEditor::addColumn(const QString& title, int position) {
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(title);
    label->setFont(sectionFont);
    column->addWidget(label);
    columnsLayout->insertLayout(position, column);
    return column;
}

QComboBox* ProtocolEditor::addComboRow(int row, const QString& label, const QStringList& entries) {
    auto* combo = new QComboBox;
    combo->addItems(entries);
    wideControlsGrid->addWidget(new QLabel(label), row, 0, Qt::AlignRight);
    wideControlsGrid->addWidget(combo, row, 1);
    return combo;
}

void ProtocolEditor::buildClampPart(const ClampSpec& spec) {
    clampingModality = spec.modality;
    unit = QString::fromLatin1(spec.unit);
    const bool voltageClamp = spec.modality == 0;

    hold = new SteppedSpinBox;
    holdRef = new QCheckBox;
    wideControlsGrid->addWidget(new QLabel(QString::fromLatin1(spec.holdLabel)), HoldRow, 0, Qt::AlignRight);
    wideControlsGrid->addWidget(hold, HoldRow, 1);
    wideControlsGrid->addWidget(new QLabel(QString::fromLatin1(spec.holdLabel) + QStringLiteral(" referenced")),
                                HoldRefRow, 0, Qt::AlignRight);
    wideControlsGrid->addWidget(holdRef, HoldRefRow, 1);

    std::vector<dvkCommLib::RangedMeasurement_t> ranges;
    if ((voltageClamp ? lib->getVCCurrentRanges(ranges) : lib->getCCCurrentRanges(ranges)) == dvkCommLib::Success) {
        currentRange = addComboRow(CurrentRangeRow, QStringLiteral("Set current range"),
                                   rangeEntries(ranges, spec.currentRangeNone));
    }
    ranges.clear();
    if ((voltageClamp ? lib->getVCVoltageRanges(ranges) : lib->getCCVoltageRanges(ranges)) == dvkCommLib::Success) {
        voltageRange = addComboRow(VoltageRangeRow, QStringLiteral("Set voltage range"),
                                   rangeEntries(ranges, spec.voltageRangeNone));
    }
    setHoldingRange();
    hold->setValue(0.0);

    QVBoxLayout* ctrlColumn = addColumn(QStringLiteral("Control items"), -1);
    ctrlList = new CtrlProtocolItemDropList(lib, hold, spec.modality);
    ctrlManager = new ProtocolItemCtrlManager(ctrlList);
    ctrlList->setCtrlManager(ctrlManager);
    ctrlColumn->addWidget(ctrlList);

    QVBoxLayout* analysisColumn = addColumn(QStringLiteral("Analysis"), -1);
    analysisList = new AnalysisProtocolItemDropList(lib, hold, spec.modality);
    analysisColumn->addWidget(analysisList);
    connect(analysisList, &ProtocolItemDropList::analysisChanged, protocol, &ProtocolWidget::onCheckAnalysisValid);

    hold->setRangedMeasurement(stimulusRange(0), SteppedSpinBox::RangeMinMax);

    connect(hold, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ProtocolEditor::onUpdateHold);
    connect(holdRef, &QCheckBox::stateChanged, this, &ProtocolEditor::onUpdateHoldRef);
    connect(sweeps, QOverload<int>::of(&QSpinBox::valueChanged), this, &ProtocolEditor::onUpdateProtocol);
    connect(ctrlList, &ProtocolItemDropList::updateProtocol, this, &ProtocolEditor::onUpdateCtrlItem);
    QComboBox* stimulusCombo = voltageClamp ? voltageRange : currentRange;
    if (stimulusCombo != nullptr && stimulusCombo->count() >= 2) {
        connect(stimulusCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ProtocolEditor::onStimulusRangeSelected);
    }

    // The preview measures time in ms.
    dvkCommLib::RangedMeasurement_t timeRange;
    timeRange.unit = "s";
    lib->getTimeProtocolRange(timeRange);
    timeRange.convertValue(dvkCommLib::UnitPfxNone - 1);
    preview = new ProtocolPreview(lib, timeRange, stimulusRange(0), QStringLiteral("Protocol Preview"));
    preview->setProtocol(protocol);
    preview->setAnalysisPidl(analysisList);
    mainLayout->addWidget(preview);
    mainLayout->setStretch(0, 2);
}

void ProtocolEditor::buildItemsColumn(const QString& title) {
    itemsColumn = addColumn(title, 1);
}

void ProtocolEditor::setItemsList(ProtocolItemDropList* list) {
    itemsList = list;
    itemsList->setCtrlManager(ctrlManager);
    itemsColumn->addWidget(itemsList);
    connect(itemsList, &ProtocolItemDropList::updateProtocol, this, &ProtocolEditor::onUpdateProtocol);
}

dvkCommLib::RangedMeasurement_t ProtocolEditor::stimulusRange(int index) const {
    dvkCommLib::RangedMeasurement_t range;
    const unsigned int i = index < 0 ? 0u : static_cast<unsigned int>(index);
    if (clampingModality == 0) {
        lib->getVoltageProtocolRange(i, range);
    } else {
        lib->getCurrentProtocolRange(i, range);
    }
    return range;
}

int ProtocolEditor::rangeIndex(const QComboBox* combo, bool startsWithNone) {
    if (combo == nullptr) {
        return -1;
    }
    return startsWithNone ? combo->currentIndex() - 1 : combo->currentIndex();
}

QVector<ProtocolDropItem*>* ProtocolEditor::getDropItems() {
    return itemsList->getDropItems();
}

QVector<ProtocolDropControlItem*>* ProtocolEditor::getCtrlItems() {
    return ctrlList->getCtrlItems();
}

bool ProtocolEditor::analysisRequested(ProtocolConsumerType_t type) const {
    return analysisList->analysisRequested(type);
}

bool ProtocolEditor::analysisValid(ProtocolConsumerType_t type) const {
    return analysisList->analysisValid(type);
}

bool ProtocolEditor::allAnalysisValid() const {
    for (int t = ProtocolConsumerNoiseReport; t <= ProtocolConsumerApStatistics; t++) {
        const auto type = static_cast<ProtocolConsumerType_t>(t);
        if (analysisValid(type) != analysisRequested(type)) {
            return false;
        }
    }
    return true;
}

QVector<int> ProtocolEditor::getAnalysisCursorsMapping(ProtocolConsumerType_t type) const {
    return analysisList->getAnalysisCursorsMapping(type);
}

void ProtocolEditor::setTooManyTriggersWarning(bool on) {
    tooManyTriggersWarning = on;
    if (preview != nullptr) {
        preview->setTooManyTriggersWarning(on);
    }
}

void ProtocolEditor::setHoldingDelta(dvkCommLib::Measurement& delta) {
    if (preview != nullptr) {
        preview->setHoldingDelta(delta);
    }
    onUpdateProtocol();
}

void ProtocolEditor::stimulusRangeSelected(int rangeIdx) {
    dvkCommLib::RangedMeasurement_t range = stimulusRange(rangeIdx);
    hold->setRangedMeasurement(range, SteppedSpinBox::RangeMinMax);
    if (preview != nullptr) {
        preview->setStimulusRange(range);
    }
    if (itemsList != nullptr) {
        itemsList->setStimulusRange(range);
    }
    ctrlList->setStimulusRange(range);
}

void ProtocolEditor::onUpdateProtocol() {
    if (preview != nullptr) {
        preview->updateView();
    }
}

void ProtocolEditor::onUpdateCtrlItem() {
    onUpdateProtocol();
}

void ProtocolEditor::onUpdateHold(double value) {
    if (itemsList != nullptr) {
        itemsList->onUpdateHold(value);
    }
    onUpdateProtocol();
}

void ProtocolEditor::onUpdateHoldRef() {
    onUpdateProtocol();
}

void ProtocolEditor::onStimulusRangeSelected(int rangeIdx) {
    stimulusRangeSelected(rangeIdx);
    onUpdateProtocol();
}

ProtocolPreview* ProtocolEditor::getPreview() const {
    return preview;
}

bool ProtocolEditor::isTooManyTriggersWarningOn() const {
    return tooManyTriggersWarning;
}

void ProtocolEditor::setName(QString newName) {
    name = newName;
    setWindowTitle(name + QStringLiteral(" editor"));
}

QString ProtocolEditor::getName() const {
    return name;
}

void ProtocolEditor::setHold(double value) {
    hold->setValue(value);
}

double ProtocolEditor::getHold() const {
    return hold->value();
}

SteppedSpinBox* ProtocolEditor::getHoldEdit() const {
    return hold;
}

bool ProtocolEditor::getHoldRef() const {
    return holdRef->isChecked();
}

QCheckBox* ProtocolEditor::getHoldRefEdit() const {
    return holdRef;
}

void ProtocolEditor::setSweepsNum(int sweepsNum) {
    sweeps->setValue(sweepsNum);
}

int ProtocolEditor::getSweepsNum() const {
    return sweeps->value();
}

QSpinBox* ProtocolEditor::getSweepsNumEdit() const {
    return sweeps;
}

int ProtocolEditor::getSamplingRateIndex() const {
    return rangeIndex(samplingRate, true);
}

QComboBox* ProtocolEditor::getSamplingRateEdit() const {
    return samplingRate;
}

ProtocolItemDropList* ProtocolEditor::getItemsList() const {
    return itemsList;
}

ProtocolItemDropList* ProtocolEditor::getCtrlList() const {
    return ctrlList;
}

AnalysisProtocolItemDropList* ProtocolEditor::getAnalysisList() const {
    return analysisList;
}
