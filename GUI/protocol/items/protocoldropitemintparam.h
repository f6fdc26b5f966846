#ifndef PROTOCOLDROPITEMINTPARAM_H
#define PROTOCOLDROPITEMINTPARAM_H

#include "protocoldropitemparam.h"

class QSpinBox;

// An integer value row; links to natural-number controls.
class ProtocolDropItemIntParam : public ProtocolDropItemParam {
    Q_OBJECT

public:
    ProtocolDropItemIntParam(ProtocolItemCtrlManager* manager, ProtocolItemCtrlTypes_t kind, int value,
                             QString name, QSpinBox* edit, QString unit);

    // Stores the value and shows it in the edit.
    void setValue(int value);
    int getValue() const;
    QSpinBox* getEditWidget() const;
    void setCtrlSign(int sign);
    int getCtrlSign() const;

public slots:
    // A linked control's value: stored times the sign; the edit is left alone.
    void onSetCtrlValue(int cv);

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
    int value;
    QSpinBox* edit;
    int sign;
};

#endif
