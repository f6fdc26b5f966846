/*
 * Tracks whether the open recording file continues, rolls over or ends across protocol starts:
 * beginStart decides, runStopping marks a continuation, endOfConsumption settles the file, accepts
 * says whether the new protocol records.
 */
#include "recordingdecisions.h"

bool RecordingDecisions::beginStart(const RecordingStartFacts_t& facts) {
    const bool endsByKind = lastEpisodic || facts.episodic || facts.recordRequested || facts.nullProtocol;
    // A gap-free continuation into an open file whose settings changed.
    rollover = !endsByKind && fileOpen && !facts.fileSettingsKept;
    newFile = endsByKind || rollover;
    if (newFile) {
        continuing = false;
    }
    return newFile;
}

void RecordingDecisions::runStopping() {
    if (!newFile) {
        continuing = true;
    }
}

RecordingFileEnd_t RecordingDecisions::endOfConsumption(bool hasFrames, bool mustEnd) {
    if (!fileOpen) {
        continuing = false; // nothing to continue
        return FileEndNothing;
    }
    if (!mustEnd && !newFile && !lastEpisodic && hasFrames) {
        continuing = true;
        return FileEndKeepOpen;
    }
    fileOpen = false;
    continuing = false;
    return hasFrames ? FileEndFinalise : FileEndDelete;
}

bool RecordingDecisions::accepts(const RecordingStartFacts_t& facts) const {
    return (facts.recordRequested && facts.formatSelected) || continuing || rollover;
}
