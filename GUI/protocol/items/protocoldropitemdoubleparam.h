#ifndef PROTOCOLDROPITEMDOUBLEPARAM_H
#define PROTOCOLDROPITEMDOUBLEPARAM_H

#include "protocoldropitemparam.h"

class SteppedSpinBox;

// A real value row; links to voltage, current, time or frequency controls.
class ProtocolDropItemDoubleParam : public ProtocolDropItemParam {
    Q_OBJECT

public:
    ProtocolDropItemDoubleParam(ProtocolItemCtrlManager* manager, ProtocolItemCtrlTypes_t kind, double value,
                                QString name, SteppedSpinBox* edit, QString unit);

    // Stores the value and shows it in the edit.
    void setValue(double value);
    double getValue() const;
    SteppedSpinBox* getEditWidget() const;
    void setCtrlSign(double sign);
    double getCtrlSign() const;

public slots:
    // A linked control's value: stored times the sign; the edit is left alone.
    void onSetCtrlValue(double cv);

protected:
    QAbstractSpinBox* editBox() const override;
    double editMinimum() const override;
    bool linksKind() const override;
    bool ctrlSignPositive() const override;
    void takeEditValue() override;
    void showAcceptedValue() override;
    void showCtrlValue(int cbxIdx) override;
    ProtocolDropControlItem* linkCtrl(int cbxIdx) override;

private:
    double value;
    SteppedSpinBox* edit;
    double sign;
};

#endif
