#ifndef DATAWRITERCONSUMER_H
#define DATAWRITERCONSUMER_H

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include "devicedataconsumer.h"
#include "heldrecordings.h"
#include "recordingdecisions.h"
#include "recordsettings.h"
#include "tagbook.h"

// The format-independent part of the recorder: at every protocol start it decides whether the
// protocol is recorded and whether into a new file or the open gap-free one, names new files,
// keeps the tags and announces the recording state. Slots, tags and file ends run on the GUI
// thread; the concrete recorder's run writes the samples on its own thread.
class ABF;

class DataWriterConsumer : public DeviceDataConsumer {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    using WarningSink = std::function<void(const QString& text)>;
    using SettingsSource = std::function<RecordingSettings()>;
    // Shows a text with a way to call `tryAgain` (a box with "Try again").
    using RetrySink = std::function<void(const QString& text, const std::function<void()>& tryAgain)>;

    DataWriterConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);

    // Where the settings that select protocols and name new files are read, at each protocol
    // start and each new name, so an edit applies from the next one. Without a source nothing
    // is recorded.
    void setSettingsSource(SettingsSource source);
    // The full path of the first free file name, announced with newRecordFile().
    QString getValidRecordName();
    // The clock that dates file names (the local time by default).
    void setClock(Clock clock);
    // Where warnings for the user go: the program shows them in a box (by default they are
    // only logged).
    void setWarningSink(WarningSink sink);
    // Where the boxes about held recordings go, those that offer to try again among them (by
    // default, warnings without the offer). One box at a time: a later one replaces it.
    void setRetrySink(RetrySink sink);
    // The program ends right after this recorder: its last try of the held recordings comes
    // then, and its last box says what became of each. This recorder's end leaves them to it,
    // so no box offering "Try again" comes while the program ends.
    void leaveHeldToProgramEnd() { heldLeftToProgramEnd = true; }
    // Full path of the open, or last, file.
    QString getFileName() const { return fileName; }

public slots:
    void onProtocolStarted(unsigned int protId, StartedProtocol* protocol) override;
    void onStopConsuming() override;
    void onSamplingRateChanged(dvkCommLib::Measurement samplingRate) override;
    void onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t range) override;
    void onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t range) override;
    // Marks a tag at the present frame, or at `time` frames.
    virtual void onMarkTagTime();
    virtual void onMarkTagTime(int time);
    // The text of the marked tag; "__INVALIDTAG__" (the dialog was cancelled) keeps it pending.
    virtual void onSaveTagString(QString tagString);

signals:
    // The new file's name without folder and extension.
    void newRecordFile(QString filename);
    // The full path the recording is written to: when its file opens, and again when the file
    // was moved or written anew elsewhere.
    void recordFilePath(QString path);
    void recording(bool flag);
    void enableTags(bool flag);
    // A new file could not be opened: the start is not recorded.
    void recordFileFailed();
    // A line for the labbook about the file, such as a recording cut short.
    void recordingNote(QString note);
    // Sent by the run, received by the recorder itself on the GUI thread: the open file was
    // removed with its folder and is now `restored`; `refusals` are the folders that could not
    // hold it, one "folder: reason" a line (reportRestored).
    void fileRestored(QString removed, QString restored, QString refusals);
    // Likewise: the open file was found at `now`, moved or its folder renamed (reportMoved).
    void fileMoved(QString before, QString now);

protected:
    // What the file's samples are scaled and timed with, fixed when a file is created.
    struct RecordSettings_t {
        double samplingRate = 1.0;
        dvkCommLib::RangedMeasurement_t currentRange;
        dvkCommLib::RangedMeasurement_t voltageRange;
        bool operator==(const RecordSettings_t& other) const;
    };
    // Why a run ended before its protocol did.
    enum RunFailure_t : int { RunOk = 0, RunWriteFailed = 1, RunOverrun = 2, RunFileLost = 3 };

    // Creates and opens a new file (GUI thread, no run going); false when it cannot, with
    // the path tried (the file, or the folder that could not be made) and the system's reason
    // in openFailure.
    virtual bool openFile() = 0;
    // Ends, keeps or deletes the file once a run is over (GUI thread).
    virtual void manageConsumptionEnd() = 0;
    // Tags: whether a file is open, the present tag time, a tag time from frames, a tag's write.
    virtual bool hasOpenFile() const = 0;
    virtual qint64 tagTimeOfFrames(qint64 frames) const = 0;
    virtual qint64 currentTagTime() const = 0;
    virtual void writeTag(const RecordingTag_t& tag) = 0;

    // Opens `file` (any file type, as the `open` callable answers) under the first free name,
    // taking the next counter when the name was taken meanwhile. True once it is open; then
    // the name is kept and announced.
    bool openUnderFreeName(const std::function<bool(const QString& path, bool& nameTaken)>& open);
    // The pending mark of the ending file as an empty tag.
    void closePendingTag();
    // From the run: ends it for `failure`.
    void failRun(RunFailure_t failure);
    RunFailure_t takeRunFailure();
    // What became of the file a run ended with, for the box and the labbook.
    struct EndedFile_t {
        // It held no sample and was deleted.
        bool deleted = false;
        // What the file keeps, a sentence for the box of a failed write.
        QString kept;
        // Its end lost its tags for want of room.
        bool tagsLeftOut = false;
    };
    // After a failed run: the recording is no longer shown, the user is told why, and the
    // labbook notes the file as cut short, or as deleted.
    void reportFailure(RunFailure_t failure, const QString& reason, const EndedFile_t& ended);
    // No place takes the ended file, whose folder `removedPath` was in, for `refusals`: it is
    // held open for the program's run, and the places are tried again later. `end` says what
    // became of the recording and its protocol.
    void holdFile(std::unique_ptr<ABF> file, int sweeps, const QString& removedPath, const QString& refusals,
                  HeldRecordings::RecordingEnd_t end);
    // The recordings held for want of a place are tried again; box and labbook are this
    // recorder's.
    void tryHeldAgain();
    // The box and labbook line of held recordings, from this recorder's sinks.
    HeldRecordings::RetrySink heldBox() const;
    HeldRecordings::TextSink heldNote();
    // GUI thread: the open file was removed with its folder, and all of it written again into
    // `restored`, where the recording goes on. The user is told, and the labbook notes it.
    void reportRestored(const QString& removed, const QString& restored, const QString& refusals);
    // GUI thread: the labbook notes where the open file is now.
    void reportMoved(const QString& before, const QString& now);
    // The file was ended or deleted: no recording is shown any more.
    void recordingEnded();
    void warn(const QString& text) const;

    const unsigned int currentChannels;
    const unsigned int voltageChannels;
    const int channelsNum;
    QString fileName;
    QString fileExtension;
    struct OpenFailure_t {
        QString path;
        QString reason;
        // The path is the folder, which could not be made.
        bool folder = false;
    } openFailure;
    int formatId = 1;
    bool recordingFlag = false;
    bool startInProgress = false;
    RecordingDecisions decisions;
    TagBook tags;

    // The latest values from the controls, as the next file would take them.
    RecordSettings_t latestSettings() const { return RecordSettings_t{samplingRate, currentRange, voltageRange}; }
    // Those of the open file, set on the GUI thread before the run that creates the file.
    RecordSettings_t fileSettings;
    // Whether the run starts its file, and whether that file is episodic; set before the run
    // that creates it starts.
    bool runStartsFile = true;
    bool fileEpisodic = false;
    bool heldLeftToProgramEnd = false;

private slots:
    void onRunStarted();
    void onRunFinished();

private:
    // The first free path from `counter` on (which is moved to it), with its announcement.
    QString firstFreeName(int& counter, QString& announcement) const;
    QString usableRecordName(const RecordingSettings& settings) const;
    RecordingSettings recordingSettings() const;

    Clock clock;
    SettingsSource settingsSource;
    WarningSink warningSink;
    RetrySink retrySink;
    std::atomic<int> runFailure{RunOk};
};

#endif
