/*
 * Builds the property panel shared by every protocol item and fills in the item's device ranges.
 * The constructor builds the panel and then the ranges, so both are ready before a kind's
 * constructor adds its own rows. The panel's OK, Cancel and DELETE buttons call the virtual accept
 * and reject slots, so each kind's overrides run. Parameter rows are laid into the panel's grid
 * and kept in a list that the item owns and deletes.
 */
#include "protocoldropitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "commlib.h"
#include "protocoldropitemdoubleparam.h"
#include "protocolitemranges.h"

// The row text starts as "Drop" and `type` becomes the list item's type. Control and consumer
// types start as none until a kind sets them.
ProtocolDropItem::ProtocolDropItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                   int clamp, int type)
    : QObject(nullptr),
      QListWidgetItem(QStringLiteral("Drop"), nullptr, type),
      commLib(lib),
      propertyDialog(nullptr),
      propertyGrid(nullptr),
      descriptionLabel(nullptr),
      stimulusCtrlType(ProtocolItemCtrlVoltage),
      visibleData(true),
      visibleDataBox(nullptr),
      ctrlManager(ctrlManager),
      holding(holding),
      itemCtrlType(ProtocolItemCtrlNone),
      consumerType(ProtocolConsumerNone) {
    // Runs before any derived constructor body, so kinds can rely on `propertyGrid`,
    // `stimulusRange`, `timeRange` and `frequencyRange`.
    buildPropertyPanel();
    takeDeviceRanges(clamp);
}

ProtocolDropItem::~ProtocolDropItem() {
    // The panel takes its widgets, the parameters' labels and edits among them, with it.
    delete propertyDialog;
    for (ProtocolDropItemParam* param : params) {
        delete param;
    }
    params.clear();
}

void ProtocolDropItem::buildPropertyPanel() {
    propertyDialog = new QDialog;
    propertyDialog->setWindowFlags(Qt::WindowTitleHint);
    propertyDialog->setWindowTitle(QStringLiteral("Property panel"));

    auto* outer = new QVBoxLayout(propertyDialog);
    // A fixed size constraint makes the panel take the size of its contents, so it grows or
    // shrinks as rows are added or hidden.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    propertyGrid = new QGridLayout;
    outer->addLayout(propertyGrid);

    descriptionLabel = new QLabel(QStringLiteral("Add protocol item"));
    // A column span of -1 stretches the label to the grid's right edge, however many columns the
    // kinds add.
    propertyGrid->addWidget(descriptionLabel, DescriptionRow, 0, 1, -1);
    descriptionLabel->hide();

    visibleData = true;
    visibleDataBox = new QCheckBox(QStringLiteral("Receive Data"));
    visibleDataBox->setChecked(visibleData);
    propertyGrid->addWidget(visibleDataBox, ReceiveDataRow, 0, 1, -1);

    auto* buttons = new QHBoxLayout;
    auto* okButton = new QPushButton(QStringLiteral("OK"));
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"));
    auto* deleteButton = new QPushButton(QStringLiteral("DELETE"));
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(deleteButton);
    outer->addLayout(buttons);

    // Pointers to virtual slots: the kinds' overrides run.
    connect(okButton, &QPushButton::clicked, this, &ProtocolDropItem::onAcceptPropertyDialog);
    // As the default button, OK is pressed by Enter in any edit.
    okButton->setDefault(true);
    connect(cancelButton, &QPushButton::clicked, this, &ProtocolDropItem::onRejectPropertyDialog);
    // DELETE first accepts the pending edits, which rebuilds the text, emits updateItem and closes
    // the panel. It then asks for the item's removal.
    connect(deleteButton, &QPushButton::clicked, this, [this]() {
        onAcceptPropertyDialog();
        emit protocolDropItemDeleteRequest(this);
    });

    propertyDialog->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

// A nonzero `clamp` selects current: the letter "I", the word "Current" and the current control
// type. Zero selects voltage.
void ProtocolDropItem::takeDeviceRanges(int clamp) {
    if (clamp != 0) {
        unitLetter = QStringLiteral("I");
        quantity = QStringLiteral("Current");
        stimulusCtrlType = ProtocolItemCtrlCurrent;
    } else {
        unitLetter = QStringLiteral("V");
        quantity = QStringLiteral("Voltage");
        stimulusCtrlType = ProtocolItemCtrlVoltage;
    }
    // A query that fails (nothing connected) leaves the default range; the section list hands
    // the protocol's own stimulus range over later.
    if (commLib != nullptr) {
        if (clamp != 0) {
            (void)commLib->getCurrentProtocolRange(0, stimulusRange);
        } else {
            (void)commLib->getVoltageProtocolRange(0, stimulusRange);
        }
        (void)commLib->getTimeProtocolRange(timeRange);
        (void)commLib->getFrequencyProtocolRange(frequencyRange);
    }
    // The time and frequency ranges are re-expressed in the protocol prefixes whether or not the
    // query succeeded. The stimulus range is left in the prefix it came in.
    timeRange = rangeInPrefix(timeRange, ProtocolTimePrefix);
    frequencyRange = rangeInPrefix(frequencyRange, ProtocolFrequencyPrefix);
}

bool ProtocolDropItem::hasVisibleData() const {
    return visibleData;
}

ProtocolItemCtrlTypes_t ProtocolDropItem::getItemCtrlType() const {
    return itemCtrlType;
}

ProtocolConsumerType_t ProtocolDropItem::getConsumerType() const {
    return consumerType;
}

void ProtocolDropItem::onAcceptPropertyDialog() {
    onSetString();
    emit updateItem();
    if (propertyDialog->isVisible()) {
        propertyDialog->accept();
    }
}

void ProtocolDropItem::onRejectPropertyDialog() {
    if (propertyDialog->isVisible()) {
        propertyDialog->reject();
    }
}

void ProtocolDropItem::addParamRow(ProtocolDropItemParam* param, QWidget* edit, int row) {
    propertyGrid->addWidget(param->getNameWidget(), row, 0, Qt::AlignRight);
    propertyGrid->addWidget(edit, row, 1);
    propertyGrid->addWidget(param->getUnitWidget(), row, 2);
    propertyGrid->addWidget(param->getCtrlWidget(), row, 3, 1, 2);
    // Listing the parameter here is what makes the destructor delete it.
    params.append(param);
}

ProtocolDropItemDoubleParam* ProtocolDropItem::addRealParamRow(int row, const QString& name, double value,
                                                              const dvkCommLib::RangedMeasurement_t& range,
                                                              SteppedSpinBox::RangeType_t rangeType,
                                                              ProtocolItemCtrlTypes_t kind) {
    auto* edit = new SteppedSpinBox;
    edit->setRangedMeasurement(range, rangeType);
    // The unit label is built from the same range as the edit, so its prefix matches the numbers
    // shown.
    auto* param = new ProtocolDropItemDoubleParam(ctrlManager, kind, value, name, edit, rangeUnitText(range));
    // A linked control's pushed value reaches onSetString through the parameter's setWidgetString,
    // so the row text follows it.
    connect(param, &ProtocolDropItemParam::setWidgetString, this, &ProtocolDropItem::onSetString);
    addParamRow(param, edit, row);
    return param;
}

void ProtocolDropItem::disableReceiveData() {
    // With `visibleData` false, hasVisibleData answers false.
    visibleData = false;
    visibleDataBox->hide();
    visibleDataBox->setEnabled(false);
}

QString ProtocolDropItem::rangeUnitText(const dvkCommLib::RangedMeasurement_t& range) {
    // A prefix outside 0 to UnitPfxNum - 1 would index past `unitPrefixes`, so only the bare unit
    // is returned. A prefix index k inside that span gives `unitPrefixes[k]` followed by the unit.
    if (range.prefix < 0 || range.prefix >= dvkCommLib::UnitPfxNum) {
        return QString::fromStdString(range.unit);
    }
    return QString::fromStdString(dvkCommLib::unitPrefixes[static_cast<size_t>(range.prefix)] + range.unit);
}
