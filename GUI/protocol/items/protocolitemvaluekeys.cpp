#include "protocolitemvaluekeys.h"

#include <QCheckBox>
#include <QComboBox>

#include "krylmanager.h"
#include "protocoldropitemdoubleparam.h"
#include "protocoldropitemintparam.h"

namespace {

const QString ctrlSuffix = QStringLiteral("ctrl");
const QString unlinkedText = QStringLiteral("0");

bool failed(KrylStatus_t& status) {
    status = KrylFormatError;
    return false;
}

// The value as the parameter holds it: stored, shown in its edit, and the link list rebuilt.
bool readParamValue(KrylManager* manager, const QString& key, ProtocolDropItemParam* param, KrylStatus_t& status,
                    double& realValue, int& intValue) {
    if (qobject_cast<ProtocolDropItemIntParam*>(param) != nullptr) {
        intValue = manager->getInt(key, ProtocolItemValueKeys::KeyDepth, status);
    } else {
        realValue = manager->getDouble(key, ProtocolItemValueKeys::KeyDepth, status);
    }
    return status == KrylOk;
}

void storeParamValue(ProtocolDropItemParam* param, double realValue, int intValue) {
    if (auto* intParam = qobject_cast<ProtocolDropItemIntParam*>(param)) {
        intParam->setValue(intValue);
    } else if (auto* realParam = qobject_cast<ProtocolDropItemDoubleParam*>(param)) {
        realParam->setValue(realValue);
    }
}

} // namespace

void ProtocolItemValueKeys::addValue(const QString& key, ProtocolDropItemParam* param) {
    values.append({key, param});
}

void ProtocolItemValueKeys::addBool(const QString& key, bool* flag, QCheckBox* box) {
    bools.append({key, flag, box});
}

bool ProtocolItemValueKeys::read(KrylManager* manager, const QString& itemTag, KrylStatus_t& status) const {
    QString tag;
    while (manager->getNextAny(tag, KeyDepth, itemTag, status)) {
        bool known = false;
        for (const ValueKey& entry : values) {
            if (entry.key == tag) {
                if (!readValue(manager, itemTag, entry, status)) {
                    return false;
                }
                known = true;
                break;
            }
        }
        for (int i = 0; !known && i < bools.size(); ++i) {
            if (bools[i].key == tag) {
                if (!readBool(manager, bools[i], status)) {
                    return false;
                }
                known = true;
            }
        }
        if (!known) {
            return failed(status);
        }
    }
    return true;
}

bool ProtocolItemValueKeys::readValue(KrylManager* manager, const QString& itemTag, const ValueKey& entry,
                                      KrylStatus_t& status) const {
    double realValue = 0.0;
    int intValue = 0;
    if (!readParamValue(manager, entry.key, entry.param, status, realValue, intValue)) {
        return failed(status);
    }
    const QString ctrlKey = entry.key + ctrlSuffix;
    if (!manager->getNext(ctrlKey, KeyDepth, itemTag, status)) {
        return failed(status);
    }
    const QString link = manager->getString(ctrlKey, KeyDepth, status);
    if (status != KrylOk) {
        return failed(status);
    }
    storeParamValue(entry.param, realValue, intValue);
    entry.param->updateCtrlWidget();
    if (link != unlinkedText) {
        // A name no control carries leaves the selection, and so the parameter, unlinked.
        QComboBox* links = entry.param->getCtrlWidget();
        links->setCurrentText(link);
        entry.param->onCtrlWidgetActivated(links->currentIndex());
    }
    return true;
}

bool ProtocolItemValueKeys::readBool(KrylManager* manager, const BoolKey& entry, KrylStatus_t& status) const {
    const bool value = manager->getBool(entry.key, KeyDepth, status);
    if (status != KrylOk) {
        return failed(status);
    }
    *entry.flag = value;
    entry.box->setChecked(value);
    return true;
}

void ProtocolItemValueKeys::write(KrylManager* manager) const {
    for (const ValueKey& entry : values) {
        if (!entry.param->isEnabled()) {
            continue;
        }
        if (auto* intParam = qobject_cast<ProtocolDropItemIntParam*>(entry.param)) {
            manager->addIntValue(entry.key, KeyDepth, intParam->getValue());
        } else if (auto* realParam = qobject_cast<ProtocolDropItemDoubleParam*>(entry.param)) {
            manager->addDoubleValue(entry.key, KeyDepth, realParam->getValue());
        }
        const QComboBox* links = entry.param->getCtrlWidget();
        manager->addStringValue(entry.key + ctrlSuffix, KeyDepth,
                                links->currentIndex() != 0 ? links->currentText() : unlinkedText);
    }
    for (const BoolKey& entry : bools) {
        if (entry.box->isEnabled()) {
            manager->addBoolValue(entry.key, KeyDepth, entry.box->isChecked());
        }
    }
}
