/*
 * Does the recorder's GUI-thread work that does not depend on the file format. At each protocol
 * start it gathers facts for RecordingDecisions, stops any run and ends its file, then opens a new
 * file through the subclass's openFile when one is needed, and only then hands the protocol to the
 * base consumer. The run thread reports failures into one atomic slot in which the first failure
 * wins, and they are read back with takeRunFailure. New names are the settings' name, an optional
 * date and a zero-padded counter, skipping paths that are on disk or already taken by
 * RecordingNames. Tags pass through TagBook to the subclass's writeTag, and only while a file is
 * open.
 */
#include "datawriterconsumer.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QPointer>

#include <cstring>

#include "abf.h"
#include "foldermaking.h"
#include "recordingnames.h"
#include "startedprotocol.h"

namespace {

// Exact equality on all five fields, so a changed step, prefix or unit alone makes the ranges
// differ.
bool sameRange(const dvkCommLib::RangedMeasurement_t& a, const dvkCommLib::RangedMeasurement_t& b) {
    return a.min == b.min && a.max == b.max && a.step == b.step && a.prefix == b.prefix && a.unit == b.unit;
}

} // namespace

// The sampling rate is compared as an exact double, and both ranges field by field;
// onProtocolStarted uses this to tell whether the controls still match the open file's scaling.
bool DataWriterConsumer::RecordSettings_t::operator==(const RecordSettings_t& other) const {
    return samplingRate == other.samplingRate && sameRange(currentRange, other.currentRange)
           && sameRange(voltageRange, other.voltageRange);
}

DataWriterConsumer::DataWriterConsumer(DeviceDataProducer* producer, unsigned int currents, unsigned int voltages)
    : DeviceDataConsumer(producer), currentChannels(currents), voltageChannels(voltages),
      channelsNum(int(currents + voltages)), clock(&QDateTime::currentDateTime),
      warningSink([](const QString& text) { qWarning().noquote() << text; }) {
    protocolType = ProtocolTypeEpisodic;
    connect(this, &DeviceDataConsumer::runStarted, this, &DataWriterConsumer::onRunStarted);
    connect(this, &DeviceDataConsumer::runEnded, this, &DataWriterConsumer::onRunFinished);
    // Queued whichever thread sends it, so the box never opens inside the caller.
    connect(this, &DataWriterConsumer::fileRestored, this, &DataWriterConsumer::reportRestored, Qt::QueuedConnection);
    connect(this, &DataWriterConsumer::fileMoved, this, &DataWriterConsumer::reportMoved, Qt::QueuedConnection);
}

void DataWriterConsumer::setSettingsSource(SettingsSource source) {
    settingsSource = std::move(source);
}

RecordingSettings DataWriterConsumer::recordingSettings() const {
    return settingsSource ? settingsSource() : RecordingSettings{};
}

void DataWriterConsumer::setClock(Clock newClock) {
    clock = std::move(newClock);
}

void DataWriterConsumer::setWarningSink(WarningSink sink) {
    warningSink = std::move(sink);
}

void DataWriterConsumer::setRetrySink(RetrySink sink) {
    retrySink = std::move(sink);
}

HeldRecordings::RetrySink DataWriterConsumer::heldBox() const {
    // Copies of the sinks: the box of a held recording may come after this recorder is gone.
    // Every box about the held ones goes where the offer to try again goes, so one replaces
    // the other.
    return [warning = warningSink, retry = retrySink](const QString& text, const std::function<void()>& tryAgain) {
        // Without a retry sink the tryAgain callable is dropped, and only the text reaches the
        // warning sink.
        if (retry) {
            retry(text, tryAgain);
        } else {
            warning(text);
        }
    };
}

HeldRecordings::TextSink DataWriterConsumer::heldNote() {
    // The QPointer lets the returned sink outlive this recorder, and isSignalConnected checks
    // whether anything still listens to recordingNote.
    return [self = QPointer<DataWriterConsumer>(this)](const QString& note) {
        // Once this recorder, or the labbook it speaks to, is gone (a disconnection), the
        // program's labbook takes the line.
        if (self != nullptr && self->isSignalConnected(QMetaMethod::fromSignal(&DataWriterConsumer::recordingNote))) {
            emit self->recordingNote(note);
        } else {
            HeldRecordings::instance().noteInLabbook(note);
        }
    };
}

void DataWriterConsumer::holdFile(std::unique_ptr<ABF> file, int sweeps, const QString& removedPath,
                                  const QString& refusals, HeldRecordings::RecordingEnd_t end) {
    HeldRecordings::instance().hold(std::move(file), sweeps, removedPath, refusals, end, heldBox(), heldNote());
}

void DataWriterConsumer::tryHeldAgain() {
    HeldRecordings& held = HeldRecordings::instance();
    if (!held.isEmpty()) {
        held.tryAgain(heldNote(), heldBox());
    }
}

void DataWriterConsumer::warn(const QString& text) const {
    warningSink(text);
}

// --- protocol starts and stops ---

void DataWriterConsumer::onProtocolStarted(unsigned int protId, StartedProtocol* protocol) {
    // A recording no place could take gets a place first, if one has room now.
    tryHeldAgain();
    // If onRunFinished arrives while this start is still going on, this flag makes it ask
    // needsNewFile instead of isLastEpisodic.
    startInProgress = true;
    RecordingStartFacts_t facts;
    facts.episodic = protocol->getType() == ProtocolTypeEpisodic;
    facts.recordRequested = protocol->consumerRequested(ProtocolConsumerRecording);
    facts.nullProtocol = protocol->isNullProtocol();
    facts.formatSelected = recordingSettings().format == formatId;
    // Copied now: the run works with the values of its start, whatever the controls do later.
    const RecordSettings_t settings = latestSettings();
    // True only when the controls' present values equal the open file's. For example, a sampling
    // rate changed from 10000 to 20000 makes it false, and that fact goes to the decisions.
    facts.fileSettingsKept = settings == fileSettings;

    // When the decisions say the start ends the shown recording, it stops being shown before the
    // old run is stopped.
    if (decisions.beginStart(facts)) {
        recordingEnded();
    }
    // Stops any running run and ends its file before a new file may be opened, even when the new
    // protocol is not going to be recorded.
    onStopConsuming();
    if (!decisions.accepts(facts)) {
        startInProgress = false;
        return;
    }
    // When false, the run goes on in the open file, and fileSettings and fileEpisodic keep the
    // values from the file's creation.
    runStartsFile = decisions.needsNewFile();
    if (runStartsFile) {
        fileSettings = settings;
        fileEpisodic = facts.episodic;
        // On failure the decisions never hear fileOpened and the protocol is not consumed;
        // openFailure.folder selects which of the two messages heads the box.
        if (!openFile()) {
            emit recordFileFailed();
            warn(QStringLiteral("%1\n%2\n\n%3.\n\nThe protocol runs without recording.")
                     .arg(openFailure.folder ? QStringLiteral("Couldn't make the recording folder")
                                             : QStringLiteral("Couldn't open the recording file"),
                          QDir::toNativeSeparators(openFailure.path), openFailure.reason));
            startInProgress = false;
            return;
        }
        // The decisions and the tag book learn of the new file only once it is actually open.
        decisions.fileOpened();
        tags.startFile();
    }
    protocolType = protocol->getType();
    decisions.accepted(facts.episodic);
    // Cleared before the run begins, because failRun keeps a failure only while the slot holds
    // RunOk.
    runFailure.store(RunOk);
    getProtocolInfo(protocol);
    onConsumeProtocol(protId);
    startInProgress = false;
}

void DataWriterConsumer::onStopConsuming() {
    if (isConsuming()) {
        // The decisions are told of a stopping run only when one was actually consuming.
        decisions.runStopping();
    }
    // The run is stopped first, so that manageConsumptionEnd ends the file on this thread with no
    // run writing to it.
    stopRun();
    manageConsumptionEnd();
    dropHook();
}

void DataWriterConsumer::onSamplingRateChanged(dvkCommLib::Measurement rate) {
    // Stored without its prefix: 10 kHz is kept as 10000, and latestSettings reads it from here.
    samplingRate = rate.getNoPrefixValue();
}

void DataWriterConsumer::onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t range) {
    currentRange = range;
}

void DataWriterConsumer::onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t range) {
    voltageRange = range;
}

void DataWriterConsumer::onRunStarted() {
    // A run stopped at once may have left no file by the time this arrives.
    if (hasOpenFile() && (protocolType != ProtocolTypeGapFree || !recordingFlag)) {
        recordingFlag = true;
        emit recording(true);
    }
    emit enableTags(true);
}

void DataWriterConsumer::onRunFinished() {
    // The file of an ended episodic run, or of a failed one, is ended here on the GUI thread,
    // where tags are written too; unless a newer run has begun, whose start ended it already.
    if (!isConsuming() && (protocolType == ProtocolTypeEpisodic || runFailure.load() != RunOk)) {
        manageConsumptionEnd();
    }
    // During a start, the recording stops being shown only when the start needs a new file;
    // otherwise it stops only after the last episodic run.
    if (startInProgress ? decisions.needsNewFile() : decisions.isLastEpisodic()) {
        recordingEnded();
    }
    emit enableTags(false);
}

void DataWriterConsumer::recordingEnded() {
    if (recordingFlag) {
        recordingFlag = false;
        emit recording(false);
    }
}

void DataWriterConsumer::failRun(RunFailure_t failure) {
    int expected = RunOk;
    // Only the first failure since RunOk is kept, and later ones from the same run are dropped; a
    // stop is still requested on every call.
    runFailure.compare_exchange_strong(expected, failure);
    requestStop();
}

DataWriterConsumer::RunFailure_t DataWriterConsumer::takeRunFailure() {
    // The failure is read and reset to RunOk in one step, so each failure is taken once.
    return RunFailure_t(runFailure.exchange(RunOk));
}

void DataWriterConsumer::reportFailure(RunFailure_t failure, const QString& reason, const EndedFile_t& ended) {
    if (failure == RunOk) {
        return;
    }
    recordingEnded();
    const QString file = QDir::toNativeSeparators(fileName);
    const QString stem = QFileInfo(fileName).completeBaseName();
    // An overrun gets a fixed explanation; any other failure uses the reason the caller gave.
    const QString why = failure == RunOverrun ? QStringLiteral("the recorder fell behind the device and lost samples")
                                              : reason;
    // The labbook line uses the stem. For "D:/rec/cell_002.abf" it reads "cell_002 cut short: …",
    // or "cell_002 deleted: …" when the file held no sample.
    emit recordingNote(ended.deleted ? QStringLiteral("%1 deleted: no sample reached it (%2)").arg(stem, why)
                                     : QStringLiteral("%1 cut short: %2").arg(stem, why));
    QString text;
    if (failure != RunOverrun) {
        text = QStringLiteral("Recording stopped: %1 could not be written:\n%2.\n\n%3").arg(file, reason, ended.kept);
    } else if (ended.deleted) {
        text = QStringLiteral("Recording stopped: the recorder fell behind the device and lost samples. %1").arg(ended.kept);
    } else {
        text = QStringLiteral("Recording stopped: the recorder fell behind the device and lost samples. "
                              "%1 keeps what was recorded before.").arg(file);
    }
    if (ended.tagsLeftOut) {
        text += QStringLiteral(" Its tags no longer fitted on the disk and were left out.");
    }
    warn(text);
}

void DataWriterConsumer::reportRestored(const QString& removed, const QString& restored, const QString& refusals) {
    const QFileInfo now(restored);
    // The file name is announced again only when the restored file's name differs, for example
    // cell_003.abf written in place of a removed cell_002.abf. The path is announced in every
    // case.
    if (now.fileName() != QFileInfo(removed).fileName()) {
        emit newRecordFile(now.completeBaseName());
    }
    emit recordFilePath(restored);
    const QString stem = QFileInfo(removed).completeBaseName();
    const QString there = QDir::toNativeSeparators(restored);
    if (refusals.isEmpty()) {
        emit recordingNote(QStringLiteral("%1 was removed with its folder; the folder was made again, and the whole "
                                          "recording goes on in %2")
                               .arg(stem, there));
        warn(QStringLiteral("The folder of the recording file\n%1\nwas removed during the recording.\n\n"
                            "The folder was made again, and everything recorded so far was written back into\n%2\n"
                            "where the recording goes on.")
                 .arg(QDir::toNativeSeparators(removed), there));
        return;
    }
    emit recordingNote(QStringLiteral("%1 was removed with its folder and could not be written into %2; the whole "
                                      "recording goes on in %3")
                           .arg(stem, QString(refusals).replace('\n', QStringLiteral("; ")), there));
    warn(QStringLiteral("The folder of the recording file\n%1\nwas removed during the recording.\n\n"
                        "These folders could not hold the recording:\n%2\n\n"
                        "Everything recorded so far was written into\n%3\nwhere the recording goes on.")
             .arg(QDir::toNativeSeparators(removed), refusals, there));
}

void DataWriterConsumer::reportMoved(const QString& before, const QString& now) {
    emit recordFilePath(now);
    emit recordingNote(QStringLiteral("%1 was moved during the recording; it is now %2")
                           .arg(QFileInfo(before).completeBaseName(), QDir::toNativeSeparators(now)));
}

// --- file names ---

QString DataWriterConsumer::usableRecordName(const RecordingSettings& settings) const {
    // An empty or invalid name falls back to the default name.
    const QString& name = settings.name;
    // A name from an edited settings store is held to the dialog's rule.
    return !name.isEmpty() && recordsettings::isValidRecordName(name) ? name : QString::fromLatin1(recordsettings::DefaultName);
}

QString DataWriterConsumer::firstFreeName(int& counter, QString& announcement) const {
    const RecordingSettings settings = recordingSettings();
    const QString date =
        settings.addDate ? clock().toString(QString::fromLatin1(recordsettings::DateSuffixFormat)) : QString();
    const QString stem = usableRecordName(settings) + date;
    const QDir dir(settings.folder);
    // The counter is left at the number of the path it returns. With cell_000 and cell_001 on disk
    // and a counter of 0, it returns cell_002 and leaves the counter at 2. The date is read once
    // per call, and numbers above 999 simply grow wider.
    for (;; ++counter) {
        announcement = stem + QStringLiteral("_%1").arg(counter, 3, 10, QLatin1Char('0'));
        const QString path = dir.filePath(announcement + fileExtension);
        // Not on disk, and no other recording of this run's: a folder made again is empty.
        if (!QFileInfo::exists(path) && !RecordingNames::taken(path)) {
            return path;
        }
    }
}

QString DataWriterConsumer::getValidRecordName() {
    // Each call starts again from 0, and the name it returns is not reserved.
    int counter = 0;
    QString announcement;
    const QString path = firstFreeName(counter, announcement);
    emit newRecordFile(announcement);
    return path;
}

bool DataWriterConsumer::openUnderFreeName(const std::function<bool(const QString&, bool&)>& open) {
    // The whole path: a folder named in the settings, removed since, or on a disk not yet
    // mounted may lack more than its last level.
    const QString folder = recordingSettings().folder;
    if (!folder.isEmpty()) {
        // makePath returns an errno value, which strerror turns into the reason shown; the folder
        // flag marks the folder as the failing path.
        if (const int error = FolderMaking::makePath(folder); error != 0) {
            openFailure = {QDir::cleanPath(folder), QString::fromLocal8Bit(std::strerror(error)), true};
            return false;
        }
    }
    // When the callback reports the name was taken meanwhile, the loop's ++counter moves past the
    // number just tried: cell_003 taken means cell_004 is looked for next. Any other failure ends
    // the attempt.
    for (int counter = 0;; ++counter) {
        QString announcement;
        const QString path = firstFreeName(counter, announcement);
        bool nameTaken = false;
        if (open(path, nameTaken)) {
            // The path is reserved before it is announced, so later searches for a free name skip
            // it even before anything reaches the disk.
            RecordingNames::take(path);
            fileName = path;
            emit newRecordFile(announcement);
            emit recordFilePath(path);
            return true;
        }
        if (!nameTaken) {
            return false;
        }
    }
}

// --- tags ---

void DataWriterConsumer::onMarkTagTime() {
    // Tags are only marked while a file is open. When marking hands back a finished tag, that tag
    // is written at once.
    if (hasOpenFile()) {
        RecordingTag_t closed;
        if (tags.mark(currentTagTime(), closed)) {
            writeTag(closed);
        }
    }
}

void DataWriterConsumer::onMarkTagTime(int time) {
    if (hasOpenFile()) {
        RecordingTag_t closed;
        // Frame counts go through the subclass's tagTimeOfFrames, which widens the int to qint64.
        if (tags.mark(tagTimeOfFrames(time), closed)) {
            writeTag(closed);
        }
    }
}

void DataWriterConsumer::onSaveTagString(QString tagString) {
    if (hasOpenFile()) {
        RecordingTag_t tag;
        // When save yields no tag, nothing is written and the mark stays with the tag book.
        if (tags.save(tagString, currentTagTime(), tag)) {
            writeTag(tag);
        }
    }
}

void DataWriterConsumer::closePendingTag() {
    RecordingTag_t closed;
    // Nothing is written when the tag book has no pending mark.
    if (tags.close(closed)) {
        writeTag(closed);
    }
}
