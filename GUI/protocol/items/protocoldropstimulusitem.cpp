/*
 * Holds what all stimulus items share: their value rows, each keyed for protocol files, and the
 * panel cycle over them. Kinds add rows through addValueRow, which records each row's file key and
 * whether it is a level row. That row list drives reading and writing files, rebuilding the link
 * lists on open, accept and reject, and range changes. The visible-data flag travels with the
 * rows, in files and in the panel.
 */
#include "protocoldropstimulusitem.h"

#include <QBrush>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QIcon>

#include "protocoldropitemdoubleparam.h"
#include "protocolitemkinds.h"
#include "sharedicon.h"

ProtocolDropStimulusItem::ProtocolDropStimulusItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                                   double holding, int clamp, int type)
    : ProtocolDropItem(lib, ctrlManager, holding, clamp, type) {
    setBackground(QBrush(protocolGroupColour(ProtocolItemGroup_t::Stimulus)));
    // The same column widths as the loop items: 2:3:1:2:2 over five columns.
    const int stretches[] = {2, 3, 1, 2, 2};
    for (int column = 0; column < 5; ++column) {
        propertyGrid->setColumnStretch(column, stretches[column]);
    }
}

ProtocolDropItemDoubleParam* ProtocolDropStimulusItem::addValueRow(int row, const QString& key, const QString& name,
                                                                   double value,
                                                                   const dvkCommLib::RangedMeasurement_t& range,
                                                                   SteppedSpinBox::RangeType_t rangeType,
                                                                   ProtocolItemCtrlTypes_t kind) {
    ProtocolDropItemDoubleParam* param = addRealParamRow(row, name, value, range, rangeType, kind);
    // A row is a level row when its link kind is the item's stimulus kind; only those rows follow
    // setStimulusRange.
    rows.append({key, param, kind == stimulusCtrlType});
    return param;
}

void ProtocolDropStimulusItem::setLook(int paletteId, const QString& title) {
    const ProtocolItemKind_t* kind = protocolItemKind(paletteId);
    // An unknown palette id leaves the item with no icon.
    setIcon(kind != nullptr ? sharedIcon(QString::fromLatin1(kind->icon)) : QIcon());
    // The text is cleared here; kinds rebuild it through onSetString.
    setText(QString());
    propertyDialog->setWindowTitle(title);
}

QString ProtocolDropStimulusItem::number(double value) {
    // QString::arg's default format prints, for example, 0.5 as "0.5" and -80.0 as "-80".
    return QStringLiteral("%1").arg(value);
}

QString ProtocolDropStimulusItem::keyLetter() const {
    return unitLetter.toLower();
}

ProtocolItemValueKeys ProtocolDropStimulusItem::valueKeys() {
    ProtocolItemValueKeys keys;
    for (const ValueRow& row : rows) {
        // Keys are listed in row order, with the visible flag last.
        keys.addValue(row.key, row.param);
    }
    keys.addBool(QStringLiteral("visible"), &visibleData, visibleDataBox);
    return keys;
}

bool ProtocolDropStimulusItem::importKryl(KrylManager* manager, QString tag, KrylStatus_t& status) {
    // When reading fails it returns at once, and nothing is accepted.
    if (!valueKeys().read(manager, tag, status)) {
        return false;
    }
    // Links and clamped values become final here; the controls were read before the items.
    onAcceptPropertyDialog();
    return true;
}

bool ProtocolDropStimulusItem::exportKryl(KrylManager* manager, KrylStatus_t& status) {
    valueKeys().write(manager);
    // Writing always reports success.
    status = KrylValuesWritten;
    return true;
}

void ProtocolDropStimulusItem::openPropertyDialog() {
    for (const ValueRow& row : rows) {
        // The lists are rebuilt before each opening, so controls added, removed or renamed since
        // the last opening are listed.
        row.param->updateCtrlWidget();
    }
    // exec runs the panel modally and returns when it closes.
    propertyDialog->exec();
}

QString ProtocolDropStimulusItem::getName() {
    return QString();
}

void ProtocolDropStimulusItem::setStimulusRange(dvkCommLib::RangedMeasurement_t& range) {
    stimulusRange = range;
    for (const ValueRow& row : rows) {
        if (row.level) {
            // Level rows get the new range as a symmetric range, with its unit text.
            row.param->getEditWidget()->setRangedMeasurement(stimulusRange, SteppedSpinBox::RangeSymmetric);
            row.param->setUnit(rangeUnitText(stimulusRange));
        }
    }
    // Accepts again, so the accepted values are taken from edits that now hold the new range.
    onAcceptPropertyDialog();
}

// Only the rows a kind shows are taken; a hidden row keeps its value. Kinds without data of
// their own (the rest) disable the check box and keep their flag as it is.
void ProtocolDropStimulusItem::onAcceptPropertyDialog() {
    for (const ValueRow& row : rows) {
        if (row.param->isEnabled()) {
            row.param->acceptEditWidget();
        }
    }
    if (visibleDataBox->isEnabled()) {
        visibleData = visibleDataBox->isChecked();
    }
    ProtocolDropItem::onAcceptPropertyDialog();
}

void ProtocolDropStimulusItem::onRejectPropertyDialog() {
    for (const ValueRow& row : rows) {
        if (row.param->isEnabled()) {
            row.param->rejectEditWidget();
        }
    }
    if (visibleDataBox->isEnabled()) {
        // The check box goes back to the accepted flag.
        visibleDataBox->setChecked(visibleData);
    }
    ProtocolDropItem::onRejectPropertyDialog();
}

void ProtocolDropStimulusItem::onUpdateHold(double value) {
    // Only stored here; the hold kind overrides this to move its hidden level.
    holding = value;
}
