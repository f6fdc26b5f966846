/*
 * Each Cedar class runs the matching Birch constructor in full and then only renames the model, so
 * its behaviour and firmware restrictions are Birch's.
 */
#include "messagedispatcher_dravikcedar.h"

namespace {

// One model string shared by all four Cedar classes.
const char* const CedarName = "DravikCedar";

} // namespace

MessageDispatcher_DravikCedar::MessageDispatcher_DravikCedar(std::string deviceId)
    : MessageDispatcher_DravikBirch(std::move(deviceId)) {
    renameModel(CedarName);
}

MessageDispatcher_DravikCedar_V02::MessageDispatcher_DravikCedar_V02(std::string deviceId)
    : MessageDispatcher_DravikBirch_V02(std::move(deviceId)) {
    renameModel(CedarName);
}

MessageDispatcher_DravikCedar_V01::MessageDispatcher_DravikCedar_V01(std::string deviceId)
    : MessageDispatcher_DravikBirch_V01(std::move(deviceId)) {
    renameModel(CedarName);
}

MessageDispatcher_DravikCedar_V00::MessageDispatcher_DravikCedar_V00(std::string deviceId)
    : MessageDispatcher_DravikBirch_V00(std::move(deviceId)) {
    renameModel(CedarName);
}
