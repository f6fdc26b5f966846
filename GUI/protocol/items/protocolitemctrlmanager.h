#ifndef PROTOCOLITEMCTRLMANAGER_H
#define PROTOCOLITEMCTRLMANAGER_H

#include <QMap>
#include <QObject>
#include <QVector>
#include <initializer_list>

#include "protocolitemtypes.h"

class ProtocolDropControlItem;
class ProtocolDropItemDoubleParam;
class ProtocolDropItemIntParam;
class ProtocolDropItemParam;
class ProtocolDropXRampItem;
class ProtocolDropXRepSeqScaledItem;
class ProtocolDropXSinItem;
class ProtocolDropXStepTStepItem;
class ProtocolItemDropList;

// The links of one editor between item parameters and the control items of its control list.
// A link index counts into the kind's control vector as last refreshed: 0 none, 2i + 1 the
// control at position i unchanged, 2i + 2 negated. Every link is exactly one connection from
// the control's value signal to the parameter.
class ProtocolItemCtrlManager : public QObject {
    Q_OBJECT

public:
    explicit ProtocolItemCtrlManager(ProtocolItemDropList* ctrlList);

    // Refresh the kind's vector from the control list and answer it.
    QVector<ProtocolDropControlItem*>* getVoltageCtrlItems();
    QVector<ProtocolDropControlItem*>* getCurrentCtrlItems();
    QVector<ProtocolDropControlItem*>* getTimeCtrlItems();
    QVector<ProtocolDropControlItem*>* getFrequencyCtrlItems();
    QVector<ProtocolDropControlItem*>* getNaturalNumCtrlItems();
    QVector<ProtocolDropControlItem*>* getCtrlItemsOfKind(ProtocolItemCtrlTypes_t kind);
    // Every control of the list, whatever its kind.
    QVector<ProtocolDropControlItem*>* getCtrlItems();

    // The value a link index gives: the control's value times the index's sign; 0 for none.
    double getVoltageCtrlValue(int index);
    double getCurrentCtrlValue(int index);
    double getTimeCtrlValue(int index);
    double getFrequencyCtrlValue(int index);
    int getNaturalNumCtrlValue(int index);
    double getCtrlValue(ProtocolItemCtrlTypes_t kind, int index);

    // Link (or, for index 0, unlink) a parameter; answer the control now linked or null.
    ProtocolDropControlItem* manageVoltageCtrlConnections(int index, ProtocolDropItemDoubleParam* param);
    ProtocolDropControlItem* manageCurrentCtrlConnections(int index, ProtocolDropItemDoubleParam* param);
    ProtocolDropControlItem* manageTimeCtrlConnections(int index, ProtocolDropItemDoubleParam* param);
    ProtocolDropControlItem* manageFrequencyCtrlConnections(int index, ProtocolDropItemDoubleParam* param);
    ProtocolDropControlItem* manageNaturalNumCtrlConnections(int index, ProtocolDropItemIntParam* param);

    // An item is going: its parameters' links are forgotten.
    void manageDeletedXStepTStep(ProtocolDropXStepTStepItem* item);
    void manageDeletedXRamp(ProtocolDropXRampItem* item);
    void manageDeletedXSin(ProtocolDropXSinItem* item);
    void manageDeletedLoop(ProtocolDropXRepSeqScaledItem* item);

    // A control is going: every parameter linked to it takes its own edit's value again.
    void manageDeletedVoltageCtrl(ProtocolDropControlItem* ctrl);
    void manageDeletedCurrentCtrl(ProtocolDropControlItem* ctrl);
    void manageDeletedTimeCtrl(ProtocolDropControlItem* ctrl);
    void manageDeletedFrequencyCtrl(ProtocolDropControlItem* ctrl);
    void manageDeletedNaturalNumCtrl(ProtocolDropControlItem* ctrl);

    // The control a parameter is linked to, or null.
    ProtocolDropControlItem* getLinkedCtrl(const ProtocolDropItemParam* param) const;
    int getLinksNum() const;

private:
    // The control of a link index in the kind's vector as last refreshed, or null.
    ProtocolDropControlItem* ctrlAt(ProtocolItemCtrlTypes_t kind, int index);
    template <class Param, class Value>
    ProtocolDropControlItem* link(ProtocolItemCtrlTypes_t kind, int index, Param* param);
    // Removes the parameter's entry and its connection.
    void forget(ProtocolDropItemParam* param);
    void forgetAll(std::initializer_list<ProtocolDropItemParam*> params);
    void manageDeletedCtrl(ProtocolDropControlItem* ctrl);

    ProtocolItemDropList* ctrlList;
    QMap<ProtocolDropItemParam*, ProtocolDropControlItem*> links;
    QVector<ProtocolDropControlItem*>* kindItems[ProtocolItemCtrlNone];
};

#endif
