#ifndef PROTOCOLDROPCONTROLITEM_H
#define PROTOCOLDROPCONTROLITEM_H

#include "protocoldropitem.h"

class QLineEdit;
class QSpinBox;
class SteppedSpinBox;

// A named protocol-wide value (voltage, current, time, frequency or natural number) that
// item parameters can follow, unchanged or negated. The kinds differ only in their row of the
// kinds table in the source; each kind numbers its default names with a counter shared by
// the whole run.
class ProtocolDropControlItem : public ProtocolDropItem {
    Q_OBJECT

public:
    bool importKryl(KrylManager* manager, QString tag, KrylStatus_t& status) override;
    bool exportKryl(KrylManager* manager, KrylStatus_t& status) override;
    void openPropertyDialog() override;
    QString getName() override;
    // Voltage and current controls take the range, rescale their value to its prefix and
    // accept it; the other kinds keep their own ranges.
    void setStimulusRange(dvkCommLib::RangedMeasurement_t& range) override;

    int getIntValue() const;
    double getDoubleValue() const;
    // Only the edit of the item's own kind exists: the other getter answers null.
    QSpinBox* getIntEdit() const;
    SteppedSpinBox* getDoubleEdit() const;
    QString getUnit() const;

signals:
    // The value edit changed, accepted or not (editing, Cancel, a file, a new range).
    void valueChanged(int value);
    void valueChanged(double value);

public slots:
    void onSetString() override;
    void onAcceptPropertyDialog() override;
    void onRejectPropertyDialog() override;
    void onUpdateHold(double value) override;

protected:
    ProtocolDropControlItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId,
                            ProtocolItemCtrlTypes_t kind);

private:
    void buildValueRow();
    void checkNamesOnOk();
    // The panel's OK: refuses, with a message, a name that protocol files could not tell
    // apart from another control or from no link; otherwise accepts.
    void onOkClicked();
    bool readValue(KrylManager* manager, KrylStatus_t& status);

    QString name;
    int intValue;
    double doubleValue;
    QLineEdit* nameEdit;
    QSpinBox* intEdit;
    SteppedSpinBox* doubleEdit;
    QLabel* unitLabel;
};

class ProtocolDropVoltageControlItem : public ProtocolDropControlItem {
public:
    ProtocolDropVoltageControlItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                   int typeId)
        : ProtocolDropControlItem(lib, ctrlManager, holding, typeId, ProtocolItemCtrlVoltage) {}
};

class ProtocolDropCurrentControlItem : public ProtocolDropControlItem {
public:
    ProtocolDropCurrentControlItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                   int typeId)
        : ProtocolDropControlItem(lib, ctrlManager, holding, typeId, ProtocolItemCtrlCurrent) {}
};

class ProtocolDropTimeControlItem : public ProtocolDropControlItem {
public:
    ProtocolDropTimeControlItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                int typeId)
        : ProtocolDropControlItem(lib, ctrlManager, holding, typeId, ProtocolItemCtrlTime) {}
};

class ProtocolDropFrequencyControlItem : public ProtocolDropControlItem {
public:
    ProtocolDropFrequencyControlItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                     int typeId)
        : ProtocolDropControlItem(lib, ctrlManager, holding, typeId, ProtocolItemCtrlFrequency) {}
};

class ProtocolDropNaturalNumControlItem : public ProtocolDropControlItem {
public:
    ProtocolDropNaturalNumControlItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                      int typeId)
        : ProtocolDropControlItem(lib, ctrlManager, holding, typeId, ProtocolItemCtrlNaturalNum) {}
};

#endif
