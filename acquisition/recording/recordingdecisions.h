#ifndef RECORDINGDECISIONS_H
#define RECORDINGDECISIONS_H

// What the recorder does at each protocol start and at the end of each run: whether the
// protocol is recorded, whether it gets a file of its own or continues the open gap-free
// file, and what becomes of the file. Plain logic on the GUI thread, driven with the facts of
// each start.

// The facts of a starting protocol that matter to the recorder.
struct RecordingStartFacts_t {
    bool episodic = false;        // the protocol is episodic
    bool recordRequested = false; // the start asks for recording
    bool nullProtocol = false;
    bool formatSelected = false;  // the settings choose this recorder's format
    bool fileSettingsKept = true; // rate and ranges are those of the open file
};

enum RecordingFileEnd_t {
    FileEndNothing,  // no file open
    FileEndDelete,   // the file got no sample: closed and deleted
    FileEndKeepOpen, // a gap-free file waits for the next protocol
    FileEndFinalise  // the file is complete
};

class RecordingDecisions {
public:
    // A protocol starts. True when it ends the open file (an episodic or null protocol, a
    // recorded start, the end of an episodic recording, or a continuation at another rate or
    // range than the file's).
    bool beginStart(const RecordingStartFacts_t& facts);
    // The run of the previous protocol is being stopped by this start.
    void runStopping();
    // The run's consumption is over: what becomes of the file. `mustEnd` ends it whatever
    // follows (a write error, a lost ring, the recorder going away).
    RecordingFileEnd_t endOfConsumption(bool hasFrames, bool mustEnd);
    // After the stop: whether the starting protocol is recorded.
    bool accepts(const RecordingStartFacts_t& facts) const;
    // Whether it needs a new file (otherwise it continues the open one).
    bool needsNewFile() const { return newFile; }
    // A new file was opened for it / the protocol was accepted.
    void fileOpened() { fileOpen = true; }
    void accepted(bool episodic) { lastEpisodic = episodic; }

    bool isFileOpen() const { return fileOpen; }
    bool isContinuing() const { return continuing; }
    bool isLastEpisodic() const { return lastEpisodic; }

private:
    bool lastEpisodic = true;
    bool newFile = true;
    bool continuing = false;
    // The start would have continued the open file, but at other settings: a new file.
    bool rollover = false;
    bool fileOpen = false;
};

#endif
