#ifndef DVKCOMMLIB_DEMODEVICE_H
#define DVKCOMMLIB_DEMODEVICE_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generatoritem.h"
#include "generatorpass.h"
#include "generatorprotocol.h"
#include "membranemodel.h"
#include "messagedispatcher.h"

// A simulated amplifier on the tables of a real board `Board`: no USB at all.
// Four threads stand in for the transport. An interpreter takes the host
// messages from the send ring, keeps what the simulation needs and requests
// acknowledgements; an acknowledgement thread releases the waiting senders; a
// generator walks the received protocol in real time and writes protocol
// headers, data and tails into the receive ring, laid out as the receive thread
// queues received messages, so the board's own decoding reads them unchanged;
// a reporter writes a saturation message once a second after a clipped sample.
// The cell is a 50 MOhm resistor in voltage clamp and an excitable membrane in
// current clamp, shown alike on every channel of the board.
//
// Locks, in the order they may be taken: protocol mutex, generator mutex, then
// the dispatcher's receive or acknowledgement mutex. A writer waiting for room in
// the receive ring lets the generator mutex go meanwhile. The parameter mutex is the
// innermost: the generator takes it under the generator mutex, the writers of
// the parameters alone or under the dispatcher's paramsMutex, and nobody takes
// another lock while holding it.
template <class Board>
class DemoDevice : public Board {
public:
    explicit DemoDevice(std::string deviceId);
    ~DemoDevice() override;

    // No channel is opened: resets the dither and the compensations and starts the threads.
    dvkCommLib::ErrorCodes_t connect(FtdiEeprom* ftdiEeprom) override;
    // Stops and joins the four threads (acknowledgements, interpreter, generator, reporter).
    dvkCommLib::ErrorCodes_t disconnect() override;
    // The engine's range and rate commands (a board's own rate switches are not sent);
    // once they succeed the generator takes the new range or rate.
    dvkCommLib::ErrorCodes_t setVCCurrentRange(uint16_t currentRangeIdx) override;
    dvkCommLib::ErrorCodes_t setCCCurrentRange(uint16_t currentRangeIdx) override;
    dvkCommLib::ErrorCodes_t setSamplingRate(uint16_t samplingRateIdx) override;
    // Writes the offset answer at once; 0x40003 for a channel the board does not have.
    dvkCommLib::ErrorCodes_t digitalOffsetCompensation(uint16_t channelIdx) override;
    // Stops a running protocol after its current block, without a tail, and answers the reset.
    dvkCommLib::ErrorCodes_t resetFpga() override;
    // The board's resolutions, then the generator's codes per volt and per ampere.
    void selectChannelsResolutions() override;
    // The demo answers every acknowledged message from a thread of its own: only a busy
    // machine makes it late, and a resend would be carried out twice.
    std::chrono::milliseconds acknowledgementWait(uint16_t msgTypeId) override;

    // Acknowledgement request for a host message (the id is not compared).
    void ackFromGenerator(uint16_t heading);

    // Thread bodies.
    void readAndParseMessagesForGenerator();
    void unwrapAndSendMessagesForGenerator();
    void generateData();
    void saturationFromGenerator();

    // Offset answer, in the unit of the liquid-junction control.
    static constexpr double SimulatedOffset = 13.2;

protected:
    using Clock = std::chrono::steady_clock;

    // Writes one message of `count` words into the receive ring, `generator` holding
    // generatorMutex; while the ring has no room the lock is let go, so acknowledgements
    // go on. False when the wait for room ended on stop.
    bool writeRxWords(std::unique_lock<std::mutex>& generator, uint16_t typeId, const uint16_t* words,
                      uint16_t count);
    // One data block of at most a block's samples of the pass (takes generatorMutex);
    // `count` gets the samples written. False on stop.
    bool writeDataBlock(const dvkCommLib::GeneratorPass_t& pass, int64_t first, int64_t remaining, int64_t& count);
    bool writeHeader(const dvkCommLib::ProtocolWalk_t& walk);
    bool writeTail();

    // Acts on one host message.
    void interpretHostMessage(uint16_t typeId, const dvkCommLib::PayloadView_t& payload);
    // The protocol code units of the ranges in force.
    dvkCommLib::ItemResolutions_t itemResolutions();
    // Takes the ranges and the rate in force into the generator.
    void takeGeneratorSettings();
    // After a range command that answered `ret`: on success the generator takes range
    // `rangeIdx` of `ranges` into `copy`, then the resolutions follow. Answers `ret`.
    dvkCommLib::ErrorCodes_t takeRange(dvkCommLib::ErrorCodes_t ret,
                                       const std::vector<dvkCommLib::RangedMeasurement_t>& ranges,
                                       uint16_t rangeIdx, dvkCommLib::RangedMeasurement_t& copy);
    void takeSamplingRate();
    // Sleeps until `deadline`; false when stop was requested.
    bool sleepUntil(Clock::time_point deadline);
    // Runs the protocol taken from the builder until it ends, is replaced or reset.
    bool runProtocol();
    void stopThreads();

    // --- protocol hand-over (protocolMutex) ---
    std::mutex protocolMutex;
    std::condition_variable protocolReadyCv;
    dvkCommLib::GeneratorProtocolBuilder protocolBuilder;

    // --- receive-ring writers and the acknowledgement request (generatorMutex) ---
    std::mutex generatorMutex;
    std::condition_variable ackRequestCv;
    bool ackRequest = false;
    uint16_t ackRequestId = 0;
    uint16_t generatorMsgId = 0;
    bool protocolRunning = false;
    bool saturationFlag = false;

    // --- what the generator reads while it computes a block (generatorParamsMutex) ---
    std::mutex generatorParamsMutex;
    dvkCommLib::RangedMeasurement_t vcVoltageRangeCopy; // base units
    dvkCommLib::RangedMeasurement_t vcCurrentRangeCopy;
    dvkCommLib::RangedMeasurement_t ccVoltageRangeCopy;
    dvkCommLib::RangedMeasurement_t ccCurrentRangeCopy;
    double generatorRateHz = 10000.0;
    int32_t samplesPerBlock = 100;
    dvkCommLib::GeneratorScales_t scales;

    // --- the generator thread's own ---
    dvkCommLib::GeneratorProtocol_t runningProtocol;
    dvkCommLib::MembraneModel membrane;

    // Interrupts the generator's and the reporter's sleeps on stop.
    std::mutex sleepMutex;
    std::condition_variable stopWakeCv;

    std::thread generatorThread;
    std::thread saturationThread;
};

#endif
