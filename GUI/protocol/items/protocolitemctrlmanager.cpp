/*
 * Links protocol item parameters to the control items of the drop list. It caches each kind's
 * control vector, turns a row's control index into a control and a sign, and maps each linked
 * parameter to its control. link pushes the control's current value and connects its valueChanged
 * signal. forget and the manageDeleted calls disconnect and drop entries when an item's parameters
 * or a control go away.
 */
#include "protocolitemctrlmanager.h"

#include "protocoldropcontrolitem.h"
#include "protocoldropitemdoubleparam.h"
#include "protocoldropitemintparam.h"
#include "protocoldropxrampitem.h"
#include "protocoldropxrepseqscaleditem.h"
#include "protocoldropxsinitem.h"
#include "protocoldropxsteptstepitem.h"
#include "protocolitemdroplist.h"

namespace {

// The value signal a parameter class follows.
void connectValue(ProtocolDropControlItem* ctrl, ProtocolDropItemDoubleParam* param) {
    // QOverload picks the double overload of valueChanged; the int overload below serves
    // natural-number parameters.
    QObject::connect(ctrl, QOverload<double>::of(&ProtocolDropControlItem::valueChanged), param,
                     &ProtocolDropItemDoubleParam::onSetCtrlValue);
}

void connectValue(ProtocolDropControlItem* ctrl, ProtocolDropItemIntParam* param) {
    QObject::connect(ctrl, QOverload<int>::of(&ProtocolDropControlItem::valueChanged), param,
                     &ProtocolDropItemIntParam::onSetCtrlValue);
}

} // namespace

ProtocolItemCtrlManager::ProtocolItemCtrlManager(ProtocolItemDropList* ctrlList)
    : QObject(nullptr), ctrlList(ctrlList), kindItems{} {}

QVector<ProtocolDropControlItem*>* ProtocolItemCtrlManager::getCtrlItemsOfKind(ProtocolItemCtrlTypes_t kind) {
    // Valid kinds run from ProtocolItemCtrlVoltage up to, but not including, ProtocolItemCtrlNone.
    // Any other kind, or a missing drop list, yields null and leaves the cache unchanged.
    if (kind < ProtocolItemCtrlVoltage || kind >= ProtocolItemCtrlNone || ctrlList == nullptr) {
        return nullptr;
    }
    // Each call replaces the cache with the list's current vector, which ctrlAt then uses without
    // fetching again.
    kindItems[kind] = ctrlList->getCtrlItemsOfKind(kind);
    return kindItems[kind];
}

QVector<ProtocolDropControlItem*>* ProtocolItemCtrlManager::getVoltageCtrlItems() {
    return getCtrlItemsOfKind(ProtocolItemCtrlVoltage);
}

QVector<ProtocolDropControlItem*>* ProtocolItemCtrlManager::getCurrentCtrlItems() {
    return getCtrlItemsOfKind(ProtocolItemCtrlCurrent);
}

QVector<ProtocolDropControlItem*>* ProtocolItemCtrlManager::getTimeCtrlItems() {
    return getCtrlItemsOfKind(ProtocolItemCtrlTime);
}

QVector<ProtocolDropControlItem*>* ProtocolItemCtrlManager::getFrequencyCtrlItems() {
    return getCtrlItemsOfKind(ProtocolItemCtrlFrequency);
}

QVector<ProtocolDropControlItem*>* ProtocolItemCtrlManager::getNaturalNumCtrlItems() {
    return getCtrlItemsOfKind(ProtocolItemCtrlNaturalNum);
}

QVector<ProtocolDropControlItem*>* ProtocolItemCtrlManager::getCtrlItems() {
    return ctrlList != nullptr ? ctrlList->getCtrlItems() : nullptr;
}

// A vector never fetched is fetched now; an index past its end names no control.
ProtocolDropControlItem* ProtocolItemCtrlManager::ctrlAt(ProtocolItemCtrlTypes_t kind, int index) {
    if (index < 1 || kind < ProtocolItemCtrlVoltage || kind >= ProtocolItemCtrlNone) {
        return nullptr;
    }
    QVector<ProtocolDropControlItem*>* items = kindItems[kind] != nullptr ? kindItems[kind] : getCtrlItemsOfKind(kind);
    // Index 0 means no control. An odd index 2k+1 selects control k with a plus sign and an even
    // index 2k+2 selects it with a minus sign. For example, 1 and 2 both name the first control,
    // and 5 names the third.
    const int position = (index - 1) / 2;
    // A cached vector may be older than the list; this check keeps an index beyond it from reading
    // past the end.
    if (items == nullptr || position >= items->size()) {
        return nullptr;
    }
    return items->at(position);
}

double ProtocolItemCtrlManager::getCtrlValue(ProtocolItemCtrlTypes_t kind, int index) {
    ProtocolDropControlItem* ctrl = ctrlAt(kind, index);
    if (ctrl == nullptr) {
        return 0.0;
    }
    // Odd indices give the control's value and even ones its negation, so index 4 on a time
    // control reading 20 returns -20.
    const double sign = (index % 2) == 1 ? 1.0 : -1.0;
    // Natural-number controls are read as integers, so the cast back in getNaturalNumCtrlValue
    // loses nothing.
    const double value = kind == ProtocolItemCtrlNaturalNum ? ctrl->getIntValue() : ctrl->getDoubleValue();
    return value * sign;
}

double ProtocolItemCtrlManager::getVoltageCtrlValue(int index) {
    return getCtrlValue(ProtocolItemCtrlVoltage, index);
}

double ProtocolItemCtrlManager::getCurrentCtrlValue(int index) {
    return getCtrlValue(ProtocolItemCtrlCurrent, index);
}

double ProtocolItemCtrlManager::getTimeCtrlValue(int index) {
    return getCtrlValue(ProtocolItemCtrlTime, index);
}

double ProtocolItemCtrlManager::getFrequencyCtrlValue(int index) {
    return getCtrlValue(ProtocolItemCtrlFrequency, index);
}

int ProtocolItemCtrlManager::getNaturalNumCtrlValue(int index) {
    return static_cast<int>(getCtrlValue(ProtocolItemCtrlNaturalNum, index));
}

template <class Param, class Value>
ProtocolDropControlItem* ProtocolItemCtrlManager::link(ProtocolItemCtrlTypes_t kind, int index, Param* param) {
    // The control is resolved, and possibly fetched into the cache, before the null-parameter
    // check. A null parameter returns null and changes no link.
    ProtocolDropControlItem* ctrl = ctrlAt(kind, index);
    if (param == nullptr) {
        return nullptr;
    }
    // "<No controls>", or an index the refreshed vector no longer holds: no link.
    if (ctrl == nullptr) {
        forget(param);
        return nullptr;
    }
    // The sign follows the same parity rule as getCtrlValue. The current value is pushed at once,
    // so the parameter matches the control before any valueChanged arrives.
    param->setCtrlSign(static_cast<Value>((index % 2) == 1 ? 1 : -1));
    if (kind == ProtocolItemCtrlNaturalNum) {
        param->onSetCtrlValue(static_cast<Value>(ctrl->getIntValue()));
    } else {
        param->onSetCtrlValue(static_cast<Value>(ctrl->getDoubleValue()));
    }
    const auto entry = links.constFind(param);
    if (entry != links.constEnd()) {
        // Relinking to the same control skips connect. Connecting again would add a second
        // connection and deliver every value twice.
        if (entry.value() == ctrl) {
            return ctrl;
        }
        // For a different control the old connection is cut first, so the parameter follows only
        // one control.
        forget(param);
    }
    connectValue(ctrl, param);
    links.insert(param, ctrl);
    return ctrl;
}

ProtocolDropControlItem* ProtocolItemCtrlManager::manageVoltageCtrlConnections(int index,
                                                                               ProtocolDropItemDoubleParam* param) {
    return link<ProtocolDropItemDoubleParam, double>(ProtocolItemCtrlVoltage, index, param);
}

ProtocolDropControlItem* ProtocolItemCtrlManager::manageCurrentCtrlConnections(int index,
                                                                               ProtocolDropItemDoubleParam* param) {
    return link<ProtocolDropItemDoubleParam, double>(ProtocolItemCtrlCurrent, index, param);
}

ProtocolDropControlItem* ProtocolItemCtrlManager::manageTimeCtrlConnections(int index,
                                                                            ProtocolDropItemDoubleParam* param) {
    return link<ProtocolDropItemDoubleParam, double>(ProtocolItemCtrlTime, index, param);
}

ProtocolDropControlItem* ProtocolItemCtrlManager::manageFrequencyCtrlConnections(int index,
                                                                                 ProtocolDropItemDoubleParam* param) {
    return link<ProtocolDropItemDoubleParam, double>(ProtocolItemCtrlFrequency, index, param);
}

ProtocolDropControlItem* ProtocolItemCtrlManager::manageNaturalNumCtrlConnections(int index,
                                                                                  ProtocolDropItemIntParam* param) {
    return link<ProtocolDropItemIntParam, int>(ProtocolItemCtrlNaturalNum, index, param);
}

// The item is released later, not at once: its parameters stop following their controls now.
void ProtocolItemCtrlManager::forget(ProtocolDropItemParam* param) {
    const auto entry = links.find(param);
    if (entry == links.end()) {
        return;
    }
    // A null signal and slot remove every connection from that control to this parameter.
    QObject::disconnect(entry.value(), nullptr, param, nullptr);
    links.erase(entry);
}

void ProtocolItemCtrlManager::forgetAll(std::initializer_list<ProtocolDropItemParam*> params) {
    // link never stores a null parameter, so a null entry finds nothing in forget.
    for (ProtocolDropItemParam* param : params) {
        forget(param);
    }
}

void ProtocolItemCtrlManager::manageDeletedXStepTStep(ProtocolDropXStepTStepItem* item) {
    if (item != nullptr) {
        // Each parameter the item's getters expose is listed, so none of them keeps a connection
        // after the item goes.
        forgetAll({item->getX0Param(), item->getXStepParam(), item->getT0Param(), item->getTStepParam()});
    }
}

void ProtocolItemCtrlManager::manageDeletedXRamp(ProtocolDropXRampItem* item) {
    if (item != nullptr) {
        forgetAll({item->getX0Param(), item->getXFinalParam(), item->getT0Param()});
    }
}

void ProtocolItemCtrlManager::manageDeletedXSin(ProtocolDropXSinItem* item) {
    if (item != nullptr) {
        forgetAll({item->getX0Param(), item->getXAmpParam(), item->getFreqParam()});
    }
}

void ProtocolItemCtrlManager::manageDeletedLoop(ProtocolDropXRepSeqScaledItem* item) {
    if (item != nullptr) {
        // Covers the P/N and repeat kinds alike, hidden rows included.
        forgetAll({item->getHoldLeakParam(), item->getScaleFactorParam(), item->getRepNumParam(),
                   item->getItemNumParam(), item->getRestStimulusParam(), item->getRestTimeParam()});
    }
}

void ProtocolItemCtrlManager::manageDeletedCtrl(ProtocolDropControlItem* ctrl) {
    // One control can hold several links. erase returns the next entry, so the loop advances by
    // itself only for entries it keeps.
    for (auto entry = links.begin(); entry != links.end();) {
        if (entry.value() != ctrl) {
            ++entry;
            continue;
        }
        ProtocolDropItemParam* param = entry.key();
        QObject::disconnect(ctrl, nullptr, param, nullptr);
        entry = links.erase(entry);
        // setValueToEditWidget runs once for each affected parameter, after its link is gone.
        param->setValueToEditWidget();
    }
}

void ProtocolItemCtrlManager::manageDeletedVoltageCtrl(ProtocolDropControlItem* ctrl) {
    // All five kind-specific calls share this body because links are keyed by parameter, not by
    // kind.
    manageDeletedCtrl(ctrl);
}

void ProtocolItemCtrlManager::manageDeletedCurrentCtrl(ProtocolDropControlItem* ctrl) {
    manageDeletedCtrl(ctrl);
}

void ProtocolItemCtrlManager::manageDeletedTimeCtrl(ProtocolDropControlItem* ctrl) {
    manageDeletedCtrl(ctrl);
}

void ProtocolItemCtrlManager::manageDeletedFrequencyCtrl(ProtocolDropControlItem* ctrl) {
    manageDeletedCtrl(ctrl);
}

void ProtocolItemCtrlManager::manageDeletedNaturalNumCtrl(ProtocolDropControlItem* ctrl) {
    manageDeletedCtrl(ctrl);
}

ProtocolDropControlItem* ProtocolItemCtrlManager::getLinkedCtrl(const ProtocolDropItemParam* param) const {
    // const_cast serves only the lookup's key type. The result is null when the parameter has no
    // link.
    return links.value(const_cast<ProtocolDropItemParam*>(param), nullptr);
}

int ProtocolItemCtrlManager::getLinksNum() const {
    // The map holds one entry per linked parameter.
    return links.size();
}
