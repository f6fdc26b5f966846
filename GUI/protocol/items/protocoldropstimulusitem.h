#ifndef PROTOCOLDROPSTIMULUSITEM_H
#define PROTOCOLDROPSTIMULUSITEM_H

#include <QVector>

#include "protocoldropitem.h"
#include "protocolitemvaluekeys.h"
#include "steppedspinbox.h"

class ProtocolDropItemDoubleParam;

// Base of the step, ramp and sine items: rows of real parameters, each written under its own
// value key with its link key, and the "Receive Data" flag written as "visible". The kinds lay
// their rows and build their row text; accepting, rejecting, reading, writing and new
// stimulus ranges work alike for all of them.
class ProtocolDropStimulusItem : public ProtocolDropItem {
public:
    ProtocolDropStimulusItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                             int clamp, int type);

    bool importKryl(KrylManager* manager, QString tag, KrylStatus_t& status) override;
    bool exportKryl(KrylManager* manager, KrylStatus_t& status) override;
    void openPropertyDialog() override;
    QString getName() override;
    // Level rows take the new range (their edits rescale to its prefix) and their values are
    // accepted again; durations and frequencies are left alone.
    void setStimulusRange(dvkCommLib::RangedMeasurement_t& range) override;

    void onAcceptPropertyDialog() override;
    void onRejectPropertyDialog() override;
    void onUpdateHold(double value) override;

protected:
    // A real parameter row in grid row `row`, written under `key`; a level row when it links
    // to the item's own stimulus kind. Values pushed by a linked control refresh the row text.
    ProtocolDropItemDoubleParam* addValueRow(int row, const QString& key, const QString& name, double value,
                                             const dvkCommLib::RangedMeasurement_t& range,
                                             SteppedSpinBox::RangeType_t rangeType, ProtocolItemCtrlTypes_t kind);
    // Row icon from the kinds table and the panel title; the row text starts empty.
    void setLook(int paletteId, const QString& title);
    // The kinds' row texts print values as QString::arg(double) does by default.
    static QString number(double value);
    // Lower-case unit letter that begins the level keys ("v" or "i").
    QString keyLetter() const;

private:
    struct ValueRow {
        QString key;
        ProtocolDropItemDoubleParam* param;
        bool level;
    };

    ProtocolItemValueKeys valueKeys();

    QVector<ValueRow> rows;
};

#endif
