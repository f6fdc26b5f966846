#ifndef DEVICEDATAPRODUCER_H
#define DEVICEDATAPRODUCER_H

#include <QThread>
#include <QTimer>
#include <QVector>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "commlib.h"
#include "datachunk.h"
#include "glbguicontrolsdisabler.h"

class MessageSource;
class ProtocolHook;
class SampleRings;

// The one thread that drains the device library: every decoded data block becomes a chunk
// descriptor and its samples in the sample rings, every protocol header an entry of a
// 16-entry table of where recent protocols begin, every status message a signal.
class DeviceDataProducer : public QThread {
    Q_OBJECT

public:
    static constexpr int HooksNum = 16;
    static constexpr int HookWaitMs = 50;
    static constexpr int DataRateIntervalMs = 1000;

    // Drains `commLib` (not owned) into the process-wide rings.
    DeviceDataProducer(dvkCommLib::CommLib* commLib, QObject* parent);
    // Drains `source` (not owned) into `rings` (not owned).
    DeviceDataProducer(MessageSource* source, SampleRings* rings, QObject* parent);
    ~DeviceDataProducer() override;

    DeviceDataProducer(const DeviceDataProducer&) = delete;
    DeviceDataProducer& operator=(const DeviceDataProducer&) = delete;

    // A new hook (owned by the caller) on the first descriptor of protocol `protId`, or null
    // when it is not, or no longer, in the table after waiting up to 50 ms. Any thread.
    ProtocolHook* getProtocolHook(unsigned int protId);
    // Makes every reader waiting for chunks return now, publishing nothing. Any thread.
    void wakeReaders();
    // Holds the samples back at a chosen point, so that a run can be ended exactly there: of
    // the last protocol to begin since, the first `values` data values are published, and the
    // rest, with all that follows, wait for releaseData() or the stop. Any thread.
    void holdData(qint64 values);
    void releaseData();
    // Whether the hold has stopped the samples, every value it lets through published.
    bool dataHeld();

    SampleRings* getRings() const { return rings; }
    unsigned int getCurrentChannels() const { return currentChannels; }
    unsigned int getVoltageChannels() const { return voltageChannels; }

public slots:
    // Ends the loop and returns once it has been left; a stop before the loop started holds.
    void onStopProducing();
    void onComputeBitRate();

signals:
    void protocolEnded();
    void frontEndSaturation(QVector<int> channels);
    void offsetCompensated(unsigned short channelIdx, double compensatedValue);
    void enableGuiControls(GlbGuiControlsDisabler_t cause);
    void bitRateComputed(double valuesPerSecond);

protected:
    void run() override;

private:
    struct HookEntry {
        unsigned int protocolId = 0xFFFF;
        uint64_t firstChunk = 0x3FFFFF;
        bool written = false; // an unwritten entry never matches, whatever its id
    };

    void init();
    void handleMessage(const dvkCommLib::RxOutput_t& rx);
    void onProtocolHeader(const dvkCommLib::RxOutput_t& rx);
    void reportSaturation(const dvkCommLib::RxOutput_t& rx);
    // Publishes a data block, as far as a hold lets it.
    void publishData(const double* values, uint16_t n);

    std::unique_ptr<MessageSource> ownSource;
    MessageSource* source;
    SampleRings* rings;

    unsigned int voltageChannels = 0;
    unsigned int currentChannels = 0;
    bool inProtocol = false;
    DataChunk_t currentTuple;
    std::unique_ptr<dvkCommLib::RxOutput_t> rx; // one block of 32 KiB, reused

    // Standard locks rather than Qt's, so the thread checker sees the order they give.
    std::mutex hooksMutex;
    std::array<HookEntry, HooksNum> protocolHooks;
    int hookIndex = 0;
    std::condition_variable hookAddedCondition;

    // A stop is kept until the loop honours it, even one issued before the loop began.
    std::mutex stateMutex;
    bool producing = true;
    bool stopped = true;
    std::condition_variable stoppedCondition;
    // The hold on the samples (stateMutex): armed until released, counting what it published
    // of the protocol that began last, holding once the rest waits.
    struct DataHold {
        bool armed = false;
        bool counting = false;
        bool holding = false;
        qint64 limit = 0;
        qint64 published = 0;
    } hold;
    std::condition_variable holdCondition;

    QTimer dataRateTimer;
    std::mutex dataRateMutex;
    qint64 dataRateCount = 0;
};

#endif
