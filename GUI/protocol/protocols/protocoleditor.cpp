/*
 * Builds the modal editor for one protocol: a palette and protocol-wide controls in the library
 * column, then protocol-item, control-item and analysis lists, with a preview below. The
 * constructor makes only the sweeps and sampling-rate rows and the buttons. buildClampPart must
 * follow to add the hold controls, range combos, control and analysis lists and preview;
 * buildItemsColumn and setItemsList then add the items list. Every edit ends in onUpdateProtocol,
 * which redraws this preview and, when this protocol owns it, the shared panel's. The palette is
 * filled on first show or first getPalette.
 */
#include "protocoleditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

#include "commlib.h"
#include "editorcombos.h"
#include "editorpalette.h"
#include "protocolitemdraglist.h"
#include "protocolitemctrlmanager.h"
#include "protocolitemdroplist.h"
#include "protocolpreview.h"
#include "protocolwidget.h"
#include "steppedspinbox.h"

namespace {

// Rows of the protocol-wide grid: the hold rows come from buildClampPart, sweeps and sampling rate
// from the constructor, the ranges only when the device has them.
enum WideControlsRow {
    HoldRow = 0,
    HoldRefRow = 1,
    SweepsRow = 2,
    CurrentRangeRow = 3,
    VoltageRangeRow = 4,
    SamplingRateRow = 5
};

// Upper bound of the sweeps spin box; the lower bound is 1.
constexpr int MaxSweeps = 100;
// Width given to the device library's formatters for each combo entry.
constexpr int EntryChars = 8;

// With startsWithNone, "None" comes first, so three ranges give four entries and device range i
// sits at entry i+1.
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
    setWindowFlags(Qt::WindowTitleHint);
    setWindowTitle(name + QStringLiteral(" editor"));
    setModal(true);
    // Set before any column is added: sectionTitle applies this font to every title label.
    sectionFont.setPointSize(12);

    mainLayout->addLayout(columnsLayout);
    // -1 appends; buildItemsColumn later inserts at 1, right after this column.
    QVBoxLayout* libraryColumn = addColumn(QStringLiteral("Library"), -1);
    palette = new ProtocolItemDragList;
    libraryColumn->addWidget(palette);
    libraryColumn->addWidget(sectionTitle(QStringLiteral("Protocol wide controls")));
    libraryColumn->addLayout(wideControlsGrid);

    sweepsLabel = new QLabel(QStringLiteral("Sweeps"));
    sweeps = new QSpinBox;
    sweeps->setRange(1, MaxSweeps);
    sweeps->setValue(1);
    wideControlsGrid->addWidget(sweepsLabel, SweepsRow, 0, Qt::AlignRight);
    wideControlsGrid->addWidget(sweeps, SweepsRow, 1);

    std::vector<dvkCommLib::Measurement> rates;
    // An empty list offers nothing to choose: no combo, as without a device.
    if (lib != nullptr && lib->getSamplingRates(rates) == dvkCommLib::Success && !rates.empty()) {
        QStringList entries{QStringLiteral("None")};
        for (const dvkCommLib::Measurement& rate : rates) {
            entries << QString::fromStdString(dvkCommLib::formatMeasurement(rate, EntryChars));
        }
        // The leading "None" is why getSamplingRateIndex subtracts one: "None" gives -1, the first
        // device rate 0.
        samplingRate = addComboRow(SamplingRateRow, QStringLiteral("Set sampling rate"), entries, true);
    }

    addButtonRow();
    setGeometry(100, 100, 900, 700);
}

ProtocolEditor::~ProtocolEditor() {
    // The lists' items reach the control manager while they go, so it goes after them.
    delete palette;
    delete itemsList;
    delete ctrlList;
    delete analysisList;
    delete ctrlManager;
    delete preview;
}

QLabel* ProtocolEditor::sectionTitle(const QString& title) const {
    auto* label = new QLabel(title);
    label->setFont(sectionFont);
    return label;
}

QVBoxLayout* ProtocolEditor::addColumn(const QString& title, int position) {
    auto* column = new QVBoxLayout;
    column->addWidget(sectionTitle(title));
    columnsLayout->insertLayout(position, column);
    return column;
}

QComboBox* ProtocolEditor::addComboRow(int row, const QString& label, const QStringList& entries,
                                       bool startsWithNone) {
    auto* combo = new QComboBox;
    combo->addItems(entries);
    auto* title = new QLabel(label);
    wideControlsGrid->addWidget(title, row, 0, Qt::AlignRight);
    wideControlsGrid->addWidget(combo, row, 1);
    // A combo offering no choice is hidden with its title but stays in the grid and is still
    // returned and read.
    if (!comboOffersChoice(combo->count(), startsWithNone)) {
        title->hide();
        combo->hide();
    }
    return combo;
}

void ProtocolEditor::addButtonRow() {
    auto* buttons = new QHBoxLayout;
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    buttons->addWidget(spacer);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    mainLayout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The preview is redrawn before the owner reads the accepted protocol.
    connect(ok, &QPushButton::clicked, this, &ProtocolEditor::onUpdateProtocol);
    // Qt calls these slots in connection order, which is what puts accept after the redraw.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// `lib` must be non-null here: every device query below uses it directly.
void ProtocolEditor::buildClampPart(const ClampSpec& spec) {
    clampingModality = spec.modality;
    unit = QString::fromLatin1(spec.unit);
    const bool voltageClamp = spec.modality == 0;

    // Only the groups are worked out here; fillPaletteOnce builds the palette items later.
    pendingPalette = paletteGroups(spec.modality, paletteCapabilities(lib));

    hold = new SteppedSpinBox;
    holdRef = new QCheckBox;
    wideControlsGrid->addWidget(new QLabel(QString::fromLatin1(spec.holdLabel)), HoldRow, 0, Qt::AlignRight);
    wideControlsGrid->addWidget(hold, HoldRow, 1);
    wideControlsGrid->addWidget(new QLabel(QString::fromLatin1(spec.holdLabel) + QStringLiteral(" referenced")),
                                HoldRefRow, 0, Qt::AlignRight);
    wideControlsGrid->addWidget(holdRef, HoldRefRow, 1);

    // A device that offers no range of a kind gets no combo for it.
    std::vector<dvkCommLib::RangedMeasurement_t> ranges;
    if ((voltageClamp ? lib->getVCCurrentRanges(ranges) : lib->getCCCurrentRanges(ranges)) == dvkCommLib::Success &&
        !ranges.empty()) {
        // The spec says whether each combo starts with "None"; rangeIndex undoes that offset when
        // the index is read.
        currentRange = addComboRow(CurrentRangeRow, QStringLiteral("Set current range"),
                                   rangeEntries(ranges, spec.currentRangeNone), spec.currentRangeNone);
    }
    // Emptied so that the voltage query starts from an empty vector.
    ranges.clear();
    if ((voltageClamp ? lib->getVCVoltageRanges(ranges) : lib->getCCVoltageRanges(ranges)) == dvkCommLib::Success &&
        !ranges.empty()) {
        voltageRange = addComboRow(VoltageRangeRow, QStringLiteral("Set voltage range"),
                                   rangeEntries(ranges, spec.voltageRangeNone), spec.voltageRangeNone);
    }
    // The stimulus combo is the voltage-range one in voltage clamp and the current-range one
    // otherwise; a missing or hidden combo gets no connection.
    QComboBox* stimulus = stimulusCombo();
    if (stimulus != nullptr && !stimulus->isHidden()) {
        connect(stimulus, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ProtocolEditor::onStimulusRangeSelected);
    }
    setHoldingRange();
    hold->setValue(0.0);

    QVBoxLayout* ctrlColumn = addColumn(QStringLiteral("Control items"), -1);
    ctrlList = new CtrlProtocolItemDropList(lib, hold, spec.modality);
    // The manager is built on ctrlList and handed back to it; setItemsList later gives the same
    // manager to the items list.
    ctrlManager = new ProtocolItemCtrlManager(ctrlList);
    ctrlList->setCtrlManager(ctrlManager);
    ctrlColumn->addWidget(ctrlList);

    QVBoxLayout* analysisColumn = addColumn(QStringLiteral("Analysis"), -1);
    analysisList = new AnalysisProtocolItemDropList(lib, hold, spec.modality);
    analysisColumn->addWidget(analysisList);

    // Analysis changes go straight to the protocol, not through this editor's redraw.
    connect(analysisList, &ProtocolItemDropList::analysisChanged, protocol, &ProtocolWidget::onCheckAnalysisValid);
    // Hold changes go to the items list before the redraw, through onUpdateHold.
    connect(hold, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ProtocolEditor::onUpdateHold);
    connect(holdRef, &QCheckBox::stateChanged, this, &ProtocolEditor::onUpdateHoldRef);
    connect(sweeps, QOverload<int>::of(&QSpinBox::valueChanged), this, &ProtocolEditor::onUpdateProtocol);
    connect(ctrlList, &ProtocolItemDropList::updateProtocol, this, &ProtocolEditor::onUpdateCtrlItem);

    // Index 0 whatever the stimulus combo shows; with no stimulus combo, stimulusRange gives the
    // default range.
    hold->setRangedMeasurement(stimulusRange(0), SteppedSpinBox::RangeMinMax);

    // The preview measures time in ms.
    dvkCommLib::RangedMeasurement_t timeRange;
    timeRange.unit = "s";
    (void)lib->getTimeProtocolRange(timeRange); // unanswered: the empty default range
    timeRange.convertValue(dvkCommLib::UnitPfxNone - 1);
    preview = new ProtocolPreview(lib, timeRange, stimulusRange(0), QStringLiteral("Protocol Preview"));
    preview->setProtocol(protocol);
    preview->setAnalysisPidl(analysisList);
    mainLayout->addWidget(preview);
    mainLayout->setStretch(0, 2);
    mainLayout->setStretch(1, 1);
}

void ProtocolEditor::buildItemsColumn(const QString& title) {
    // Inserted at 1, right after the library column, ahead of any column buildClampPart appended.
    itemsColumn = addColumn(title, 1);
}

// Needs buildClampPart and buildItemsColumn first, for ctrlManager and itemsColumn.
void ProtocolEditor::setItemsList(ProtocolItemDropList* list) {
    itemsList = list;
    itemsList->setCtrlManager(ctrlManager);
    itemsColumn->addWidget(itemsList);
    connect(itemsList, &ProtocolItemDropList::updateProtocol, this, &ProtocolEditor::onUpdateProtocol);
}

QComboBox* ProtocolEditor::stimulusCombo() const {
    return clampingModality == 0 ? voltageRange : currentRange;
}

dvkCommLib::RangedMeasurement_t ProtocolEditor::stimulusRange(int index) const {
    dvkCommLib::RangedMeasurement_t range;
    const QComboBox* combo = stimulusCombo();
    // The device library trusts the index: ask only for one its list holds.
    if (combo == nullptr || index < 0 || index >= combo->count()) {
        return range;
    }
    // Unanswered, the range stays the empty default.
    if (clampingModality == 0) {
        (void)lib->getVoltageProtocolRange(static_cast<unsigned int>(index), range);
    } else {
        (void)lib->getCurrentProtocolRange(static_cast<unsigned int>(index), range);
    }
    return range;
}

void ProtocolEditor::applyHoldingRange(int index) {
    hold->setRangedMeasurement(stimulusRange(index), SteppedSpinBox::RangeMinMax);
}

// One range goes to the hold edit, this preview, the shared panel's preview, the items list and
// the control list; ctrlList must already exist.
void ProtocolEditor::applyStimulusRange(int index) {
    dvkCommLib::RangedMeasurement_t range = stimulusRange(index);
    hold->setRangedMeasurement(range, SteppedSpinBox::RangeMinMax);
    if (preview != nullptr) {
        preview->setStimulusRange(range);
    }
    if (ProtocolPreview* panelPreview = protocol != nullptr ? protocol->getProtocolPreview() : nullptr) {
        panelPreview->setStimulusRange(range);
    }
    if (itemsList != nullptr) {
        itemsList->setStimulusRange(range);
    }
    ctrlList->setStimulusRange(range);
}

// With a leading "None", combo index 0 maps to -1 and index 3 to device index 2; a missing combo
// gives -1.
int ProtocolEditor::rangeIndex(const QComboBox* combo, bool startsWithNone) {
    if (combo == nullptr) {
        return -1;
    }
    return startsWithNone ? combo->currentIndex() - 1 : combo->currentIndex();
}

QVector<ProtocolDropItem*>* ProtocolEditor::getDropItems() {
    // Needs setItemsList to have run.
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
    // Casts every int from NoiseReport to ApStatistics; each type must be both requested and
    // valid, or neither, so a valid type nobody requested also fails.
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
    // Kept even without a preview, so isTooManyTriggersWarningOn answers before buildClampPart.
    tooManyTriggersWarning = on;
    if (preview != nullptr) {
        preview->setTooManyTriggersWarning(on);
    }
}

void ProtocolEditor::setHoldingDelta(dvkCommLib::Measurement& delta) {
    if (preview != nullptr) {
        preview->setHoldingDelta(delta);
    }
    // Redraws even without a preview, so the shared panel follows too.
    onUpdateProtocol();
}

void ProtocolEditor::onUpdateProtocol() {
    if (preview != nullptr) {
        preview->updateView();
    }
    // The shared panel follows when it shows this protocol. Names may repeat across the two
    // lists, so the panel's owner is compared, not its name.
    QString panelName;
    // panelName is filled but unused: ownership alone decides whether the panel redraws.
    if (protocol != nullptr && protocol->isPropertyDialogOpened(panelName) && protocol->ownsPropertyDialog()) {
        if (ProtocolPreview* panelPreview = protocol->getProtocolPreview()) {
            panelPreview->setProtocol(protocol);
            panelPreview->updateView();
        }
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
    // Receives the raw combo index, a leading "None" included.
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
    // -1 for "None" or no combo, otherwise the index into the device's rate list.
    return rangeIndex(samplingRate, true);
}

QComboBox* ProtocolEditor::getSamplingRateEdit() const {
    return samplingRate;
}

ProtocolItemDragList* ProtocolEditor::getPalette() const {
    // Const yet able to fill the palette: the first call empties pendingPalette, and later calls
    // do nothing.
    fillPaletteOnce();
    return palette;
}

void ProtocolEditor::fillPaletteOnce() const {
    // An empty pending list means the palette is filled already or has nothing to hold.
    if (pendingPalette.isEmpty()) {
        return;
    }
    fillPalette(palette, pendingPalette);
    pendingPalette.clear();
}

void ProtocolEditor::setVisible(bool visible) {
    if (visible) {
        // Filled before QDialog shows the window, so the palette is complete when first seen.
        fillPaletteOnce();
    }
    QDialog::setVisible(visible);
}

void ProtocolEditor::setUnansweredText(std::function<QString()> text) {
    unanswered = std::move(text);
}

QString ProtocolEditor::unansweredText() const {
    // An unset function gives an empty string.
    return unanswered ? unanswered() : QString();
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
