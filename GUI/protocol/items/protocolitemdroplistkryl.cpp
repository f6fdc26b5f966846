// A section list's rows as one section of a protocol file.
#include "commlib.h"
#include "krylmanager.h"
#include "protocoldropanalysisitem.h"
#include "protocoldropitem.h"
#include "protocoldropitemfactory.h"
#include "protocolitemdroplist.h"
#include "protocolitemkinds.h"

namespace {

constexpr int ItemLevel = 3;

bool corrupted(KrylStatus_t& status) {
    status = KrylFormatError;
    return false;
}

bool modelPlays(dvkCommLib::CommLib* lib, ProtocolItemNeeds_t needs) {
    if (needs == ProtocolItemNeeds_t::Nothing) {
        return true;
    }
    if (lib == nullptr) {
        return false;
    }
    switch (needs) {
    case ProtocolItemNeeds_t::Step:
        return lib->hasProtocolStep() == dvkCommLib::Success;
    case ProtocolItemNeeds_t::Ramp:
        return lib->hasProtocolRamp() == dvkCommLib::Success;
    case ProtocolItemNeeds_t::Sine:
        return lib->hasProtocolSin() == dvkCommLib::Success;
    default:
        return false;
    }
}

// Leaves the item section `tag` whose opening tag was the last one walked: the cursor ends
// on its closing tag, so leftover keys are never taken for items.
bool passSection(KrylManager* manager, const QString& tag, const QString& section, KrylStatus_t& status) {
    return manager->reachSectionEnd(tag, ItemLevel, section, status) || corrupted(status);
}

} // namespace

bool ProtocolItemDropList::exportKryl(KrylManager* manager, QString section, KrylStatus_t& status) {
    for (ProtocolDropItem* item : *getDropItems()) {
        const ProtocolItemKind_t* kind = protocolItemKindOfItem(item->type());
        const QString tag = kind != nullptr ? QString::fromLatin1(kind->fileTag) : QString();
        if (!manager->createSection(tag, ItemLevel, section, status) || !item->exportKryl(manager, status)) {
            return false;
        }
    }
    return true;
}

int ProtocolItemDropList::itemTypeForTag(const QString& tag, bool& refused) const {
    refused = false;
    const int type = protocolItemIdForTag(tag, clamp);
    const ProtocolItemKind_t* kind = protocolItemKindOfItem(type);
    if (kind == nullptr) {
        return 0;
    }
    if (!modelPlays(commLib, kind->needs)) {
        refused = true;
        return 0;
    }
    if (kind->group == ProtocolItemGroup_t::Analysis) {
        const unsigned clampFlag = clamp == 0 ? ProtocolClampV : ProtocolClampI;
        if (analysisRequested(kind->consumerType) || (kind->protocolClamps & clampFlag) == 0) {
            return 0;
        }
    }
    return type;
}

// Only opening tags right inside the section are items. A section that makes no item is
// passed over whole, and so is whatever an item left unread of its own section.
bool ProtocolItemDropList::importKryl(KrylManager* manager, QString section, KrylStatus_t& status,
                                      int voltageRangeIndex, int currentRangeIndex) {
    dvkCommLib::RangedMeasurement_t range;
    // A range index the device lacks leaves the empty default range.
    if (commLib != nullptr) {
        if (clamp == 0) {
            (void)commLib->getVoltageProtocolRange(static_cast<unsigned int>(voltageRangeIndex), range);
        } else {
            (void)commLib->getCurrentProtocolRange(static_cast<unsigned int>(currentRangeIndex), range);
        }
    }
    QString tag;
    while (manager->getNextAny(tag, ItemLevel, section, status)) {
        bool refused = false;
        const int type = itemTypeForTag(tag, refused);
        if (refused) {
            return false;
        }
        if (type == 0) {
            if (!passSection(manager, tag, section, status)) {
                return false;
            }
            continue;
        }
        ProtocolDropItem* item = newItem(type);
        item->setStimulusRange(range);
        // A walk that ended anywhere but on the item's closing tag means a damaged section.
        const bool read = item->importKryl(manager, tag, status) && status != KrylEndOfFile &&
                          status != KrylFormatError;
        if (!read) {
            discardItem(item);
            return corrupted(status);
        }
        appendItem(item);
        if (status != KrylParentEnded && !passSection(manager, tag, section, status)) {
            return false;
        }
    }
    return status == KrylParentEnded || status == KrylEndOfFile;
}
