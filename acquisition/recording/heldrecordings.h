#ifndef HELDRECORDINGS_H
#define HELDRECORDINGS_H

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ABF;

// Recordings whose folder went while they were written and that no place could take: the
// program holds their open files, the only copies, until a place takes them or the program
// ends. Process-wide, so a recording outlives the recorder of a disconnected device; GUI
// thread only.
class HeldRecordings {
public:
    using TextSink = std::function<void(const QString& text)>;
    // Shows `text`, with a way to try the places again that calls `tryAgain` when it is set.
    // One box at a time: a later text replaces the one shown.
    using RetrySink = std::function<void(const QString& text, const std::function<void()>& tryAgain)>;

    static HeldRecordings& instance();

    // What became of the recording, and of its protocol, when no place took its file.
    enum RecordingEnd_t {
        EndedWithProtocol,  // the protocol's end or stop ended the recording too
        StoppedProtocolOn,  // the recording stopped; its protocol goes on unrecorded
        StoppedStartUnrecorded // the protocol starting now would have continued it
    };

    // Holds `file`, ended but for its header and synch array (`sweeps` entries, 0 for a
    // gap-free file), whose folder `removedPath` was in; `refusals` say why no place took it,
    // one "folder: reason" a line. Says so, and what became of the recording (`end`), in the
    // labbook, and in one box about every recording held, with "Try again".
    void hold(std::unique_ptr<ABF> file, int sweeps, const QString& removedPath, const QString& refusals,
              RecordingEnd_t end, const RetrySink& box, const TextSink& note);
    // Tries the places of each held recording again; one that a place takes is completed there.
    // One box says where each went and which are still held; the labbook says it of each.
    // `note` and `box`, when given, are the labbook and box now, else those of the recording's
    // time.
    void tryAgain(const TextSink& note, const RetrySink& box = RetrySink());
    // The program ends: a last try, then each recording still held is given up; the labbook
    // says where each went, or that its samples are lost. The text of the box that says so,
    // with the reasons, or empty when none was held. `note` as for tryAgain.
    QString giveUp(const TextSink& note);
    // The program has begun to end: giveUp will say what becomes of the recordings still held,
    // so until then a box tells only of those placed, and offers no "Try again".
    void programEnds() { ending = true; }

    bool isEmpty() const { return held.empty(); }

    // The program's labbook, which takes the lines of a held recording whose own recorder is
    // gone, and of one that has none.
    void setLabbook(TextSink sink);
    void noteInLabbook(const QString& note) const;

    // Where the recording file `path` (open in `file`) can be written again: the whole file
    // is copied into `folder`, under its name or the next name that no file and no other
    // recording of this run has, and `file` goes on in the copy. The path written, or empty
    // with the system's `reason`; a part copy is removed.
    static QString copyInto(ABF& file, const QString& folder, QString& reason);
    // Tries the recovery places of `removedPath`'s folder in turn. The path written, or empty
    // with `refusals`, one "folder: reason" a line.
    static QString restore(ABF& file, const QString& removedPath, QString& refusals);

private:
    struct Held_t {
        std::unique_ptr<ABF> file;
        int sweeps = 0;
        QString removedPath;
        QString refusals;
        RetrySink box;
        TextSink note;
        // The refusals the labbook last heard: a try that meets the same ones is not noted again.
        QString noted;
        // What became of the recording, for the box that first tells it is held.
        QString endSaid;
    };
    void say(const Held_t& h, const QString& line) const;
    // `endWords`, what became of the recording, only when it is first held.
    void noteHeld(Held_t& h, const QString& endWords = QString()) const;
    // One box: `before` (what became of the recordings just placed), then the held ones.
    void showBox(const RetrySink& box, const QStringList& before) const;
    // The record on disk names what is held now, for a start after a run that ended without
    // its ending.
    void keepRecord();
    // Writes the file's end into the place that took it; the box's text.
    QString complete(Held_t& h, const QString& restored) const;

    std::vector<Held_t> held;
    TextSink labbook;
    bool ending = false;
    // This run's record of held recordings is on disk.
    bool recordKept = false;
};

#endif
