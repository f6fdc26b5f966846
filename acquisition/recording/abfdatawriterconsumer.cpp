#include "abfdatawriterconsumer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
// Blocks of whole frames gathered before a write: 256 KiB, few enough system calls that the
// writes keep up with the disk.
constexpr int BlocksPerWrite = 32;
} // namespace

AbfDataWriterConsumer::AbfDataWriterConsumer(DeviceDataProducer* producer, unsigned int currents, unsigned int voltages)
    : DataWriterConsumer(producer, currents, voltages) {
    fileExtension = QStringLiteral(".abf");
    formatId = 0;
    blockCapacity = recordBlockCapacity(channelsNum);
    sampleBuffer.resize(std::size_t(blockCapacity) * BlocksPerWrite);
}

AbfDataWriterConsumer::~AbfDataWriterConsumer() {
    onStopConsuming();
    endFile(decisions.endOfConsumption(framesWritten.load() > 0, true), false);
}

// --- GUI thread: files ---

bool AbfDataWriterConsumer::openFile() {
    auto file = std::make_unique<ABF>();
    const bool opened = openUnderFreeName([this, &file](const QString& path, bool& nameTaken) {
        // New files only: a file that appeared since the name was found is never overwritten.
        const int answer = file->Open(path, QIODevice::WriteOnly | QIODevice::NewOnly);
        if (answer == ABF::Done) {
            return true;
        }
        openFailure = {path, file->failureReason()};
        // Taken meanwhile: by a file, or by a link the existence test could not follow.
        const QFileInfo now(path);
        nameTaken = answer == ABF::NotOpen && (now.exists() || now.isSymLink());
        if (answer == ABF::WriteFailed) {
            QFile::remove(path); // ours, made just now
        }
        return false;
    });
    if (!opened) {
        return false;
    }
    writer = std::move(file);
    framesWritten.store(0);
    framesTaken.store(0);
    sweeps.startFile();
    synchRefused.store(false);
    refusalReported = false;
    return true;
}

void AbfDataWriterConsumer::manageConsumptionEnd() {
    const RunFailure_t failure = takeRunFailure();
    const QString reason = writer != nullptr ? writer->failureReason() : QString();
    endFile(decisions.endOfConsumption(framesWritten.load() > 0, failure != RunOk), failure != RunOk);
    reportFailure(failure, reason, sectionsLeftOut);
}

void AbfDataWriterConsumer::endFile(RecordingFileEnd_t end, bool failed) {
    sectionsLeftOut = false;
    switch (end) {
    case FileEndNothing:
    case FileEndKeepOpen:
        return;
    case FileEndDelete:
        writer->Close();
        QFile::remove(fileName);
        break;
    case FileEndFinalise: {
        closePendingTag();
        SynchEntry_t last;
        if (fileEpisodic && sweeps.closeSweep(last)) {
            storeSynchEntry(last);
        }
        if (synchRefused.load()) {
            reportRefusal();
        }
        // After a failed write the user hears of the file once, from the failure.
        if (writer->finalize(std::max(1, sweeps.entries())) != ABF::Done && !failed) {
            warn(QStringLiteral("The recording file %1 could not be completed:\n%2.")
                     .arg(QDir::toNativeSeparators(fileName), writer->failureReason()));
        }
        sectionsLeftOut = writer->leftSectionsOut();
        break;
    }
    }
    framesWritten.store(0);
    framesTaken.store(0);
    writer.reset();
    recordingEnded();
}

void AbfDataWriterConsumer::reportRefusal() {
    if (!refusalReported) {
        refusalReported = true;
        warn(QStringLiteral("The recording file %1 cannot hold every tag and sweep: those beyond its limits "
                            "(4096 of each, times below 2^31) were left out.")
                 .arg(QDir::toNativeSeparators(fileName)));
    }
}

// --- GUI thread: tags ---

qint64 AbfDataWriterConsumer::tagTimeOfFrames(qint64 frames) const {
    // A gap-free file counts its tag times in samples, an episodic one in frames.
    return fileEpisodic ? frames : frames * channelsNum;
}

qint64 AbfDataWriterConsumer::currentTagTime() const {
    return tagTimeOfFrames(framesTaken.load());
}

void AbfDataWriterConsumer::writeTag(const RecordingTag_t& tag) {
    if (!writer->addTag(tag.time, tag.text)) {
        reportRefusal();
    }
}

// --- the run ---

void AbfDataWriterConsumer::startConsuming() {
    runWriting = true;
    pendingSamples = 0;
    sinceRefresh.start();
    if (!runStartsFile) {
        return; // a continued gap-free file keeps its ranges and interval
    }
    AbfSetup setup;
    setup.episodic = fileEpisodic;
    setup.samplingIntervalUs = float(1000000.0 / fileSettings.samplingRate);
    setup.currentChannels = currentChannels;
    setup.voltageChannels = voltageChannels;
    setup.currentRange = fileSettings.currentRange;
    setup.voltageRange = fileSettings.voltageRange;
    layout = RecordedChannels(int(currentChannels), int(voltageChannels), fileSettings.currentRange.max,
                              fileSettings.voltageRange.max);
    if (writer->initSections(setup) != ABF::Done) {
        runWriting = false;
        failRun(RunWriteFailed);
    }
}

void AbfDataWriterConsumer::consumeChunk(const QVector<double>& chunk, const WalkPosition& /*at*/) {
    const int frames = chunk.size() / channelsNum;
    if (!runWriting || frames == 0) {
        return;
    }
    sweeps.samplesArrive(framesTaken.load(std::memory_order_relaxed));
    writeFrames(chunk.constData(), frames);
    if (runWriting && sinceRefresh.elapsed() >= RefreshIntervalMs) {
        sinceRefresh.restart();
        if (writePending() && writer->refreshHeaders() != ABF::Done) {
            runWriting = false;
            failRun(RunWriteFailed);
        }
    }
}

void AbfDataWriterConsumer::writeFrames(const double* values, int frames) {
    const int capacity = int(sampleBuffer.size());
    while (frames > 0 && runWriting) {
        const int n = std::min(frames, (capacity - pendingSamples) / channelsNum);
        framesToCodes(values, n, layout, sampleBuffer.data() + pendingSamples);
        pendingSamples += n * channelsNum;
        framesTaken.fetch_add(n, std::memory_order_relaxed);
        values += n * channelsNum;
        frames -= n;
        if (capacity - pendingSamples < channelsNum) {
            writePending();
        }
    }
}

bool AbfDataWriterConsumer::writePending() {
    if (!runWriting) {
        return false;
    }
    const int samples = pendingSamples;
    pendingSamples = 0;
    int done = 0;
    if (samples > 0 && writer->WriteRawData(sampleBuffer.data(), 2, samples) == ABF::Done) {
        done = samples;
    } else {
        // A disk that fills up takes part of a batch: the whole blocks that still fit are kept.
        for (int n = std::min(blockCapacity, samples);
             n > 0 && writer->WriteRawData(sampleBuffer.data() + done, 2, n) == ABF::Done;
             n = std::min(blockCapacity, samples - done)) {
            done += n;
        }
    }
    framesWritten.fetch_add(done / channelsNum, std::memory_order_relaxed);
    sweeps.written(done);
    if (done < samples) {
        runWriting = false;
        failRun(RunWriteFailed);
        return false;
    }
    return true;
}

void AbfDataWriterConsumer::sweepChanged(int /*sweep*/) {
    // A sweep's length counts only samples in the file.
    writePending();
    SynchEntry_t entry;
    if (fileEpisodic && sweeps.closeSweep(entry)) {
        storeSynchEntry(entry);
    }
}

void AbfDataWriterConsumer::storeSynchEntry(const SynchEntry_t& entry) {
    if (!writer->setSynchEntry(entry.index, entry.start, entry.length)) {
        synchRefused.store(true);
    }
}

void AbfDataWriterConsumer::ringOverrun() {
    failRun(RunOverrun);
}

void AbfDataWriterConsumer::endConsuming() {
    // Every protocol end leaves a file that opens as it stands.
    if (writePending() && writer->refreshHeaders() != ABF::Done) {
        failRun(RunWriteFailed);
    }
    runWriting = false;
}
