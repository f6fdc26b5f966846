/*
 * Maps an item's file keys to its editor widgets, so one key list serves both writing and reading
 * an item section. An item registers value keys and bool keys. Each value key is bound to a
 * parameter and is paired in the file with the same key plus "ctrl", which holds the link text.
 * Each bool key is bound to a flag and a check box. write emits enabled entries in registration
 * order, value keys before bool keys. read accepts keys in any order, but each value key must be
 * followed at once by its ctrl key, and any key not registered fails the read.
 */
#include "protocolitemvaluekeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStandardItemModel>

#include "krylmanager.h"
#include "protocoldropitemdoubleparam.h"
#include "protocoldropitemintparam.h"

namespace {

const QString ctrlSuffix = QStringLiteral("ctrl");
// A link text of exactly "0" skips selectLink, leaving the parameter unlinked with the value that
// was read.
const QString unlinkedText = QStringLiteral("0");

// The value as the parameter holds it: stored, shown in its edit, and the link list rebuilt.
bool readParamValue(KrylManager* manager, const QString& key, ProtocolDropItemParam* param, KrylStatus_t& status,
                    double& realValue, int& intValue) {
    // The parameter's class picks getInt or getDouble; anything that is not an int parameter is
    // read as a double.
    if (qobject_cast<ProtocolDropItemIntParam*>(param) != nullptr) {
        intValue = manager->getInt(key, ProtocolItemValueKeys::KeyDepth, status);
    } else {
        realValue = manager->getDouble(key, ProtocolItemValueKeys::KeyDepth, status);
    }
    return status == KrylOk;
}

// A parameter of neither class stores nothing.
void storeParamValue(ProtocolDropItemParam* param, double realValue, int intValue) {
    if (auto* intParam = qobject_cast<ProtocolDropItemIntParam*>(param)) {
        intParam->setValue(intValue);
    } else if (auto* realParam = qobject_cast<ProtocolDropItemDoubleParam*>(param)) {
        realParam->setValue(realValue);
    }
}

// Links the parameter to the entry of that text. A text no control carries, or one naming an
// entry that cannot be chosen (a negated control for a value that cannot go below 0), leaves
// the parameter unlinked with the value read.
void selectLink(ProtocolDropItemParam* param, const QString& link) {
    QComboBox* links = param->getCtrlWidget();
    // Index 0 is the entry chosen when no link applies, so only an index above 0 counts as a
    // match, and the -1 that findText gives for no match fails the same test. Without a
    // QStandardItemModel no entry can be checked, and the parameter ends unlinked. setCurrentIndex
    // does not emit activated, so onCtrlWidgetActivated is called directly to apply the choice.
    const int index = links->findText(link, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const auto* model = qobject_cast<const QStandardItemModel*>(links->model());
    const QStandardItem* entry = index > 0 && model != nullptr ? model->item(index) : nullptr;
    if (entry == nullptr || !entry->isEnabled()) {
        links->setCurrentIndex(0);
        param->onCtrlWidgetActivated(0);
        return;
    }
    links->setCurrentIndex(index);
    param->onCtrlWidgetActivated(index);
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
    // The loop ends when the manager yields no further key in this item. The status it leaves is
    // passed back for the caller to judge, so a true result does not by itself mean the section
    // ended cleanly. A key met twice is simply read again, and the last value wins.
    while (manager->getNextAny(tag, KrylItemKeyDepth, itemTag, status)) {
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
            return krylFormatFailed(status);
        }
    }
    return true;
}

bool ProtocolItemValueKeys::readValue(KrylManager* manager, const QString& itemTag, const ValueKey& entry,
                                      KrylStatus_t& status) const {
    double realValue = 0.0;
    int intValue = 0;
    if (!readParamValue(manager, entry.key, entry.param, status, realValue, intValue)) {
        return krylFormatFailed(status);
    }
    // The ctrl entry must come straight after its value. Nothing is stored until both are read, so
    // a failure leaves the parameter as it was.
    const QString ctrlKey = entry.key + ctrlSuffix;
    if (!manager->getNext(ctrlKey, KrylItemKeyDepth, itemTag, status)) {
        return krylFormatFailed(status);
    }
    const QString link = manager->getString(ctrlKey, KrylItemKeyDepth, status);
    if (status != KrylOk) {
        return krylFormatFailed(status);
    }
    storeParamValue(entry.param, realValue, intValue);
    // The link list is rebuilt before selectLink searches it, so the search runs over the entries
    // as rebuilt for the value just stored.
    entry.param->updateCtrlWidget();
    if (link != unlinkedText) {
        selectLink(entry.param, link);
    }
    return true;
}

bool ProtocolItemValueKeys::readBool(KrylManager* manager, const BoolKey& entry, KrylStatus_t& status) const {
    const bool value = manager->getBool(entry.key, KrylItemKeyDepth, status);
    if (status != KrylOk) {
        return krylFormatFailed(status);
    }
    *entry.flag = value;
    entry.box->setChecked(value);
    return true;
}

void ProtocolItemValueKeys::write(KrylManager* manager) const {
    for (const ValueKey& entry : values) {
        // Disabled parameters and check boxes are left out. read never requires a key, so such an
        // entry keeps its current value when the item is read back.
        if (!entry.param->isEnabled()) {
            continue;
        }
        if (auto* intParam = qobject_cast<ProtocolDropItemIntParam*>(entry.param)) {
            manager->addIntValue(entry.key, KrylItemKeyDepth, intParam->getValue());
        } else if (auto* realParam = qobject_cast<ProtocolDropItemDoubleParam*>(entry.param)) {
            manager->addDoubleValue(entry.key, KrylItemKeyDepth, realParam->getValue());
        }
        manager->addStringValue(entry.key + ctrlSuffix, KrylItemKeyDepth, entry.param->getLinkText());
    }
    for (const BoolKey& entry : bools) {
        if (entry.box->isEnabled()) {
            manager->addBoolValue(entry.key, KrylItemKeyDepth, entry.box->isChecked());
        }
    }
}
