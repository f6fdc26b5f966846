/*
 * Implements a control row: a named value, either a natural number or a ranged measurement, edited
 * in the property panel and shown as "name: value". A per-kind table chooses the clamp, icon,
 * default name, default value, measurement range and panel texts. Per-kind counters number the
 * default names. The panel's OK button is rewired so that a name check runs before accepting.
 * Accepting copies the edits into the stored name and value, rejecting copies the stored ones back
 * into the edits, and Kryl import and export carry the name and then the value.
 */
#include "protocoldropcontrolitem.h"

#include <QBrush>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "errormanager.h"
#include "krylmanager.h"
#include "protocolctrlnamerule.h"
#include "protocolitemctrlmanager.h"
#include "protocolitemkinds.h"
#include "sharedicon.h"
#include "steppedspinbox.h"

namespace {

// Chooses the measurement range of the value edit; NaturalNumber uses a plain integer spin box,
// and the other kinds use a SteppedSpinBox.
enum class ControlRange_t { Stimulus, Time, Frequency, NaturalNumber };

// One table row per control kind, indexed by the kind's enum value.
struct ControlKind_t {
    int paletteId;
    int clamp;
    const char* defaultName; // %1: the kind's counter
    double defaultValue;
    ControlRange_t range;
    SteppedSpinBox::RangeType_t rangeType;
    const char* title;
    const char* description;
};

// Indexed by ProtocolItemCtrlTypes_t 0 to 4.
const ControlKind_t controlKinds[] = {
    {PaletteVoltageControl, 0, "voltage ctrl%1", 100.0, ControlRange_t::Stimulus, SteppedSpinBox::RangeSymmetric,
     "Voltage control property panel", "Adds a control for voltage values in main protocol view"},
    {PaletteCurrentControl, 2, "current ctrl%1", 1.0, ControlRange_t::Stimulus, SteppedSpinBox::RangeSymmetric,
     "Current control property panel", "Adds a control for current values in main protocol view"},
    {PaletteTimeControl, 0, "time ctrl%1", 100.0, ControlRange_t::Time, SteppedSpinBox::RangeSymmetric,
     "Time control property panel", "Adds a control for time values in main protocol view"},
    {PaletteFrequencyControl, 0, "frequency ctrl%1", 10.0, ControlRange_t::Frequency, SteppedSpinBox::RangeMinMax,
     "Frequency control property panel", "Adds a control for frequency values in main protocol view"},
    {PaletteNaturalNumControl, 0, "num ctrl%1", 1.0, ControlRange_t::NaturalNumber, SteppedSpinBox::RangeMinMax,
     "Natural number control property panel", "Adds a control for natural numbers in main protocol view"},
};

// Inclusive limits of the integer spin box, so a natural-number control holds 1 to 100.
constexpr int NaturalNumMin = 1;
constexpr int NaturalNumMax = 100;
// Row of the name label, name edit, value edit and unit label, which occupy columns 0, 1 to 2, 3
// and 4.
constexpr int NameRow = 2;

// Default-name numbers of the run, one per kind, shared by every protocol editor. A control
// read from a file gives its number back; a deleted one does not.
int defaultNameCounters[5] = {0, 0, 0, 0, 0};

// The cast depends on the kinds running from 0 to 4 in table order.
const ControlKind_t& controlKind(ProtocolItemCtrlTypes_t kind) {
    return controlKinds[static_cast<int>(kind)];
}

} // namespace

ProtocolDropControlItem::ProtocolDropControlItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                                 double holding, int typeId, ProtocolItemCtrlTypes_t kind)
    : ProtocolDropItem(lib, ctrlManager, holding, controlKind(kind).clamp, typeId),
      intValue(0),
      doubleValue(0.0),
      nameEdit(nullptr),
      intEdit(nullptr),
      doubleEdit(nullptr),
      unitLabel(nullptr) {
    const ControlKind_t& look = controlKind(kind);
    setBackground(QBrush(protocolGroupColour(ProtocolItemGroup_t::Control)));
    // Gives column 3, which holds the value edit, the most room, and the unit column the least.
    const int stretches[] = {2, 2, 2, 3, 1};
    for (int column = 0; column < 5; ++column) {
        propertyGrid->setColumnStretch(column, stretches[column]);
    }
    disableReceiveData();

    const ProtocolItemKind_t* table = protocolItemKind(look.paletteId);
    setIcon(table != nullptr ? sharedIcon(QString::fromLatin1(table->icon)) : QIcon());
    setText(QString());
    propertyDialog->setWindowTitle(QString::fromLatin1(look.title));
    itemCtrlType = kind;
    descriptionLabel->setText(QString::fromLatin1(look.description));
    descriptionLabel->show();

    int& counter = defaultNameCounters[static_cast<int>(kind)];
    // The counter is read before it is incremented: the first voltage control is "voltage ctrl0"
    // and the next one is "voltage ctrl1".
    name = QString::fromLatin1(look.defaultName).arg(counter, 0, 10);
    counter++;

    // buildValueRow must run before onSetString, which picks the number format by whether intEdit
    // exists; it also creates the name edit that onOkClicked reads.
    buildValueRow();
    checkNamesOnOk();
    onSetString();
}

// Only the panel's OK judges the name: names read from files, and accepts that do not come
// from the user's OK, keep what they are given.
void ProtocolDropControlItem::checkNamesOnOk() {
    // Finds the panel's OK buttons by text and drops only the clicked connections whose receiver
    // is this item, so a click reaches the item only through the name check.
    for (QPushButton* button : propertyDialog->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("OK")) {
            disconnect(button, &QPushButton::clicked, this, nullptr);
            connect(button, &QPushButton::clicked, this, &ProtocolDropControlItem::onOkClicked);
        }
    }
}

void ProtocolDropControlItem::onOkClicked() {
    // An empty string means the name is acceptable. With no manager, no list of other controls is
    // passed.
    const QString problem = protocolCtrlNameProblem(nameEdit->text(),
                                                    ctrlManager != nullptr ? ctrlManager->getCtrlItems() : nullptr,
                                                    this);
    if (!problem.isEmpty()) {
        ErrorManager(problem, QStringLiteral("Choose a name that no other control has, that is not empty or \"0\" "
                                             "and does not begin with \"- \""));
        // Returns without accepting, so neither the name nor the value is applied.
        return;
    }
    onAcceptPropertyDialog();
}

void ProtocolDropControlItem::buildValueRow() {
    const ControlKind_t& look = controlKind(itemCtrlType);
    nameEdit = new QLineEdit(name);
    unitLabel = new QLabel;
    QWidget* edit = nullptr;
    if (look.range == ControlRange_t::NaturalNumber) {
        // The default value 1.0 becomes 1, which lies inside the spin box's range.
        intValue = static_cast<int>(look.defaultValue);
        intEdit = new QSpinBox;
        intEdit->setRange(NaturalNumMin, NaturalNumMax);
        intEdit->setValue(intValue);
        connect(intEdit, QOverload<int>::of(&QSpinBox::valueChanged), this,
                QOverload<int>::of(&ProtocolDropControlItem::valueChanged));
        edit = intEdit;
    } else {
        // Stimulus kinds use stimulusRange, Time kinds use timeRange, and the rest use
        // frequencyRange.
        const dvkCommLib::RangedMeasurement_t& range = look.range == ControlRange_t::Stimulus ? stimulusRange
                                                       : look.range == ControlRange_t::Time   ? timeRange
                                                                                              : frequencyRange;
        doubleValue = look.defaultValue;
        doubleEdit = new SteppedSpinBox;
        doubleEdit->setRangedMeasurement(range, look.rangeType);
        doubleEdit->setValue(doubleValue);
        unitLabel->setText(rangeUnitText(range));
        // Edits are forwarded to the item's valueChanged as they happen, before any accept.
        connect(doubleEdit, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                QOverload<double>::of(&ProtocolDropControlItem::valueChanged));
        edit = doubleEdit;
    }
    propertyGrid->addWidget(new QLabel(QStringLiteral("Name")), NameRow, 0, Qt::AlignRight);
    propertyGrid->addWidget(nameEdit, NameRow, 1, 1, 2);
    propertyGrid->addWidget(edit, NameRow, 3);
    propertyGrid->addWidget(unitLabel, NameRow, 4);
}

bool ProtocolDropControlItem::importKryl(KrylManager* manager, QString tag, KrylStatus_t& status) {
    // The section list has just built this item and counted it; a control read from a file
    // keeps its stored name, so its number goes back.
    defaultNameCounters[static_cast<int>(itemCtrlType)]--;

    if (!manager->getNext(QStringLiteral("name"), KrylItemKeyDepth, tag, status)) {
        return krylFormatFailed(status);
    }
    // The name is stored as read; only the panel's OK runs the name check.
    const QString readName = manager->getString(QStringLiteral("name"), KrylItemKeyDepth, status);
    if (status != KrylOk) {
        return krylFormatFailed(status);
    }
    name = readName;
    nameEdit->setText(name);
    // A missing value key and an unreadable value both fail the item.
    if (!manager->getNext(QStringLiteral("value"), KrylItemKeyDepth, tag, status) || !readValue(manager, status)) {
        return krylFormatFailed(status);
    }
    // The accept takes the value back from the edit: values beyond its range are stored clamped.
    onAcceptPropertyDialog();
    return true;
}

// A value that cannot be read is refused, never stored as -1 and applied to a cell.
bool ProtocolDropControlItem::readValue(KrylManager* manager, KrylStatus_t& status) {
    // Only the edit that exists decides whether an int or a double is read, which matches what
    // exportKryl wrote.
    if (intEdit != nullptr) {
        const int value = manager->getInt(QStringLiteral("value"), KrylItemKeyDepth, status);
        if (status != KrylOk) {
            return false;
        }
        intValue = value;
        intEdit->setValue(value);
    } else {
        const double value = manager->getDouble(QStringLiteral("value"), KrylItemKeyDepth, status);
        if (status != KrylOk) {
            return false;
        }
        doubleValue = value;
        doubleEdit->setValue(value);
    }
    return true;
}

bool ProtocolDropControlItem::exportKryl(KrylManager* manager, KrylStatus_t& status) {
    // Writes the name, then the value as an int or a double according to which edit exists;
    // importKryl reads them back in the same order.
    manager->addStringValue(QStringLiteral("name"), KrylItemKeyDepth, name);
    if (intEdit != nullptr) {
        manager->addIntValue(QStringLiteral("value"), KrylItemKeyDepth, intEdit->value());
    } else {
        manager->addDoubleValue(QStringLiteral("value"), KrylItemKeyDepth, doubleEdit->value());
    }
    status = KrylValuesWritten;
    return true;
}

void ProtocolDropControlItem::openPropertyDialog() {
    propertyDialog->exec();
}

QString ProtocolDropControlItem::getName() {
    return name;
}

void ProtocolDropControlItem::setStimulusRange(dvkCommLib::RangedMeasurement_t& range) {
    // Time, frequency and natural-number controls keep their ranges, and only stimulus controls
    // follow this call.
    if (controlKind(itemCtrlType).range != ControlRange_t::Stimulus) {
        return;
    }
    stimulusRange = range;
    // The new range is applied symmetric, as in the stimulus rows of the kind table, and the
    // accept then reads the value back from the edit.
    doubleEdit->setRangedMeasurement(stimulusRange, SteppedSpinBox::RangeSymmetric);
    unitLabel->setText(rangeUnitText(stimulusRange));
    onAcceptPropertyDialog();
}

int ProtocolDropControlItem::getIntValue() const {
    return intValue;
}

double ProtocolDropControlItem::getDoubleValue() const {
    return doubleValue;
}

QSpinBox* ProtocolDropControlItem::getIntEdit() const {
    return intEdit;
}

SteppedSpinBox* ProtocolDropControlItem::getDoubleEdit() const {
    return doubleEdit;
}

QString ProtocolDropControlItem::getUnit() const {
    return unitLabel->text();
}

void ProtocolDropControlItem::onSetString() {
    // The double is formatted with arg's defaults, so the default voltage control shows "voltage
    // ctrl0: 100".
    const QString value = intEdit != nullptr ? QString::number(intValue) : QStringLiteral("%1").arg(doubleValue);
    setText(QStringLiteral("%1: %2").arg(name, value));
}

// The panel's OK has judged the name already (onOkClicked).
void ProtocolDropControlItem::onAcceptPropertyDialog() {
    // The fields are updated before the base accept, so anything it triggers reads the new name
    // and value.
    name = nameEdit->text();
    if (intEdit != nullptr) {
        intValue = intEdit->value();
    } else {
        doubleValue = doubleEdit->value();
    }
    ProtocolDropItem::onAcceptPropertyDialog();
}

void ProtocolDropControlItem::onRejectPropertyDialog() {
    // Puts the last accepted name and value back into the edits, undoing unaccepted changes made
    // in the panel.
    nameEdit->setText(name);
    if (intEdit != nullptr) {
        intEdit->setValue(intValue);
    } else {
        doubleEdit->setValue(doubleValue);
    }
    ProtocolDropItem::onRejectPropertyDialog();
}

// Control values do not depend on the holding level; it is only kept.
void ProtocolDropControlItem::onUpdateHold(double value) {
    holding = value;
}
