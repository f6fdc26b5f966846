/*
 * Maps an item type id to a new item of the matching class through a table of constructor
 * functions. The index is the id minus the first id. An index out of bounds or a null entry yields
 * null. A second function tells by id which items follow the holding level.
 */
#include "protocoldropitemfactory.h"

#include "protocoldropanalysiskinds.h"
#include "protocoldropcontrolitem.h"
#include "protocoldropivgraphitem.h"
#include "protocoldroprepeatkinds.h"
#include "protocoldropstepkinds.h"
#include "protocoldropxrampitem.h"
#include "protocoldropxsinitem.h"

namespace {

using Factory = ProtocolDropItem* (*)(dvkCommLib::CommLib*, ProtocolItemCtrlManager*, double, int);

// One instantiation per item class. All items share this constructor signature, so every table
// entry has the same function type.
template <class Item>
ProtocolDropItem* make(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int type) {
    return new Item(lib, ctrlManager, holding, type);
}

constexpr int FirstItemType = 1102;

// Indexed by item type - 1102; null where the id names no item (1118, 1127, 1133).
const Factory factories[] = {
    make<ProtocolDropVStepTStepItem>, make<ProtocolDropIStepTStepItem>,
    make<ProtocolDropVStepItem>, make<ProtocolDropIStepItem>,
    make<ProtocolDropVTStepItem>, make<ProtocolDropITStepItem>,
    make<ProtocolDropVConstItem>, make<ProtocolDropIConstItem>,
    make<ProtocolDropVHoldItem>, make<ProtocolDropIHoldItem>,
    make<ProtocolDropVRestItem>, make<ProtocolDropIRestItem>,
    make<ProtocolDropVRampItem>, make<ProtocolDropIRampItem>,
    make<ProtocolDropVSinItem>, make<ProtocolDropISinItem>,
    nullptr,
    make<ProtocolDropVRepSeqScaledItem>, make<ProtocolDropIRepSeqScaledItem>,
    make<ProtocolDropVRepSeqItem>, make<ProtocolDropIRepSeqItem>,
    make<ProtocolDropVRepSeqWithStepsItem>, make<ProtocolDropIRepSeqWithStepsItem>,
    make<ProtocolDropVInfRepSeqItem>, make<ProtocolDropIInfRepSeqItem>,
    nullptr,
    make<ProtocolDropVoltageControlItem>, make<ProtocolDropCurrentControlItem>, make<ProtocolDropTimeControlItem>,
    make<ProtocolDropFrequencyControlItem>, make<ProtocolDropNaturalNumControlItem>,
    nullptr,
    make<ProtocolDropNoiseReportItem>, make<ProtocolDropHistogramItem>, make<ProtocolDropSpectrumItem>,
    make<ProtocolDropResistanceEstimationItem>, make<ProtocolDropMembraneTestItem>, make<ProtocolDropIvGraphItem>,
    make<ProtocolDropVoltageTrackingItem>, make<ProtocolDropApThresholdItem>, make<ProtocolDropApStatisticsItem>,
};

// Derived from the table, so it counts 41 entries and valid ids run from 1102 to 1142.
constexpr int FactoriesNum = static_cast<int>(sizeof(factories) / sizeof(factories[0]));

} // namespace

ProtocolDropItem* createProtocolDropItem(int itemType, dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                         double holding) {
    // Example: id 1130 gives index 28, the time control item. Id 1101 gives -1 and id 1143 gives
    // 41; both return null.
    const int index = itemType - FirstItemType;
    if (index < 0 || index >= FactoriesNum || factories[index] == nullptr) {
        return nullptr;
    }
    // The id itself is passed on, so the list row's type equals the item type id.
    return factories[index](lib, ctrlManager, holding, itemType);
}

bool protocolItemFollowsHold(int itemType) {
    // Ids 1110 and 1111 build the voltage and current hold items. Ids 1121 to 1126 build the
    // plain, with-steps and infinite repeat items, each for voltage and current. The scaled
    // repeats, 1119 and 1120, are not included.
    return itemType == 1110 || itemType == 1111 || (itemType >= 1121 && itemType <= 1126);
}
