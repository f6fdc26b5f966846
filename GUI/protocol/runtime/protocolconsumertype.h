#ifndef PROTOCOLCONSUMERTYPE_H
#define PROTOCOLCONSUMERTYPE_H

// Which consumers a started protocol asks for: the recorder, or one of the analyses. Analysis
// items answer their analysis, every other item none. Here, below both the protocol items and
// the consumers, so that each names the kinds alike.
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
