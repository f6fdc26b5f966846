#ifndef HELDTEXTS_H
#define HELDTEXTS_H

#include <QString>
#include <QtGlobal>

#include <vector>

// The texts of the box about the recordings the program holds: one box for all of them, with
// the advice that fits the reasons their folders gave.
namespace HeldTexts {

struct Held_t {
    QString removedPath;
    // One "folder: reason" a line.
    QString refusals;
    qint64 bytes = 0;
    // What became of the recording, said only as it is first held; else empty.
    QString endSentence;
};

// The box about every recording held now (at least one).
QString heldBox(const std::vector<Held_t>& held);

// What the person can do so that one of the folders takes `bytes`, from the reasons of
// `refusals` (one "folder: reason" a line): room for a full disk, a read-only disk mounted for
// writing, and so on; one sentence, or one of several remedies when the reasons differ.
QString advice(const QString& refusals, qint64 bytes);

} // namespace HeldTexts

#endif
