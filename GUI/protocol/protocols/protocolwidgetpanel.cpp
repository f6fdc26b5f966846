// The shared property panel as one protocol fills, applies and empties it.
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include "commlib.h"
#include "editorcombos.h"
#include "protocolctrldispatchers.h"
#include "protocoldropcontrolitem.h"
#include "protocoleditor.h"
#include "protocolitemdroplist.h"
#include "protocolnames.h"
#include "protocolpreview.h"
#include "protocolpropertydialog.h"
#include "protocolrow.h"
#include "protocolwidget.h"
#include "steppedspinbox.h"

namespace {

// Grid rows of the panel, from top to bottom; control-item rows start at FirstCtrlRow and take one
// row for each item that is shown.
enum PanelRow {
    NameRow = 0,
    HoldRow = 1,
    HoldRefRow = 2,
    SweepsRow = 3,
    CurrentRangeRow = 4,
    VoltageRangeRow = 5,
    SamplingRateRow = 6,
    FirstCtrlRow = 7
};

constexpr int MinValueWidth = 50;

// Makes a fresh combo box with the source's entries and selection; the copy is not tied to the
// source, so changes travel only through the connections the caller makes.
QComboBox* comboCopy(const QComboBox* source) {
    auto* copy = new QComboBox;
    copy->addItems(comboEntries(source));
    copy->setCurrentIndex(source->currentIndex());
    return copy;
}

// The range is set before the value because a new QSpinBox allows only 0 to 99, so a source value
// of 500 copied first would be clamped to 99.
QSpinBox* spinBoxCopy(const QSpinBox* source) {
    auto* copy = new QSpinBox;
    copy->setRange(source->minimum(), source->maximum());
    copy->setValue(source->value());
    return copy;
}

// Pairs an editor widget with its control item (none for the protocol-wide rows); the dispatcher
// is also what discardPanel later asks to put its original value back.
template <class Dispatcher, class Edit>
Dispatcher* newDispatcher(Edit* edit, ProtocolDropControlItem* item = nullptr) {
    auto* dispatcher = new Dispatcher;
    dispatcher->setCtrl(item);
    dispatcher->setEdit(edit);
    return dispatcher;
}

} // namespace

// The names are kept for onCheckNameAvailability, which keeps OK disabled while the typed name is
// one of them.
void ProtocolWidget::openPropertyDialog(QStringList names) {
    namesInUse = names;
    populatePropertyDialog();
}

// Lays one row into the grid: the title in column 0, the value in column 1 and the unit in column
// 2, appended to panelWidgets in that order. A unit label is added for any non-null string, even
// an empty one. Callers that hide a row without a unit therefore find its title at the
// second-to-last entry.
void ProtocolWidget::addPanelRow(int row, const QString& label, QWidget* value, const QString& unit) {
    auto* title = new QLabel(label);
    panelGrid->addWidget(title, row, 0, Qt::AlignRight);
    panelWidgets << title;
    if (value != nullptr) {
        value->setMinimumWidth(MinValueWidth);
        panelGrid->addWidget(value, row, 1);
        panelWidgets << value;
    }
    if (!unit.isNull()) {
        auto* unitLabel = new QLabel(unit);
        panelGrid->addWidget(unitLabel, row, 2);
        panelWidgets << unitLabel;
        // The holding unit label is kept so that onPanelRangeChanged can rewrite it when a new
        // stimulus range changes the box's prefix.
        if (row == HoldRow) {
            panelHoldUnit = unitLabel;
        }
    }
}

// Builds copies of the editor's widgets in the panel, each wired to a dispatcher for its editor
// widget and to onPropertyChanged. A second call while the panel is filled, or a protocol with no
// panel, does nothing. The editor is built first because every copy reads its source widget.
void ProtocolWidget::populatePropertyDialog() {
    if (panel == nullptr || panelFilled) {
        return;
    }
    ensureEditor();
    name = editor->getName();

    panelNameBox = new QLineEdit(name);
    auto* nameLabel = new QLabel(QStringLiteral("Protocol ID"));
    panelGrid->addWidget(nameLabel, NameRow, 0, Qt::AlignRight);
    panelNameBox->setMinimumWidth(MinValueWidth);
    // A column span of -1 stretches the name box to the grid's last column, over the unit column
    // that the other rows use.
    panelGrid->addWidget(panelNameBox, NameRow, 1, 1, -1);
    panelWidgets << nameLabel << panelNameBox;
    connect(panelNameBox, &QLineEdit::textChanged, this, &ProtocolWidget::onCheckNameAvailability);
    connect(panelNameBox, &QLineEdit::textChanged, this, &ProtocolWidget::onPropertyChanged);

    panelHold = new SteppedSpinBox;
    panelHold->copySettings(holdEdit);
    addPanelRow(HoldRow, holdLabel, panelHold, panelHold->getUnit());
    auto* holdDispatcher = newDispatcher<ProtocolDoubleSpinBoxCtrlDispatcher>(static_cast<QDoubleSpinBox*>(holdEdit));
    // The hold dispatcher must stay first in the list, because discardPanel restores it a second
    // time through dispatchers.first().
    dispatchers << holdDispatcher;
    connect(panelHold, QOverload<double>::of(&QDoubleSpinBox::valueChanged), holdDispatcher,
            &ProtocolDoubleSpinBoxCtrlDispatcher::onCtrlChanged);
    connect(panelHold, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ProtocolWidget::onPropertyChanged);

    auto* holdRef = new QCheckBox;
    holdRef->setChecked(holdRefEdit->isChecked());
    addPanelRow(HoldRefRow, holdLabel + QStringLiteral(" referenced"), holdRef);
    auto* holdRefDispatcher = newDispatcher<ProtocolCheckBoxCtrlDispatcher>(holdRefEdit);
    dispatchers << holdRefDispatcher;
    // clicked fires only on user clicks, so the state set above does not count as a change.
    connect(holdRef, &QCheckBox::clicked, holdRefDispatcher, &ProtocolCheckBoxCtrlDispatcher::onCtrlChanged);
    connect(holdRef, &QCheckBox::clicked, this, &ProtocolWidget::onPropertyChanged);

    QSpinBox* sweeps = spinBoxCopy(sweepsEdit);
    addPanelRow(SweepsRow, QStringLiteral("Sweeps"), sweeps);
    auto* sweepsDispatcher = newDispatcher<ProtocolSpinBoxCtrlDispatcher>(sweepsEdit);
    dispatchers << sweepsDispatcher;
    connect(sweeps, QOverload<int>::of(&QSpinBox::valueChanged), sweepsDispatcher,
            &ProtocolSpinBoxCtrlDispatcher::onCtrlChanged);
    connect(sweeps, QOverload<int>::of(&QSpinBox::valueChanged), this, &ProtocolWidget::onPropertyChanged);
    // Only episodic protocols show the sweeps row. The row stays in the grid with its title (the
    // second-to-last entry, since the row has no unit) and its box hidden.
    if (protocolType != ProtocolTypeEpisodic) {
        panelWidgets.at(panelWidgets.size() - 2)->hide();
        sweeps->hide();
    }

    // Range rows; each starts with "None" when it is not the range the protocol stimulates.
    struct RangeRow {
        QComboBox* edit;
        QComboBox*& copy;
        int row;
        const char* label;
        bool current;
    };
    const RangeRow ranges[] = {
        {currentRangeEdit, panelCurrentRange, CurrentRangeRow, "Set current range", true},
        {voltageRangeEdit, panelVoltageRange, VoltageRangeRow, "Set voltage range", false},
    };
    for (const RangeRow& range : ranges) {
        if (range.edit == nullptr) {
            continue;
        }
        range.copy = comboCopy(range.edit);
        addPanelRow(range.row, QString::fromLatin1(range.label), range.copy);
        // The range dispatcher is listed for discardPanel but not connected, because changes go
        // through onPanelRangeChanged, which also re-ranges the holding box.
        dispatchers << newDispatcher<ProtocolComboBoxCtrlDispatcher>(range.edit);
        const bool current = range.current;
        connect(range.copy, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, current](int index) { onPanelRangeChanged(current, index); });
        // The stimulated range is voltage when clampingModality is 0 and current otherwise; with
        // modality 0, for example, the current row gets false and the voltage row true.
        const bool stimulus = current == (clampingModality != 0);
        // A row is hidden when comboOffersChoice, given the entry count and whether the row is a
        // non-stimulus one, finds no choice.
        if (!comboOffersChoice(range.copy->count(), !stimulus)) {
            panelWidgets.at(panelWidgets.size() - 2)->hide();
            range.copy->hide();
        }
    }
    if (samplingRateEdit != nullptr) {
        QComboBox* rate = comboCopy(samplingRateEdit);
        addPanelRow(SamplingRateRow, QStringLiteral("Set sampling rate"), rate);
        auto* rateDispatcher = newDispatcher<ProtocolComboBoxCtrlDispatcher>(samplingRateEdit);
        dispatchers << rateDispatcher;
        connect(rate, QOverload<int>::of(&QComboBox::currentIndexChanged), rateDispatcher,
                &ProtocolComboBoxCtrlDispatcher::onCtrlChanged);
        connect(rate, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ProtocolWidget::onPropertyChanged);
    }

    // This must follow the range rows. Control items connect to the same range combos, and Qt
    // calls slots in connection order, so the editor's widgets are re-ranged before the items'
    // copies read their settings.
    addPanelCtrlRows();

    // The preview gets the stimulus range currently selected; if the library query fails, the
    // preview keeps its range as it was.
    QComboBox* stimulusEdit = clampingModality == 0 ? voltageRangeEdit : currentRangeEdit;
    if (stimulusEdit != nullptr && lib != nullptr) {
        dvkCommLib::RangedMeasurement_t range;
        const auto index = static_cast<unsigned int>(stimulusEdit->currentIndex());
        const dvkCommLib::ErrorCodes_t result = clampingModality == 0 ? lib->getVoltageProtocolRange(index, range)
                                                                      : lib->getCurrentProtocolRange(index, range);
        if (result == dvkCommLib::Success) {
            panel->getProtocolPreview()->setStimulusRange(range);
        }
    }

    // The buttons go into the button layout rather than the grid, so they are not in panelWidgets,
    // and clearPropertyDialog removes them on its own.
    panelOk = new QPushButton(QStringLiteral("OK"));
    panelCancel = new QPushButton(QStringLiteral("Cancel"));
    panelOk->setDefault(true);
    panelButtons->addWidget(panelOk);
    panelButtons->addWidget(panelCancel);
    connect(panelOk, &QPushButton::clicked, this, &ProtocolWidget::onAcceptPropertyDialog);
    connect(panelCancel, &QPushButton::clicked, this, &ProtocolWidget::onRejectPropertyDialog);

    panel->setOwner(this);
    panel->show();
    panelFilled = true;
    // The panel starts unchanged, so closing it without edits asks no question.
    panelChanged = false;
    editor->onUpdateProtocol();
}

// Adds one row for each editor control item, starting at FirstCtrlRow, and keeps a pointer to the
// editor's item list. Items of kind None get no row and use up no row number, so the rows stay
// contiguous.
void ProtocolWidget::addPanelCtrlRows() {
    panelCtrlItems = editor->getCtrlItems();
    int row = FirstCtrlRow;
    for (ProtocolDropControlItem* item : *panelCtrlItems) {
        const ProtocolItemCtrlTypes_t kind = item->getItemCtrlType();
        // Natural-number items get a plain spin-box copy with no link to a range.
        if (kind == ProtocolItemCtrlNaturalNum) {
            QSpinBox* copy = spinBoxCopy(item->getIntEdit());
            addPanelRow(row++, item->getName(), copy, item->getUnit());
            auto* dispatcher = newDispatcher<ProtocolSpinBoxCtrlDispatcher>(item->getIntEdit(), item);
            dispatchers << dispatcher;
            connect(copy, QOverload<int>::of(&QSpinBox::valueChanged), dispatcher,
                    &ProtocolSpinBoxCtrlDispatcher::onCtrlChanged);
            connect(copy, QOverload<int>::of(&QSpinBox::valueChanged), this, &ProtocolWidget::onPropertyChanged);
            continue;
        }
        if (kind == ProtocolItemCtrlNone) {
            qDebug() << "GUI/protocol/protocolwidget" << 369;
            continue;
        }
        auto* copy = new SteppedSpinBox;
        copy->copySettings(item->getDoubleEdit());
        addPanelRow(row++, item->getName(), copy, item->getUnit());
        // addPanelRow appended the unit label last, since a unit was given; the lambda below
        // relabels it.
        QLabel* unitLabel = static_cast<QLabel*>(panelWidgets.last());
        auto* dispatcher =
            newDispatcher<ProtocolDoubleSpinBoxCtrlDispatcher>(static_cast<QDoubleSpinBox*>(item->getDoubleEdit()), item);
        dispatchers << dispatcher;
        connect(copy, QOverload<double>::of(&QDoubleSpinBox::valueChanged), dispatcher,
                &ProtocolDoubleSpinBoxCtrlDispatcher::onCtrlChanged);
        connect(copy, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ProtocolWidget::onPropertyChanged);
        // A new range reaches the item first (the range handler is connected earlier); the
        // copy then takes the item's new settings.
        QComboBox* rangeCopy = kind == ProtocolItemCtrlVoltage   ? panelVoltageRange
                               : kind == ProtocolItemCtrlCurrent ? panelCurrentRange
                                                                 : nullptr;
        // Only voltage and current items follow a range combo, and only when that range row
        // exists. The copy is the connection's context, so the link ends when clearPropertyDialog
        // deletes it.
        if (rangeCopy != nullptr) {
            connect(rangeCopy, QOverload<int>::of(&QComboBox::currentIndexChanged), copy, [copy, item, unitLabel] {
                copy->copySettings(item->getDoubleEdit());
                unitLabel->setText(item->getUnit());
            });
        }
    }
}

// Mirrors a panel range choice into the editor's combo and marks the panel changed. Only the
// stimulus range goes further: with modality 1 and the current row, for example, the editor is
// told, and the holding box takes the new range's limits and unit. A non-stimulus range stops
// after the mirror.
void ProtocolWidget::onPanelRangeChanged(bool currentRange, int index) {
    QComboBox* edit = currentRange ? currentRangeEdit : voltageRangeEdit;
    edit->setCurrentIndex(index);
    panelChanged = true;
    const bool stimulus = currentRange == (clampingModality != 0);
    if (!stimulus) {
        return;
    }
    editor->onStimulusRangeSelected(index);
    dvkCommLib::RangedMeasurement_t range;
    const auto rangeIndex = static_cast<unsigned int>(index);
    const dvkCommLib::ErrorCodes_t result = currentRange ? lib->getCurrentProtocolRange(rangeIndex, range)
                                                         : lib->getVoltageProtocolRange(rangeIndex, range);
    // If the query fails, the holding box keeps its earlier range and unit.
    if (result != dvkCommLib::Success) {
        return;
    }
    panelHold->setRangedMeasurement(range, SteppedSpinBox::RangeMinMax);
    panelHoldUnit->setText(panelHold->getUnit());
}

// Deletes the grid widgets and the dispatchers at once and only then forgets the pointers into
// them; it does nothing unless the panel is filled.
void ProtocolWidget::clearPropertyDialog() {
    if (!panelFilled) {
        return;
    }
    for (QWidget* widget : panelWidgets) {
        panelGrid->removeWidget(widget);
        delete widget;
    }
    panelWidgets.clear();
    panelNameBox = nullptr;
    panelHold = nullptr;
    panelHoldUnit = nullptr;
    panelCurrentRange = nullptr;
    panelVoltageRange = nullptr;
    qDeleteAll(dispatchers);
    dispatchers.clear();
    panelCtrlItems = nullptr;
    // OK and Cancel may be the very buttons whose click brought us here.
    for (QPushButton* button : {panelOk, panelCancel}) {
        panelButtons->removeWidget(button);
        // Disconnecting keeps any later signal from a button waiting for deletion away from this
        // protocol's slots.
        disconnect(button, nullptr, this, nullptr);
        button->hide();
        button->deleteLater();
    }
    panelOk = nullptr;
    panelCancel = nullptr;
    panelFilled = false;
    panelChanged = false;
}

// Without a panel the name is cleared and the answer is false; otherwise the panel answers.
bool ProtocolWidget::isPropertyDialogOpened(QString& panelName) const {
    if (panel == nullptr) {
        panelName.clear();
        return false;
    }
    return panel->isOpened(panelName);
}

bool ProtocolWidget::ownsPropertyDialog() const {
    return panel != nullptr && panel->getOwner() == this;
}

ProtocolPreview* ProtocolWidget::getProtocolPreview() const {
    return panel != nullptr ? panel->getProtocolPreview() : nullptr;
}

// Only the owner may release the panel; the preview is detached and redrawn so that it shows no
// protocol.
void ProtocolWidget::releasePanel() {
    if (!ownsPropertyDialog()) {
        return;
    }
    panel->setOwner(nullptr);
    panel->hide();
    panel->getProtocolPreview()->setProtocol(nullptr);
    panel->getProtocolPreview()->updateView();
}

// The typed name is read before clearPropertyDialog deletes its box. The kept body is dropped
// because the panel's edits now live in the editor, which must write the body from now on.
// nameChanged carries the editor's old name, so it is emitted before setName.
void ProtocolWidget::onAcceptPropertyDialog() {
    if (!panelFilled) {
        return;
    }
    const QString newName = panelNameBox->text();
    dropKeptBody();
    emit nameChanged(editor->getName(), newName);
    editor->setName(newName);
    name = newName;
    setText(protocolRowText(name, shortcutIdx));
    clearPropertyDialog();
    releasePanel();
}

// Every dispatcher puts its original value back in list order, hold first and the ranges later,
// and then the panel is cleared and released. With an empty list only the release has any effect.
void ProtocolWidget::discardPanel() {
    for (ProtocolCtrlDispatcher* dispatcher : dispatchers) {
        dispatcher->setOrigValueBack();
    }
    // The stimulus range is put back after the holding level and re-ranges the holding box,
    // rescaling its value when the two ranges differ in prefix: the level goes back once more.
    if (!dispatchers.isEmpty()) {
        dispatchers.first()->setOrigValueBack();
    }
    clearPropertyDialog();
    releasePanel();
}

void ProtocolWidget::onRejectPropertyDialog() {
    discardPanel();
}

// A panel with no changes is discarded without asking. In the box, Save applies the changes,
// Cancel leaves the panel filled and open, and Discard or any other way out restores the original
// values.
int ProtocolWidget::askForPropertyDialogClosure() {
    if (!panelChanged) {
        discardPanel();
        return 1;
    }
    QMessageBox box;
    box.setText(QStringLiteral("A protocol property panel with unsaved changes is currently open.\n"
                               "Do you want to save or discard the changes?"));
    QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::NoRole);
    box.addButton(QStringLiteral("Discard"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::NoRole);
    box.setModal(true);
    box.exec();
    if (box.clickedButton() == save) {
        onAcceptPropertyDialog();
        return 0;
    }
    if (box.clickedButton() == cancel) {
        return 2;
    }
    discardPanel();
    return 1;
}

// Enables OK only for a name that isStorableProtocolName accepts and no other protocol uses;
// before OK exists (the name box is connected first) the check is skipped.
void ProtocolWidget::onCheckNameAvailability(QString newName) {
    if (panelOk != nullptr) {
        // A name that would read back changed could later clash with another protocol's.
        panelOk->setEnabled(isStorableProtocolName(newName) && !namesInUse.contains(newName));
    }
}

// Any user edit marks the panel, so that askForPropertyDialogClosure asks before closing it.
void ProtocolWidget::onPropertyChanged() {
    panelChanged = true;
}
