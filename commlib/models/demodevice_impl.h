// Member definitions of DemoDevice; included by the demo models' sources, which
// instantiate it on their board.
#ifndef DVKCOMMLIB_DEMODEVICE_IMPL_H
#define DVKCOMMLIB_DEMODEVICE_IMPL_H

#include <algorithm>
#include <cmath>

#include "demodevice.h"
#include "ftdieeprom.h"
#include "wireframe.h"

namespace dvkCommLib {
namespace demo {

// runProtocol puts each block's deadline at start plus a whole number of ticks, and the reporter
// does the same with SaturationPeriod; for example, the third block of a protocol is due 30 ms
// after its start.
constexpr auto Tick = std::chrono::milliseconds(10);
constexpr auto SaturationPeriod = std::chrono::seconds(1);
// These bound each wait, so a waiting thread rechecks its exit condition at least this often even
// if it misses a notification.
constexpr auto AckRequestWait = std::chrono::seconds(1);
constexpr auto ProtocolWait = std::chrono::seconds(1);
constexpr auto HostMessageWait = std::chrono::milliseconds(100);
constexpr auto AcknowledgementWait = std::chrono::milliseconds(2000);

// Takes the range by value and converts only the copy to no prefix, so `step` is in volts or
// amperes. For example, a step of 0.1 mV becomes 1e-4 V, which selectChannelsResolutions turns
// into 10000 codes per volt.
inline RangedMeasurement_t inBaseUnits(RangedMeasurement_t range) {
    range.convertValue(UnitPfxNone);
    return range;
}

} // namespace demo
} // namespace dvkCommLib

template <class Board>
DemoDevice<Board>::DemoDevice(std::string deviceId) : Board(std::move(deviceId)) {
    using namespace dvkCommLib;
    // Only the four lowest rates, produced exactly as named.
    const uint32_t rates = std::min<uint32_t>(4, static_cast<uint32_t>(this->samplingRatesArray.size()));
    // A board with six rates keeps its first four; a board with three keeps all three.
    this->samplingRatesArray.resize(rates);
    // Real rates equal the named ones, so the engine applies no rate correction.
    this->realSamplingRatesArray = this->samplingRatesArray;
    this->maxProtocolItems = 1000000;
    this->protocolSinImplemented = true;
    this->voltageHoldTunerImplemented = true;
    this->currentHoldTunerImplemented = true;
    // With both tables empty, the board has no LEDs to drive.
    this->ledsColors.clear();
    this->ledsSwitches.clear();
}

template <class Board>
DemoDevice<Board>::~DemoDevice() {
    // The front end disconnects first; this only guards against a forgotten disconnect.
    stopThreads();
}

// --- connection ---

template <class Board>
dvkCommLib::ErrorCodes_t DemoDevice<Board>::connect(FtdiEeprom* eeprom) {
    using namespace dvkCommLib;
    // A second connect returns here, before any std::thread is reassigned while still joinable,
    // which would call std::terminate.
    if (this->connected) {
        return ErrorDeviceAlreadyConnected;
    }
    this->connected = true;
    this->ftdiEeprom = eeprom;
    {
        // initializeLsbNoise runs under paramsMutex, like the other writers of the board's
        // parameters.
        std::lock_guard<std::mutex> params(this->paramsMutex);
        this->initializeLsbNoise(true);
    }
    this->initializeCompensations();
    // Cleared before the threads start, because every thread loop exits as soon as it sees the
    // flag set.
    this->stopConnectionFlag = false;
    // The generator copies the ranges and the rate before its thread exists, so the first protocol
    // already uses the settings in force.
    takeGeneratorSettings();
    // Set before any thread runs, so a decoder never mistakes the start for an end.
    this->readDataFlag = true;

    this->rxThread = std::thread(&DemoDevice::readAndParseMessagesForGenerator, this);
    this->txThread = std::thread(&DemoDevice::unwrapAndSendMessagesForGenerator, this);
    generatorThread = std::thread(&DemoDevice::generateData, this);
    saturationThread = std::thread(&DemoDevice::saturationFromGenerator, this);
    this->threadsStarted = true;
    return Success;
}

template <class Board>
dvkCommLib::ErrorCodes_t DemoDevice<Board>::disconnect() {
    using namespace dvkCommLib;
    // This also rejects a call made while a stop is already under way.
    if (!this->connected || this->stopConnectionFlag) {
        return ErrorDeviceNotConnected;
    }
    // The threads are joined before the eeprom passed to connect is deleted and nulled, so no
    // pointer to it is left behind.
    stopThreads();
    delete this->ftdiEeprom;
    this->ftdiEeprom = nullptr;
    this->connected = false;
    return Success;
}

template <class Board>
void DemoDevice<Board>::stopThreads() {
    // Set before any wake-up, so every predicate checked after a notification already sees the
    // stop.
    this->stopConnectionFlag = true;
    // Every wait is woken under its own mutex, so no wake-up falls between a
    // waiter's check and its wait. Ring room first: a writer waiting for it holds
    // the generator mutex.
    {
        std::lock_guard<std::mutex> lock(this->rxMutex);
        this->rxMsgBufferNotFull.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(this->txMutex);
        this->txMsgBufferNotEmpty.notify_all();
        this->txMsgBufferNotFull.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(protocolMutex);
        protocolReadyCv.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(generatorMutex);
        ackRequestCv.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(sleepMutex);
        stopWakeCv.notify_all();
    }
    // The joinable check makes a second call a no-op, such as the destructor's call after
    // disconnect.
    for (std::thread* t : {&this->rxThread, &this->txThread, &generatorThread, &saturationThread}) {
        if (t->joinable()) {
            t->join();
        }
    }
}

template <class Board>
bool DemoDevice<Board>::sleepUntil(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(sleepMutex);
    // wait_until with a predicate returns the predicate: true on stop, which is negated to false.
    // When the deadline passes without a stop, the result is true, and a deadline already past
    // returns at once.
    return !stopWakeCv.wait_until(lock, deadline, [this] { return this->stopConnectionFlag.load(); });
}

// --- settings the generator follows ---

template <class Board>
void DemoDevice<Board>::takeGeneratorSettings() {
    using namespace dvkCommLib;
    // The lock order is paramsMutex, then generatorParamsMutex. takeSamplingRate and
    // selectChannelsResolutions both expect paramsMutex to be held here.
    std::lock_guard<std::mutex> params(this->paramsMutex);
    {
        std::lock_guard<std::mutex> generator(generatorParamsMutex);
        vcVoltageRangeCopy = demo::inBaseUnits(this->vcVoltageRange);
        vcCurrentRangeCopy = demo::inBaseUnits(this->vcCurrentRange);
        ccVoltageRangeCopy = demo::inBaseUnits(this->ccVoltageRange);
        ccCurrentRangeCopy = demo::inBaseUnits(this->ccCurrentRange);
    }
    takeSamplingRate();
    selectChannelsResolutions();
}

// paramsMutex held.
template <class Board>
void DemoDevice<Board>::takeSamplingRate() {
    using namespace dvkCommLib;
    // The rate is in Hz without a prefix, so a 10 kHz rate gives dt = 1e-4 s. A rate of zero or
    // below keeps the previous values (initially 10000 Hz and 100 samples per block).
    const double rate = this->samplingRate.getNoPrefixValue();
    std::lock_guard<std::mutex> generator(generatorParamsMutex);
    if (rate > 0.0) {
        generatorRateHz = rate;
        samplesPerBlock = demoSamplesPerBlock(rate);
        scales.dt = 1.0 / rate;
    }
}

template <class Board>
dvkCommLib::ErrorCodes_t DemoDevice<Board>::takeRange(dvkCommLib::ErrorCodes_t ret,
                                                      const std::vector<dvkCommLib::RangedMeasurement_t>& ranges,
                                                      uint16_t rangeIdx, dvkCommLib::RangedMeasurement_t& copy) {
    // After a failed command, the generator keeps its previous copy and the resolutions are left
    // alone.
    if (ret != dvkCommLib::Success) {
        return ret;
    }
    std::lock_guard<std::mutex> params(this->paramsMutex);
    {
        std::lock_guard<std::mutex> generator(generatorParamsMutex);
        copy = dvkCommLib::demo::inBaseUnits(ranges[rangeIdx]);
    }
    // The codes per volt or ampere are recomputed from the copy just taken, still under
    // paramsMutex.
    selectChannelsResolutions();
    return ret;
}

template <class Board>
dvkCommLib::ErrorCodes_t DemoDevice<Board>::setVCCurrentRange(uint16_t currentRangeIdx) {
    return takeRange(MessageDispatcher::setVCCurrentRange(currentRangeIdx), this->vcCurrentRangesArray,
                     currentRangeIdx, vcCurrentRangeCopy);
}

template <class Board>
dvkCommLib::ErrorCodes_t DemoDevice<Board>::setCCCurrentRange(uint16_t currentRangeIdx) {
    return takeRange(MessageDispatcher::setCCCurrentRange(currentRangeIdx), this->ccCurrentRangesArray,
                     currentRangeIdx, ccCurrentRangeCopy);
}

template <class Board>
dvkCommLib::ErrorCodes_t DemoDevice<Board>::setSamplingRate(uint16_t samplingRateIdx) {
    using namespace dvkCommLib;
    // The dispatcher's command runs first, and the generator follows it only when it succeeds.
    ErrorCodes_t ret = MessageDispatcher::setSamplingRate(samplingRateIdx);
    if (ret != Success) {
        return ret;
    }
    std::lock_guard<std::mutex> params(this->paramsMutex);
    takeSamplingRate();
    return ret;
}

// paramsMutex held, as for every board.
template <class Board>
void DemoDevice<Board>::selectChannelsResolutions() {
    // The board's own resolutions come first; the generator's scales follow from the range copies
    // in base units.
    Board::selectChannelsResolutions();
    std::lock_guard<std::mutex> generator(generatorParamsMutex);
    // Source index 0 uses the voltage-clamp range and 1 the current-clamp range; any other index
    // keeps the previous scale.
    if (this->selectedVoltageSourceIdx == 0) {
        scales.voltageCodesPerVolt = 1.0 / vcVoltageRangeCopy.step;
    } else if (this->selectedVoltageSourceIdx == 1) {
        scales.voltageCodesPerVolt = 1.0 / ccVoltageRangeCopy.step;
    }
    if (this->selectedCurrentSourceIdx == 0) {
        scales.currentCodesPerAmpere = 1.0 / vcCurrentRangeCopy.step;
    } else if (this->selectedCurrentSourceIdx == 1) {
        scales.currentCodesPerAmpere = 1.0 / ccCurrentRangeCopy.step;
    }
}

// --- answers written straight into the receive ring ---

template <class Board>
dvkCommLib::ErrorCodes_t DemoDevice<Board>::digitalOffsetCompensation(uint16_t channelIdx) {
    using namespace dvkCommLib;
    // A channel at or past currentChannelsNum is answered with an error and nothing is written.
    if (channelIdx >= this->currentChannelsNum) {
        return ErrorValueOutOfRange;
    }
    CompensationControl_t control;
    (void)this->getLiquidJunctionControl(control); // the model's own control: always 0
    double zeroCode;
    {
        std::lock_guard<std::mutex> params(this->paramsMutex);
        zeroCode = this->offsetZeroCode;
    }
    // For example, with a step of 0.1 and a zero code of 32768, the code is round(132 + 32768) =
    // 32900.
    const double code = std::round(SimulatedOffset / control.step + zeroCode);
    // The code is clamped to 0..65535 before the cast, so an out-of-range offset saturates instead
    // of wrapping.
    const uint16_t words[2] = {channelIdx, static_cast<uint16_t>(std::min(std::max(code, 0.0), 65535.0))};
    std::unique_lock<std::mutex> generator(generatorMutex);
    writeRxWords(generator, MsgDevDigitalOffsetComp, words, 2);
    return Success;
}

template <class Board>
dvkCommLib::ErrorCodes_t DemoDevice<Board>::resetFpga() {
    using namespace dvkCommLib;
    std::unique_lock<std::mutex> generator(generatorMutex);
    // The reset answer carries no payload words.
    writeRxWords(generator, MsgDevFpgaResetDone, nullptr, 0);
    // After the write, whose wait for room lets the lock go: the protocol running when the
    // answer is written is the one that stops.
    protocolRunning = false;
    return Success;
}

template <class Board>
bool DemoDevice<Board>::writeRxWords(std::unique_lock<std::mutex>& generator, uint16_t typeId,
                                     const uint16_t* words, uint16_t count) {
    // waitRxRoom is given the lock so that it can release it while waiting for room; after it
    // returns, the lock is held again.
    if (!this->waitRxRoom(count, &generator)) {
        return false;
    }
    const typename Board::RxWordsOut_t out = this->rxWordsOut();
    for (uint16_t i = 0; i < count; i++) {
        out[i] = words[i];
    }
    // Ids rise by one per message under generatorMutex and wrap at 65536, so messages from the
    // four writers get consecutive ids.
    this->publishRxMessage(generatorMsgId++, typeId, count);
    return true;
}

template <class Board>
bool DemoDevice<Board>::writeHeader(const dvkCommLib::ProtocolWalk_t& walk) {
    // Walk positions are truncated to 16 bits, one word each.
    const uint16_t words[4] = {runningProtocol.protocolId, static_cast<uint16_t>(walk.item),
                               static_cast<uint16_t>(walk.reps), static_cast<uint16_t>(walk.sweep)};
    std::unique_lock<std::mutex> generator(generatorMutex);
    return writeRxWords(generator, dvkCommLib::MsgDevProtocolHeader, words, 4);
}

template <class Board>
bool DemoDevice<Board>::writeTail() {
    const uint16_t words[1] = {runningProtocol.protocolId};
    std::unique_lock<std::mutex> generator(generatorMutex);
    // Cleared under the same lock that resetFpga takes, before the write's wait can release it.
    protocolRunning = false;
    return writeRxWords(generator, dvkCommLib::MsgDevProtocolTail, words, 1);
}

template <class Board>
bool DemoDevice<Board>::writeDataBlock(const dvkCommLib::GeneratorPass_t& pass, int64_t first, int64_t remaining,
                                       int64_t& count) {
    using namespace dvkCommLib;
    std::unique_lock<std::mutex> generator(generatorMutex);
    int64_t m;
    {
        std::lock_guard<std::mutex> params(generatorParamsMutex);
        // The block size is clamped to 0..samplesPerBlock. For example, 250 remaining samples with
        // 100 per block gives blocks of 100, 100 and 50.
        m = std::max<int64_t>(0, std::min<int64_t>(remaining, samplesPerBlock));
    }
    const uint32_t copies = this->voltageChannelsNum;
    // Two index words plus two words per channel per sample: 4 channels and 100 samples make 802
    // words.
    const uint32_t words = 2 + 2 * copies * static_cast<uint32_t>(m);
    if (!this->waitRxRoom(words, &generator)) {
        return false;
    }
    const typename Board::RxWordsOut_t out = this->rxWordsOut();
    out[0] = 0; // first sample index: the demo streams none
    out[1] = 0;
    bool saturated = false;
    {
        // The scales are read again at write time, so a range or holding change made during the
        // wait for room already applies to this block.
        std::lock_guard<std::mutex> params(generatorParamsMutex);
        writePassSamples(pass, first, static_cast<uint32_t>(m), scales, membrane,
                         SampleWordsOut_t{out.ring, out.first + 2, RxWordRingMask, copies}, saturated);
    }
    // The flag is sticky: it stays set until the reporter has written a saturation message.
    saturationFlag = saturationFlag || saturated;
    this->publishRxMessage(generatorMsgId++, MsgDevData, static_cast<uint16_t>(words));
    // The caller reduces `remaining` by this count; a count of 0 is possible when `remaining` is
    // not positive.
    count = m;
    return true;
}

// --- threads ---

template <class Board>
std::chrono::milliseconds DemoDevice<Board>::acknowledgementWait(uint16_t) {
    return dvkCommLib::demo::AcknowledgementWait;
}

template <class Board>
void DemoDevice<Board>::ackFromGenerator(uint16_t heading) {
    std::lock_guard<std::mutex> generator(generatorMutex);
    ackRequest = true; // a request not yet handed over merges with this one
    // The heading is stored but never compared, so merged requests release every waiting sender at
    // once.
    ackRequestId = heading;
    ackRequestCv.notify_all();
}

template <class Board>
void DemoDevice<Board>::readAndParseMessagesForGenerator() {
    // After a stop, the loop keeps going while acknowledgement contexts are still open, so senders
    // that are waiting are released and not stranded.
    auto ending = [this] { return this->stopConnectionFlag && this->txAckCxtNum <= 0; };
    while (!ending()) {
        std::unique_lock<std::mutex> generator(generatorMutex);
        // Wakes at least once a second to recheck `ending`.
        ackRequestCv.wait_for(generator, dvkCommLib::demo::AckRequestWait,
                              [&] { return ackRequest || ending(); });
        if (ackRequest) {
            {
                // The dispatcher's acknowledgement mutex is taken inside generatorMutex, as the
                // lock order allows, and the notification follows its release.
                std::lock_guard<std::mutex> ack(this->txAckMutex);
                this->txAckReceived = true;
            }
            this->txAckCv.notify_all();
            // Consumed under generatorMutex, so a request arriving later sets the flag again.
            ackRequest = false;
        }
    }
    this->finishReceiving();
}

template <class Board>
void DemoDevice<Board>::unwrapAndSendMessagesForGenerator() {
    using namespace dvkCommLib;
    auto ending = [this] { return this->stopConnectionFlag && this->txAckCxtNum <= 0; };
    while (!ending()) {
        MsgDescriptor_t desc;
        {
            std::unique_lock<std::mutex> lock(this->txMutex);
            // Waits in 100 ms slices so that `ending` is checked even if no notification arrives.
            while (this->txMsgBufferReadLength == 0 && !ending()) {
                this->txMsgBufferNotEmpty.wait_for(lock, demo::HostMessageWait);
            }
            if (this->txMsgBufferReadLength == 0) {
                continue;
            }
            // Only the descriptor is copied. The read offset moves only after interpretation, so
            // senders cannot overwrite the payload words while they are still being read.
            desc = this->txMsgBuffer[this->txMsgBufferReadOffset];
        }
        const dvkCommLib::PayloadView_t payload{this->txDataBuffer.get(), desc.startDataPtr, TxWordRingMask, desc.dataLength};
        interpretHostMessage(desc.typeId, payload);
        // Types that are missing from txAckMap, or mapped to false, get no acknowledgement.
        auto acked = this->txAckMap.find(desc.typeId);
        if (acked != this->txAckMap.end() && acked->second) {
            // The acknowledgement is requested only after interpretation, so a released sender
            // finds its item or holding level already applied.
            ackFromGenerator(desc.heading);
        }
        std::lock_guard<std::mutex> lock(this->txMutex);
        this->txMsgBufferReadOffset = (this->txMsgBufferReadOffset + 1) & TxMsgRingMask;
        this->txMsgBufferReadLength--;
        this->txMsgBufferNotFull.notify_all();
    }
}

template <class Board>
dvkCommLib::ItemResolutions_t DemoDevice<Board>::itemResolutions() {
    dvkCommLib::ItemResolutions_t res;
    std::lock_guard<std::mutex> params(this->paramsMutex);
    // Protocol resolutions follow the selected voltage-clamp voltage range and current-clamp
    // current range. An index past its table gives 0, so every level decoded with it is 0.
    const uint16_t v = this->selectedVcVoltageRangeIdx;
    const uint16_t c = this->selectedCcCurrentRangeIdx;
    res.voltage = v < this->voltageProtocolResolution.size() ? this->voltageProtocolResolution[v] : 0.0;
    res.current = c < this->currentProtocolResolution.size() ? this->currentProtocolResolution[c] : 0.0;
    res.time = this->timeProtocolStep;
    res.frequency = this->frequencyProtocolResolution;
    return res;
}

template <class Board>
void DemoDevice<Board>::interpretHostMessage(uint16_t typeId, const dvkCommLib::PayloadView_t& payload) {
    using namespace dvkCommLib;
    // A structure message starts a new protocol in the builder.
    if (typeId == MsgVoltageProtocolStruct || typeId == MsgCurrentProtocolStruct) {
        std::lock_guard<std::mutex> protocol(protocolMutex);
        protocolBuilder.startStructure(payload);
    } else if (isGeneratorItemMessage(typeId)) {
        GeneratorItem_t item;
        // The resolutions are taken before protocolMutex, so paramsMutex is never held together
        // with it.
        if (decodeGeneratorItem(typeId, payload, itemResolutions(), item)) {
            std::lock_guard<std::mutex> protocol(protocolMutex);
            // The generator is woken only when storeItem returns true; generateData and
            // runProtocol then see ready().
            if (protocolBuilder.storeItem(item)) {
                protocolReadyCv.notify_all();
            }
        }
    } else if (typeId == MsgRegistersCtrl) {
        const dvkCommLib::ItemResolutions_t res = itemResolutions();
        const HoldingLevels_t levels = decodeHoldingLevels(payload, this->holdingVoltageRegister,
                                                           this->holdingCurrentRegister, res.voltage, res.current);
        // Only the levels found in the message change; the other level keeps its value.
        std::lock_guard<std::mutex> params(generatorParamsMutex);
        if (levels.voltageSet) {
            scales.holdingVoltage = levels.voltage;
        }
        if (levels.currentSet) {
            scales.holdingCurrent = levels.current;
        }
    }
    // Everything else (rates, switches, start, offsets, zap, triggers) only needs its acknowledgement.
}

template <class Board>
void DemoDevice<Board>::generateData() {
    while (!this->stopConnectionFlag) {
        {
            std::unique_lock<std::mutex> protocol(protocolMutex);
            protocolReadyCv.wait_for(protocol, dvkCommLib::demo::ProtocolWait, [this] {
                return protocolBuilder.ready() || this->stopConnectionFlag;
            });
            // Stop is checked before readiness, so a protocol completed during shutdown is not
            // started.
            if (this->stopConnectionFlag) {
                return;
            }
            // A one-second wait that ends without a complete protocol just starts the next round.
            if (!protocolBuilder.ready()) {
                continue;
            }
            // The protocol is moved out under protocolMutex; after that, runProtocol takes the
            // lock only for its readiness check.
            protocolBuilder.takePending(runningProtocol);
        }
        // runProtocol returns false only on stop.
        if (!runProtocol()) {
            return;
        }
    }
}

// One block per tick, on deadlines counted from the protocol's start so that a
// late tick is caught up and the stream never drifts. False on stop.
template <class Board>
bool DemoDevice<Board>::runProtocol() {
    using namespace dvkCommLib;
    {
        std::lock_guard<std::mutex> generator(generatorMutex);
        // Set before the first block; when resetFpga clears it, the loop ends at the next tick.
        protocolRunning = true;
    }
    dvkCommLib::ProtocolWalk_t walk;
    dvkCommLib::GeneratorPass_t pass;
    int64_t remaining = 0;
    int64_t done = 0;
    bool newPass = true;
    const Clock::time_point start = Clock::now();
    // Counting starts at 1, so the first deadline is one tick after the start. When a block runs
    // late, the following deadlines are already past and their sleeps return at once until the
    // stream has caught up.
    for (uint64_t tick = 1;; tick++) {
        {
            std::lock_guard<std::mutex> protocol(protocolMutex);
            if (protocolBuilder.ready()) {
                // A newer protocol is complete: this one ends here and the new one starts at once.
                return writeTail();
            }
        }
        {
            std::lock_guard<std::mutex> generator(generatorMutex);
            if (!protocolRunning) {
                return true; // reset: no tail
            }
        }
        if (newPass) {
            // A default walk begins at item 0.
            const GeneratorItem_t& item = runningProtocol.items[walk.item];
            double rate;
            {
                std::lock_guard<std::mutex> params(generatorParamsMutex);
                rate = generatorRateHz;
            }
            // The rate is read once per pass, so a rate change takes effect at the next pass.
            pass = setUpPass(item, passStepIndex(walk, item), rate);
            remaining = pass.samples;
            done = 0;
            // Each pass opens with its own header before its first data block.
            if (!writeHeader(walk)) {
                return false;
            }
            newPass = false;
        }
        int64_t count = 0;
        if (!writeDataBlock(pass, done, remaining, count)) {
            return false;
        }
        remaining -= count;
        done += count;
        bool over = false;
        if (remaining <= 0) {
            newPass = true;
            // When advanceWalk reports no further pass, the protocol has ended and its tail
            // follows the last block.
            if (!advanceWalk(walk, runningProtocol)) {
                if (!writeTail()) {
                    return false;
                }
                over = true;
            }
        }
        if (!sleepUntil(start + tick * demo::Tick)) {
            return false;
        }
        // Checked after the sleep, so the last block still fills its tick before the next protocol
        // can start.
        if (over) {
            return true;
        }
    }
}

template <class Board>
void DemoDevice<Board>::saturationFromGenerator() {
    const Clock::time_point start = Clock::now();
    // The loop ends when sleepUntil reports a stop.
    for (uint64_t period = 1; sleepUntil(start + period * dvkCommLib::demo::SaturationPeriod); period++) {
        std::unique_lock<std::mutex> generator(generatorMutex);
        if (saturationFlag) {
            const uint16_t flags[1] = {1};
            if (!writeRxWords(generator, dvkCommLib::MsgDevSaturation, flags, 1)) {
                return;
            }
            // Cleared only after a successful write, so a saturation is reported once the ring has
            // room.
            saturationFlag = false;
        }
    }
}

#endif
