#ifndef PROTOCOLITEMTYPES_H
#define PROTOCOLITEMTYPES_H

// Kind of value of a control item and of a linkable item parameter. A parameter links only
// to control items of its own kind; every item that is not a control item is "none".
enum ProtocolItemCtrlTypes_t : int {
    ProtocolItemCtrlVoltage = 0,
    ProtocolItemCtrlCurrent = 1,
    ProtocolItemCtrlTime = 2,
    ProtocolItemCtrlFrequency = 3,
    ProtocolItemCtrlNaturalNum = 4,
    ProtocolItemCtrlNone = 5
};

// Which consumers a started protocol asks for. Analysis items answer their analysis, every
// other item 0.
enum ProtocolConsumerType_t : int {
    ProtocolConsumerNone = 0,
    ProtocolConsumerRecording = 1,
    ProtocolConsumerNoiseReport = 3,
    ProtocolConsumerHistogram = 4,
    ProtocolConsumerSpectrum = 5,
    ProtocolConsumerResistanceEstimation = 6,
    ProtocolConsumerMembraneTest = 7,
    ProtocolConsumerIvGraph = 8,
    ProtocolConsumerVoltageTracking = 9,
    ProtocolConsumerApThreshold = 10,
    ProtocolConsumerApStatistics = 11
};

#endif
