/*
 * Builds the soak run's simulated amplifier: a simulated device whose protocol streamer produces
 * samples from codesAt. It also maps between time points and wall-clock times, and from staircase
 * readings back to time points. The constructor routes host messages from the amplifier to the
 * streamer, and the destructor unhooks that route before the streamer is destroyed.
 */
#include "fastmodel.h"

#include "commlibtypes.h"
#include "protocolstreamer.h"
#include "scriptedamplifier.h"
#include "simulatedmodel.h"

namespace {

constexpr unsigned Channels = 8;
// The pulse in codes of the model's 500 mV range (about 10 mV) and of its 300 pA range
// (about 100 pA, what 10 mV drives through 100 MOhm).
constexpr long PulseVoltageCodes = 298;
constexpr long PulseCurrentCodes = 10900;

// Fills 8 interleaved voltage and current code pairs in offset binary around 32768. At timePoint
// 1000 the step is 1000 / 128 = 7, so the staircase channel reads 7 - 8192, code 24583. While item
// 0 plays, every current code carries the pulse, staircase and calibration channels included.
void codesAt(uint64_t timePoint, uint32_t item, uint16_t* codes) {
    const long step = static_cast<long>((timePoint / FastModel::StairPoints) % FastModel::StairSteps);
    const bool pulse = item == 0;
    for (unsigned c = 0; c < Channels; c++) {
        long voltage = pulse ? PulseVoltageCodes : 0;
        if (c == FastModel::StairChannel) {
            voltage = step - FastModel::StairSteps / 2;
        } else if (c == FastModel::CalibrationChannel) {
            voltage = FastModel::CalibrationCodes;
        }
        codes[2 * c] = static_cast<uint16_t>(32768 + voltage);
        codes[2 * c + 1] = static_cast<uint16_t>(32768 + (pulse ? PulseCurrentCodes : 0));
    }
}

} // namespace

const char FastModel::Serial[] = "SOAK8";

struct FastModel::Parts {
    SimulatedModel model{Serial, dvkCommLib::DeviceOctrixAutoplex};
    std::unique_ptr<ftdisim::ProtocolStreamer> streamer;
};

FastModel::FastModel() : parts(new Parts) {
    ftdisim::ProtocolStreamConfig config;
    config.voltageChannels = Channels;
    config.currentChannels = Channels;
    config.timePointsPerSecond = Rate;
    config.resolutions.time = 1.0 / 10240.0; // the model's protocol time step
    config.codes = codesAt;
    config.threadName = "sim-amplifier";
    parts->streamer.reset(new ftdisim::ProtocolStreamer(*parts->model.amp, config));
    ftdisim::ProtocolStreamer* streamer = parts->streamer.get();
    // The lambda captures the streamer pointer, which stays valid as long as the observer is
    // installed, because the destructor clears the observer before parts is destroyed.
    parts->model.amp->setHostObserver([streamer](const ftdisim::HostMessage& m) { streamer->hostMessage(m); });
}

FastModel::~FastModel() {
    parts->model.amp->setHostObserver(nullptr);
}

FastModel::Clock::time_point FastModel::due(uint64_t timePoint) const {
    // Time point 200000 falls one second after the streamer's start.
    return parts->streamer->startTime() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timePoint / Rate));
}

uint64_t FastModel::timePointNow() const {
    // Truncates, so the result is the last time point already due.
    return static_cast<uint64_t>(std::chrono::duration<double>(Clock::now() - parts->streamer->startTime()).count() *
                                 Rate);
}

uint64_t FastModel::stepEnd(long codes, uint64_t notAfter) {
    // Maps a code offset back to a step index, wrapping negative offsets into range: -8185 gives
    // 7.
    const uint64_t step = static_cast<uint64_t>((codes + StairSteps / 2) % StairSteps + StairSteps) % StairSteps;
    const uint64_t latestStep = notAfter / StairPoints;
    // Counts the steps back from the latest step to the newest one with that index, modulo 16384.
    const uint64_t back = (latestStep % StairSteps + StairSteps - step) % StairSteps;
    // Fewer steps have passed than that, so no such step exists yet. With notAfter 800 and index
    // 7, latestStep is 6 and back is 16383.
    if (back > latestStep) {
        return 0;
    }
    // With index 7 and notAfter 1000 this gives 7 * 128 + 127 = 1023, the end of the step that
    // contains notAfter, which can lie past it.
    return (latestStep - back) * StairPoints + StairPoints - 1;
}
