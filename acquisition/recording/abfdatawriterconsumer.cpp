#include "abfdatawriterconsumer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "openfileplace.h"
#include "protocolwalk.h"
#include "heldrecordings.h"
#include "recordingnames.h"

namespace {
// Blocks of whole frames gathered before a write: 256 KiB, few enough system calls that the
// writes keep up with the disk.
constexpr int BlocksPerWrite = 32;
} // namespace

AbfDataWriterConsumer::AbfDataWriterConsumer(DeviceDataProducer* producer, unsigned int currents, unsigned int voltages)
    : DataWriterConsumer(producer, currents, voltages) {
    fileExtension = QString::fromLatin1(recordsettings::AbfExtension);
    formatId = 0;
    blockCapacity = recordBlockCapacity(channelsNum);
    sampleBuffer.resize(std::size_t(blockCapacity) * BlocksPerWrite);
}

AbfDataWriterConsumer::~AbfDataWriterConsumer() {
    onStopConsuming();
    endFile(decisions.endOfConsumption(framesWritten.load() > 0, true), false, false);
    // Disconnection: the held recordings get another chance while this recorder can say so.
    if (!heldLeftToProgramEnd) {
        tryHeldAgain();
    }
}

// --- GUI thread: files ---

bool AbfDataWriterConsumer::openFile() {
    auto file = std::make_unique<ABF>();
    const bool opened = openUnderFreeName([this, &file](const QString& path, bool& nameTaken) {
        // New files only: a file that appeared since the name was found is never overwritten.
        // Readable too: a file whose folder is removed is copied back from its descriptor.
        const int answer = file->Open(path, QIODevice::ReadWrite | QIODevice::NewOnly);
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
    sweepNow = 0;
    lastSweep = LastSweep_t{};
    synchRefused.store(false);
    refusalReported = false;
    return true;
}

void AbfDataWriterConsumer::manageConsumptionEnd() {
    RunFailure_t failure = takeRunFailure();
    HeldRecordings::RecordingEnd_t lostEnd =
        failure == RunFileLost && lostWhileRunning ? HeldRecordings::StoppedProtocolOn : HeldRecordings::EndedWithProtocol;
    // Also a file waiting for its continuation, or removed since the run's last look.
    if (failure == RunOk && writer != nullptr && !keepFileReachable()) {
        failure = RunFileLost;
    }
    if (lostEnd == HeldRecordings::EndedWithProtocol && startInProgress && !decisions.needsNewFile()) {
        lostEnd = HeldRecordings::StoppedStartUnrecorded; // the start that would have continued it
    }
    const QString reason = writer != nullptr ? writer->failureReason() : QString();
    endFile(decisions.endOfConsumption(framesWritten.load() > 0, failure != RunOk), failure != RunOk,
            failure == RunFileLost, lostEnd);
    if (failure == RunFileLost) {
        recordingEnded(); // the held recording's box and labbook line are out already
    } else {
        reportFailure(failure, reason, endedFile());
    }
}

void AbfDataWriterConsumer::endFile(RecordingFileEnd_t end, bool failed, bool held,
                                    HeldRecordings::RecordingEnd_t heldEnd) {
    fileDeleted = false;
    sweepsLeftOut = false;
    tagsLeftOut = false;
    if (writer != nullptr) {
        fileName = writer->path(); // where the run may have moved it
    }
    switch (end) {
    case FileEndNothing:
    case FileEndKeepOpen:
        return;
    case FileEndDelete:
        writer->Close();
        QFile::remove(fileName);
        RecordingNames::release(fileName);
        fileDeleted = true;
        break;
    case FileEndFinalise: {
        closePendingTag();
        lastSweep = LastSweep_t{};
        if (fileEpisodic) {
            endSweeps();
        }
        if (synchRefused.load()) {
            reportRefusal();
        }
        if (held) {
            noteCutSweep();
            // The open file is the only copy: held, never closed, while the program runs.
            holdFile(std::move(writer), fileEpisodic ? sweepsKept() : 0, fileName, lostReason, heldEnd);
            break;
        }
        // After a failed write the user hears of the file once, from the failure.
        const bool completed = writer->finalize(std::max(1, sweepsKept())) == ABF::Done;
        sweepsLeftOut = writer->sweepsLeftOut();
        tagsLeftOut = writer->tagsLeftOut();
        noteCutSweep();
        if (sweepsLeftOut) {
            trace = traceDescription();
            emit recordingNote(QStringLiteral("%1: no room was left on the disk for its table of sweeps; it holds %2")
                                   .arg(QFileInfo(fileName).completeBaseName(), trace));
        }
        if (!completed && !failed) {
            warn(QStringLiteral("The recording file %1 could not be completed:\n%2.")
                     .arg(QDir::toNativeSeparators(fileName), writer->failureReason()));
        } else if (sweepsLeftOut && !failed) {
            warn(QStringLiteral("The recording file %1 had no room left on the disk for its table of sweeps: it "
                                "holds %2.")
                     .arg(QDir::toNativeSeparators(fileName), trace));
        }
        break;
    }
    }
    framesWritten.store(0);
    framesTaken.store(0);
    writer.reset();
    recordingEnded();
}

void AbfDataWriterConsumer::endSweeps() {
    lastSweep = sweeps.lastSweep(sweepsOfOneLength, expectedSweepSamples(sweepNow));
    if (!lastSweep.present) {
        return;
    }
    if (lastSweep.kept) {
        storeSynchEntry(lastSweep.entry);
    } else {
        writer->cutData(lastSweep.entry.start * channelsNum);
    }
}

bool AbfDataWriterConsumer::lastSweepCut() const {
    return lastSweep.cut && !(sweepsLeftOut && lastSweep.entry.length == 0);
}

void AbfDataWriterConsumer::noteCutSweep() {
    if (lastSweepCut()) {
        emit recordingNote(QStringLiteral("%1: the last sweep was cut at %2 of %3 samples and is %4")
                               .arg(QFileInfo(fileName).completeBaseName())
                               .arg(lastSweep.entry.length / channelsNum)
                               .arg(lastSweep.whole / channelsNum)
                               .arg(lastSweep.kept ? QStringLiteral("kept") : QStringLiteral("left out")));
    }
}

int AbfDataWriterConsumer::sweepsKept() const {
    return sweeps.entries() + (lastSweep.present && lastSweep.kept ? 1 : 0);
}

DataWriterConsumer::EndedFile_t AbfDataWriterConsumer::endedFile() const {
    EndedFile_t ended;
    ended.deleted = fileDeleted;
    ended.tagsLeftOut = tagsLeftOut;
    if (fileDeleted) {
        ended.kept = QStringLiteral("No sample reached the file, so it was deleted: nothing of this recording is kept.");
        return ended;
    }
    const QString cut = QStringLiteral("cut at %1 of %2 samples")
                            .arg(lastSweep.entry.length / channelsNum)
                            .arg(lastSweep.whole / channelsNum);
    if (sweepsLeftOut) {
        ended.kept = QStringLiteral("There was no room left on the disk for the file's table of sweeps: it holds %1")
                         .arg(trace);
        if (!lastSweepCut()) {
            ended.kept += QLatin1Char('.');
        } else if (lastSweep.kept) {
            ended.kept += QStringLiteral("; its last sweep was %1.").arg(cut);
        } else {
            ended.kept += QStringLiteral("; the last sweep, %1, is left out.").arg(cut);
        }
        return ended;
    }
    if (!lastSweep.cut) {
        ended.kept = QStringLiteral("Every sample written before is kept.");
    } else if (lastSweep.kept) {
        ended.kept = QStringLiteral("Every sample written before is kept; the last sweep was %1.").arg(cut);
    } else {
        ended.kept = QStringLiteral("The file keeps the %1 whole sweeps written before; the last sweep, %2, is left out.")
                         .arg(lastSweep.entry.index)
                         .arg(cut);
    }
    return ended;
}

QString AbfDataWriterConsumer::traceDescription() const {
    const qint64 frames = writer->dataCount() / channelsNum;
    const QString trace = QStringLiteral("one gap-free trace of %1 frames").arg(frames);
    const int n = sweepsKept();
    if (n == 0) {
        return trace;
    }
    std::vector<std::pair<qint64, qint64>> sweepFrames; // start and length of each sweep, in frames
    sweepFrames.reserve(std::size_t(n));
    for (int s = 0; s < n; ++s) {
        qint64 start = 0;
        qint64 length = 0;
        writer->synchEntry(s, start, length);
        sweepFrames.emplace_back(start, length / channelsNum);
    }
    const bool lastCut = lastSweep.cut && lastSweep.kept;
    const bool oneLength = std::all_of(sweepFrames.begin(), sweepFrames.end(),
                                       [&](const auto& sweep) { return sweep.second == sweepFrames[0].second; });
    if (n > 1 && oneLength && !lastCut) {
        return QStringLiteral("%1, the %2 whole sweeps of %3 frames one after another")
            .arg(trace)
            .arg(n)
            .arg(sweepFrames[0].second);
    }
    QStringList where;
    for (int s = 0; s < n; ++s) {
        const auto& sweep = sweepFrames[std::size_t(s)];
        where << QStringLiteral("sweep %1 at frames %2 to %3")
                     .arg(s + 1)
                     .arg(sweep.first)
                     .arg(sweep.first + sweep.second - 1);
    }
    return QStringLiteral("%1: %2").arg(trace, where.join(QStringLiteral(", ")));
}

qint64 AbfDataWriterConsumer::expectedSweepSamples(int sweep) {
    std::lock_guard<std::mutex> lock(protocolInfoMutex);
    if (protocolItems.isEmpty()) {
        return 0;
    }
    // The device counts each pass of an item as its duration times the rate, rounded.
    const double framesPerMs = fileSettings.samplingRate / 1000.0;
    WalkPosition at;
    at.sweep = uint16_t(sweep);
    qint64 frames = 0;
    for (int tuples = 0; tuples < (1 << 20); ++tuples) {
        if (at.item < protocolItems.size()) {
            const ProtocolItem& item = *protocolItems[at.item];
            const int pass = item.applySteps ? at.repetition + 1 : sweep + 1;
            frames += std::llround(item.duration(pass, false) * framesPerMs);
        }
        if (advanceWalk(at, protocolItems, sweepsNum) != WalkNextItem) {
            break;
        }
    }
    return frames * channelsNum;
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

namespace {

// Whether every sweep shows as long as the first: no shown item's duration steps from sweep
// to sweep.
bool shownLengthKept(const ProtocolItems& items, int sweepsNum) {
    return std::all_of(items.begin(), items.end(), [sweepsNum](const std::shared_ptr<ProtocolItem>& item) {
        return item->duration(sweepsNum, false) == item->duration(1, false);
    });
}

} // namespace

void AbfDataWriterConsumer::startConsuming() {
    runWriting = true;
    runEnding = false;
    lostWhileRunning = false;
    pendingSamples = 0;
    sinceRefresh.start();
    if (!runStartsFile) {
        return; // a continued gap-free file keeps its ranges and interval
    }
    {
        std::lock_guard<std::mutex> lock(protocolInfoMutex);
        sweepsOfOneLength = shownLengthKept(protocolItems, sweepsNum);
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

void AbfDataWriterConsumer::consumeChunk(const QVector<double>& chunk, const WalkPosition& at) {
    const int frames = chunk.size() / channelsNum;
    if (!runWriting || frames == 0) {
        return;
    }
    if (!sweeps.isOpen()) {
        sweepNow = at.sweep; // the sweep the file's end may cut
    }
    sweeps.samplesArrive(framesTaken.load(std::memory_order_relaxed));
    writeFrames(chunk.constData(), frames);
    if (runWriting && sinceRefresh.elapsed() >= RefreshIntervalMs) {
        sinceRefresh.restart();
        refresh();
    }
}

void AbfDataWriterConsumer::refresh() {
    if (!writePending()) {
        return;
    }
    if (!keepFileReachable()) {
        loseFile();
    } else if (writer->refreshHeaders() != ABF::Done) {
        runWriting = false;
        failRun(RunWriteFailed);
    }
}

bool AbfDataWriterConsumer::keepFileReachable() {
    if (framesWritten.load() == 0) {
        return true; // nothing in it to lose, and it goes when it ends so
    }
    const QString before = writer->path();
    const OpenFilePlace::Place_t place = OpenFilePlace::of(writer->handle(), before);
    if (place == OpenFilePlace::Elsewhere) {
        // A renamed folder took the file along; the labbook must not go on naming the old path.
        const QString now = OpenFilePlace::currentPath(writer->handle());
        if (!now.isEmpty()) {
            writer->movedTo(now);
            RecordingNames::take(now);
            emit fileMoved(before, now);
        }
        return true;
    }
    if (place != OpenFilePlace::Removed) {
        return true;
    }
    QString refusals;
    const QString restored = HeldRecordings::restore(*writer, before, refusals);
    if (!restored.isEmpty()) {
        emit fileRestored(before, restored, refusals);
        return true;
    }
    lostReason = refusals;
    return false;
}

void AbfDataWriterConsumer::loseFile() {
    runWriting = false;
    lostWhileRunning = !runEnding;
    failRun(RunFileLost);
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
    int done = writeCodes(sampleBuffer.data(), samples);
    if (done < samples) {
        // The disk may be full of a file removed with its folder: written again elsewhere,
        // the recording goes on there.
        if (!keepFileReachable()) {
            sweeps.writeFailed();
            loseFile();
            return false;
        }
        done += writeCodes(sampleBuffer.data() + done, samples - done);
    }
    if (done < samples) {
        sweeps.writeFailed();
        runWriting = false;
        failRun(RunWriteFailed);
        return false;
    }
    return true;
}

int AbfDataWriterConsumer::writeCodes(const int16_t* codes, int samples) {
    int done = 0;
    if (samples > 0 && writer->WriteRawData(codes, 2, samples) == ABF::Done) {
        done = samples;
    } else {
        // A disk that fills up takes part of a batch: the whole blocks that still fit are kept.
        for (int n = std::min(blockCapacity, samples); n > 0 && writer->WriteRawData(codes + done, 2, n) == ABF::Done;
             n = std::min(blockCapacity, samples - done)) {
            done += n;
        }
    }
    framesWritten.fetch_add(done / channelsNum, std::memory_order_relaxed);
    sweeps.written(done);
    return done;
}

void AbfDataWriterConsumer::sweepChanged(int /*sweep*/) {
    // A sweep's length counts only samples in the file; one whose samples a write lost stays
    // open, for the file's end to cut.
    writePending();
    SynchEntry_t entry;
    if (fileEpisodic && sweeps.closeSweep(entry)) {
        storeSynchEntry(entry);
    }
}

void AbfDataWriterConsumer::itemEnded(const WalkPosition& at) {
    shownTupleRead(at);
}

void AbfDataWriterConsumer::deviceEndedProtocol(const WalkPosition& at) {
    shownTupleRead(at);
}

void AbfDataWriterConsumer::walkDone() {
    sweeps.shownPartRead();
}

void AbfDataWriterConsumer::shownTupleRead(const WalkPosition& at) {
    if (!fileEpisodic) {
        return;
    }
    std::lock_guard<std::mutex> lock(protocolInfoMutex);
    WalkPosition next = at;
    // Bounded: a run without end shows more, or its sweep never ends.
    for (int tuples = 0; tuples < (1 << 20); ++tuples) {
        if (advanceWalk(next, protocolItems, sweepsNum) != WalkNextItem) {
            sweeps.shownPartRead();
            return;
        }
        if (next.item < protocolItems.size() && protocolItems[next.item]->visible) {
            return;
        }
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
    runEnding = true;
    refresh();
    runWriting = false;
}
