#ifndef TESTS_XVFB_PROGRAMENDCASE_H
#define TESTS_XVFB_PROGRAMENDCASE_H

// What the program's end test and the driver of its child program agree on: the cases the
// driver brings the window to, the lines each writes to the other, and the episodic protocol.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "stepprotocol.h"

namespace programend {

enum class Case { GapFree, Episodic, HeldRoomBack, HeldNoRoom, HeldLists };

inline const char* caseWord(Case c) {
    switch (c) {
    case Case::GapFree:
        return "GapFree";
    case Case::Episodic:
        return "Episodic";
    case Case::HeldRoomBack:
        return "HeldRoomBack";
    case Case::HeldNoRoom:
        return "HeldNoRoom";
    case Case::HeldLists:
        return "HeldLists";
    }
    return "";
}

inline bool isHeldRecording(Case c) {
    return c == Case::HeldRoomBack || c == Case::HeldNoRoom;
}

// The driver's lines on standard output (or the descriptor SayFdVariable names), each a line
// of its own.
// Connected, the lists read: the test makes the protocols folder refuse writes, then says Go.
constexpr char Connected[] = "driver: connected";
// Samples of the recording are on disk: the test takes its folder away, then says Go.
constexpr char Written[] = "driver: written";
// Ready to be ended: the test closes the window (Close, or through the window manager) or
// signals the program.
constexpr char Ready[] = "driver: ready";
// "driver: channels <currents> <voltages> <current range max> <voltage range max> <rate Hz>"
constexpr char Channels[] = "driver: channels ";
// "driver: labbook <path>": the labbook the dock shows, once connected and again after "New
// labbook".
constexpr char LabbookShown[] = "driver: labbook ";
// Each box shown, its line feeds written as "\n".
constexpr char Box[] = "driver: box: ";
// After each box's line: the other windows on screen as it shows, "Class \"title\"" each,
// separated by "; ".
constexpr char Beside[] = "driver: beside it: ";
// With Ready, when the window manager closes the window: the window's X id, in decimal.
constexpr char WindowId[] = "driver: window ";
// The window got its close.
constexpr char CloseArrived[] = "driver: close arrived";
// The program's event loop ended and the second hook's samples are written.
constexpr char Ended[] = "driver: ended";
constexpr char Failed[] = "driver: failed";

// The test's lines on the driver's standard input.
constexpr char Go[] = "go";
constexpr char Close[] = "close";

// The recording folder of the held cases, set by the test in the driver's environment.
constexpr char RecordFolderVariable[] = "MORVANE_END_RECORD_FOLDER";
// Set: the descriptor of the driver's lines, which leave standard output to the program alone.
constexpr char SayFdVariable[] = "MORVANE_END_SAY_FD";
// Set: the size in bytes of the largest file the program may write, as `ulimit -f` sets it.
constexpr char FileLimitVariable[] = "MORVANE_END_FILE_LIMIT";
// Set to "New" by the test: the driver starts a new labbook ("New labbook") once connected.
constexpr char LabbookVariable[] = "MORVANE_END_LABBOOK";
// The file, in the driver's home, where it writes what a second hook took from the run.
constexpr char SentFile[] = "sent.bin";
const QString RecordName = QStringLiteral("endrun");

// Sweeps enough that the end comes in the middle of the run.
inline StepProtocol episodicProtocol() {
    return {QStringLiteral("End sweeps"), false, 100, 400.0, 0.0};
}

using Tuple = std::tuple<int, int, int>;

// What a second hook took, each piece of the run (item, repetition, sweep) in the order it came.
inline bool writeSamples(const QString& path, const std::map<Tuple, std::vector<double>>& values,
                         const std::vector<Tuple>& order) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QDataStream out(&file);
    out << quint32(order.size());
    for (const Tuple& key : order) {
        const auto found = values.find(key);
        const std::vector<double> none;
        const std::vector<double>& piece = found == values.end() ? none : found->second;
        out << quint64(piece.size());
        for (double v : piece) {
            out << v;
        }
    }
    return out.status() == QDataStream::Ok;
}

inline bool readSamples(const QString& path, std::vector<std::vector<double>>& pieces) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QDataStream in(&file);
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint64 n = 0;
        in >> n;
        pieces.emplace_back(std::size_t(std::min<quint64>(n, quint64(file.size()) / sizeof(double))));
        for (double& v : pieces.back()) {
            in >> v;
        }
    }
    return in.status() == QDataStream::Ok;
}

} // namespace programend

#endif
